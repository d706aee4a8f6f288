// The Qt widgets of the form data's controls, shared by the main window and
// the about box.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "win/form_data.h"
#include "win/window_build.h"

class QWidget;

namespace stintor::win {

// Makes the controls' widgets in the table's order under root, the widget
// the table names rootName, each as this build shows it (AsBuilt). A click
// on a control with a command calls onCommand with it.
void BuildControls(std::span<const FormControl> controls, const WindowBuild& build, QWidget* root,
                   std::string_view rootName, const std::function<void(Command)>& onCommand);

}  // namespace stintor::win
