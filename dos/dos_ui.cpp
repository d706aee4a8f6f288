/*
 * The engine's calls become panels and input lines on the one screen this object refers to. A sim
 * run is bracketed by BeforeSimStart, which leaves graphics mode, and AfterSimEnd, which opens it
 * again and redraws the menu. If that fails, graphicsLost silences Show and makes AskRetry answer
 * no.
 */
#include "dos/dos_ui.h"

#include "dos/dialogs.h"
#include "platform/host/dos_path.h"
#include "platform/host/process.h"

namespace stintor::dos {
namespace {

constexpr int StartFileTop = 50;
constexpr std::size_t StartFileCapacity = 80;
constexpr int SimParametersTop = 150;
constexpr std::size_t SimParametersCapacity = 20;
constexpr std::size_t SecondParameterRoom = 9;
constexpr std::uint8_t Escape = 27;

}  // namespace

std::uint8_t ShowPanel(DosScreen& screen, const PanelText& panel) {
  const auto& l = panel.lines;
  return ShowMessagePanel(screen, panel.title, static_cast<std::int16_t>(panel.emphasis), l[0],
                          l[1], l[2], l[3]);
}

std::pair<std::string, std::string> SplitSimParameters(const std::string& line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return {line, {}};
  // "-a -b" gives "-a" and "-b". A blank at the very end gives an empty second part, as substr may
  // start at the string's length.
  return {line.substr(0, blank), line.substr(blank + 1, SecondParameterRoom)};
}

void DosUi::Show(const Notice& notice) {
  if (graphicsLost) return;
  ShowPanel(screen_, EngineMessagePanel(notice));
}

bool DosUi::AskRetry(const Notice& notice) {
  if (graphicsLost) return false;
  const std::uint8_t key = ShowPanel(screen_, EngineMessagePanel(notice));
  // A session's question wants a yes; the other boxes go on unless ESCAPE.
  if (notice.id == Message::QualifyingRetry || notice.id == Message::RaceRetry) {
    return IsYes(key);
  }
  return key != Escape;
}

void DosUi::AfterSimSession() { DrawMenuScreen(screen_); }

void DosUi::AskStartFile(std::string& candidate) {
  const std::string typed = InputLine(screen_, StartFileTop, StartFilePrompt, StartFileCapacity);
  // Only a leading slash marks a host path; other input, even an empty one, replaces the candidate
  // as typed.
  candidate = typed.starts_with('/') ? host::ToDosPath(typed) : typed;
}

std::vector<std::string> DosUi::AskSimArguments() {
  auto [first, second] = SplitSimParameters(
      InputLine(screen_, SimParametersTop, SimParametersPrompt, SimParametersCapacity));
  return {std::move(first), std::move(second)};
}

void DosUi::BeforeSimStart() {
  // The wait comes first, so the screen stays visible until it is over.
  if (simStartPause > 0) host::PauseSeconds(simStartPause);
  LeaveGraphics(screen_);
}

void DosUi::AfterSimEnd() {
  if (StartGraphics(screen_) != 0) {
    graphicsLost = true;
    return;
  }
  DrawMenuScreen(screen_);
}

}  // namespace stintor::dos
