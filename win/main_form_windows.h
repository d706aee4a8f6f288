// The main window, as the Windows API draws it: the controls are made from
// the form's data (form_data.h, form_controls_windows.h), and what the
// window does is the window model's (window_model.h); the weekend's order,
// its guards and retries are the engine's (engine/weekend.h). Here are only
// the windows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/open_dialog.h"
#include "win/form_controls_windows.h"
#include "win/window_build.h"
#include "win/window_model.h"
#include "win/window_ui.h"

namespace stintor::win {

class TAboutBox;

class TMainForm : private FormView {
 public:
  // Lays the window out (not yet shown) and runs the start-up of the
  // workspace and the current race; see StartedUp.
  explicit TMainForm(const WindowBuild& build);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // False once a start-up step has failed: the program ends with exit code 1.
  bool StartedUp() const { return model_.StartedUp(); }

  // Runs once the window is built: hints, then the race folder install.
  void FormCreate();
  void UseAboutBox(TAboutBox& aboutBox) { aboutBox_ = &aboutBox; }
  void Show();
  HWND Window() const { return window_; }
  // The window's messages.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct MenuItem {
    int id;
    Command command;
    const char* hint;
  };

  void BuildMenu();
  void MenuSelected(WPARAM wParam, LPARAM lParam);
  HWND ControlOf(Role role) const;
  void ShowStatus(const std::string& text);

  // FormView
  void ShowBox(const BoxText& box) override;
  void SetText(Role control, const std::string& latin1Text) override;
  void SetState(const ControlState& state) override;
  void ShowResults(const ResultsText& results) override;
  void Focus(Role control) override;
  void OpenPage(const std::string& hostPath) override;
  void ShowAbout() override;
  void CloseWindow() override;

  const WindowBuild& build_;
  OpenFileDialog openDialog_;
  WindowUi ui_;
  WindowModel model_;
  TAboutBox* aboutBox_ = nullptr;

  HWND window_ = nullptr;
  std::unique_ptr<FormControls> controls_;
  std::vector<MenuItem> menuItems_;
  std::vector<const char*> menuHints_;  // of each menu of the bar, by position
};

}  // namespace stintor::win
