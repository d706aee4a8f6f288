// The engine's way to the user in stinta_b: every notice is a message box
// of the menu screen, the start file and the sim's arguments are typed into
// the one-line input, and graphics mode is left while the sim runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dos/dos_messages.h"
#include "dos/screen.h"
#include "engine/engine_ui.h"

namespace stintor::dos {

// Shows one worded panel and returns the key that closed it.
std::uint8_t ShowPanel(DosScreen& screen, const PanelText& panel);

// The parameter line split at its first blank: the text before it, and the
// rest cut to the 9 characters the second argument has room for. A line
// without a blank is all first argument.
std::pair<std::string, std::string> SplitSimParameters(const std::string& line);

class DosUi : public EngineUi {
 public:
  explicit DosUi(DosScreen& screen) : screen_(screen) {}

  void Show(const Notice& notice) override;
  // ESCAPE gives up; any other key asks again.
  bool AskRetry(const Notice& notice) override;
  // A typed host path ("/a/b") is taken in its DOS form. A closed window
  // types nothing, and the not-found box then takes the close as ESCAPE.
  void AskStartFile(std::string& candidate) override;
  std::vector<std::string> AskSimArguments() override;
  void BeforeSimStart() override;
  void AfterSimEnd() override;
  bool WindowClosed() const override { return screen_.display.Closed(); }
  bool ScreenLost() const override { return graphicsLost; }
  void AfterSimSession() override;

  // Seconds of the wait before the sim starts; tests set 0.
  unsigned simStartPause = 2;
  // Graphics mode could not be opened again after the sim. The launch still
  // restores the sim's files; nothing more is drawn and the program ends.
  bool graphicsLost = false;

 private:
  DosScreen& screen_;
};

}  // namespace stintor::dos
