// Constants fixed when a program is built. Each program compiles in exactly
// one of the configurations below; nothing at run time picks another.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host/process.h"

namespace stintor {

struct BuildConfig {
  std::string_view programName;
  std::string_view settingsFileName;
  std::string_view qualSaveFileName;
  std::int32_t saveSlotBase;
  // Season table files as this build spells them.
  std::string_view pointsTableName;
  std::string_view tempTableName;
  // Engine differences of the menu-screen build.
  bool tabbedHeadings;      // report headings start with tabs, not blanks
  bool divideConstants;     // grid arithmetic divides by 1000/3600/100
  bool shortTimeReference;  // time mode reads 2 bytes of the player's slot
  int standingsRuleLength;  // '=' characters under the standings heading
  // What runs a .bat start file: the sim of this build is a Windows or a DOS one.
  host::Launcher batchFileLauncher;
};

inline constexpr BuildConfig StintorwConfig{
    .programName = "stintorw",
    .settingsFileName = "stinta.ini",
    .qualSaveFileName = "racesave.bin",
    .saveSlotBase = 314,
    .pointsTableName = "Stintor.pts",
    .tempTableName = "Stintor.tmp",
    .tabbedHeadings = false,
    .divideConstants = false,
    .shortTimeReference = false,
    .standingsRuleLength = 97,
    .batchFileLauncher = host::Launcher::Wine,
};

inline constexpr BuildConfig StintorbConfig{
    .programName = "stintorb",
    .settingsFileName = "stintor.ini",
    .qualSaveFileName = "racesave.biw",
    .saveSlotBase = 36,
    .pointsTableName = "Stintor.pts",
    .tempTableName = "Stintor.tmp",
    .tabbedHeadings = false,
    .divideConstants = false,
    .shortTimeReference = false,
    .standingsRuleLength = 97,
    .batchFileLauncher = host::Launcher::Wine,
};

inline constexpr BuildConfig StintaBConfig{
    .programName = "stinta_b",
    .settingsFileName = "stinta.ini",
    .qualSaveFileName = "racesave.bin",
    .saveSlotBase = 314,
    .pointsTableName = "stintor.pts",
    .tempTableName = "stintor.tmp",
    .tabbedHeadings = true,
    .divideConstants = true,
    .shortTimeReference = true,
    .standingsRuleLength = 96,
    .batchFileLauncher = host::Launcher::DosBox,
};

// The builds whose settings file a season folder may hold: a season may be
// played with both window builds.
inline constexpr const BuildConfig* WindowBuilds[] = {&StintorwConfig, &StintorbConfig};

// stintor_report reads the season of every program; it names the season
// table as the window programs do (the menu-screen program's lower-case
// name finds the same file).
inline constexpr BuildConfig StintorReportConfig = [] {
  BuildConfig config = StintorwConfig;
  config.programName = "stintor_report";
  return config;
}();

}  // namespace stintor
