// The season page in Debian's headless Chromium: rendered into a
// screenshot with the page's console messages, or measured by a script
// that the test adds to a copy of the page (the page itself runs none).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace stintor::test {

// Whether chromium can be run here (never in the Windows build).
bool ChromiumInstalled();

struct Rendered {
  bool ran = false;
  std::string console;  // the page's console messages, one a line
};
// Renders the page into a PNG screenshot of the window's size.
Rendered RenderInChromium(const std::filesystem::path& page,
                          const std::filesystem::path& screenshot, int width = 1100,
                          int height = 1960);

// Loads a copy of the page with script run at the end of its body, in a
// frame width pixels wide, and returns the text the script handed to
// report(text); nothing when Chromium did not run or no text came.
std::optional<std::string> MeasureInChromium(const std::filesystem::path& page, int width,
                                             const std::string& script);

}  // namespace stintor::test
