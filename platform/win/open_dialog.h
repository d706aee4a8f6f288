// The open-file dialog: a title and a filter of "description|pattern" pairs
// joined by '|', as the main window lays them out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/on_screen.h"

namespace stintor::win {

// The filter in the form of the Qt build's dialog: "Executables (EXE)
// (*.exe);;Batch files (BAT) (*.bat)".
std::string QtFilter(std::string_view filter);

// When set, the dialog is not shown: the hook gets the request and returns
// the chosen host path, or nothing for a cancelled dialog.
using OpenDialogHook = std::function<std::optional<std::string>(const OpenDialogRequest&)>;
void SetOpenDialogHook(OpenDialogHook hook);

struct OpenFileDialog {
  std::string title;
  std::string filter;
  // Shows the dialog; true when the user confirmed a file, which is then in
  // fileName (a host path).
  bool Execute();
  std::string fileName;
};

}  // namespace stintor::win
