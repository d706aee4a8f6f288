#include "chromium.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "test_support.h"

namespace stintor::test {
namespace {

// Headless windows are at least this wide.
constexpr int MinWindowWidth = 500;

// One run of headless Chromium in a scratch profile; its standard output
// and error go to the log. True when it ended well.
bool RunChromium(const fs::path& profile, const std::string& options, const fs::path& page,
                 const fs::path& log) {
  const std::string command =
      "timeout 90 chromium --headless --no-sandbox --disable-gpu --no-first-run "
      "--disable-extensions --hide-scrollbars --user-data-dir='" +
      (profile / "profile").string() + "' " + options + " 'file://" + page.string() + "' > '" +
      log.string() + "' 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

bool ChromiumInstalled() {
  return !Windows && std::system("command -v chromium > /dev/null 2>&1") == 0;
}

Rendered RenderInChromium(const fs::path& page, const fs::path& screenshot, int width, int height) {
  TempDir profile;
  const fs::path log = profile.path() / "chromium.log";
  // A window narrower than headless windows are shows the page in a frame
  // of its width, in the middle of a dark window.
  fs::path shown = page;
  if (width < MinWindowWidth) {
    shown = profile.path() / "window.html";
    WriteText(shown,
              "<!DOCTYPE html><html><body style=\"margin: 0; background: #333; "
              "text-align: center\"><iframe src=\"file://" +
                  page.string() +
                  "\" style=\"border: 0; background: #fff; width: " + std::to_string(width) +
                  "px; height: " + std::to_string(height) + "px\"></iframe></body></html>");
  }
  Rendered rendered;
  rendered.ran =
      RunChromium(profile.path(),
                  "--enable-logging=stderr --v=0 --window-size=" +
                      std::to_string(std::max(width, MinWindowWidth)) + "," +
                      std::to_string(height) + " --screenshot='" + screenshot.string() + "'",
                  shown, log);
  std::istringstream lines(ReadText(log));
  for (std::string line; std::getline(lines, line);) {
    if (line.find(":CONSOLE") != std::string::npos) rendered.console += line + "\n";
  }
  return rendered;
}

std::optional<std::string> MeasureInChromium(const fs::path& page, int width,
                                             const std::string& script) {
  TempDir scratch;
  std::string html = ReadText(page);
  const std::size_t body = html.rfind("</body>");
  if (body == std::string::npos) return std::nullopt;
  // The page is measured in a frame of the width asked for, since a window
  // may be wider, and hands its text to the window.
  html.insert(body,
              "<script>function report(text) { parent.postMessage(text, '*'); }</script><script>" +
                  script + "</script>");
  WriteText(scratch.path() / "measured.html", html);
  const fs::path window = scratch.path() / "window.html";
  WriteText(window,
            "<!DOCTYPE html><html><body style=\"margin: 0\"><iframe src=\"measured.html\" "
            "style=\"border: 0; width: " +
                std::to_string(width) +
                "px; height: 900px\"></iframe><pre id=\"measured\"></pre><script>"
                "addEventListener('message', (e) => { "
                "document.getElementById('measured').textContent = e.data; });</script></body>"
                "</html>");
  const fs::path dom = scratch.path() / "dom.html";
  if (!RunChromium(scratch.path(),
                   "--window-size=" + std::to_string(std::max(width, MinWindowWidth) + 20) +
                       ",1000 --virtual-time-budget=5000 --dump-dom",
                   window, dom)) {
    return std::nullopt;
  }
  const std::string out = ReadText(dom);
  const std::string open = "<pre id=\"measured\">";
  const std::size_t start = out.find(open);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = out.find("</pre>", start);
  if (end == start + open.size()) return std::nullopt;
  return out.substr(start + open.size(), end - start - open.size());
}

}  // namespace stintor::test
