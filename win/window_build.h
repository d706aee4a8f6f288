// What a main-window program is built with beyond the engine's constants:
// its caption, its about box's version and the wording only its message
// boxes use. Each window program compiles in exactly one of these.
#pragma once

#include <string_view>

#include "engine/build_config.h"

namespace stintor::win {

struct WindowBuild {
  const BuildConfig& engine;
  std::string_view windowCaption;
  const char* versionText;
  int aboutVersionWidth;  // pixels of the about box's version label
  std::string_view carSetMessageFirstLine;
  std::string_view seasonOverSecondLine;
};

inline constexpr WindowBuild StintorwWindowBuild{
    .engine = StintorwConfig,
    .windowCaption = "Stintor 1.0a WIn for DOS",
    .versionText = "Version 1.1 (99-05-10) - Win for DOS",
    .aboutVersionWidth = 273,
    .carSetMessageFirstLine = "You must use Varnel's 1999 BGN original carset\n",
    .seasonOverSecondLine = "Press any key, delete 'stinta.ini' file and start new season !\n",
};

inline constexpr WindowBuild StintorbWindowBuild{
    .engine = StintorbConfig,
    .windowCaption = "Stintor 1.0",
    .versionText = "Version 1.0 BGN (99-05-10) for Win",
    .aboutVersionWidth = 263,
    .carSetMessageFirstLine = "You must use Varnel's 1999 BGN carset for N2/N99 !!!\n",
    .seasonOverSecondLine = "Press any key, delete 'stintor,ini' file and start new season !\n",
};

}  // namespace stintor::win
