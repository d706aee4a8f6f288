// A race weekend for the main-window tests: a utility and a sim directory
// with three cars, the stand-in sim as the start file, and a scripted user.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "platform/win/scripted_user.h"
#include "test_support.h"
#include "win/main_form.h"
#include "win/program.h"
#include "win/window_build.h"

namespace stintor::win::test {

namespace fs = std::filesystem;
using stintor::test::Workspace;

// The one application object of a test process.
QApplication& App();

// Writes a picture of the widget under the build tree's screenshots folder.
void SaveScreenshot(QWidget& widget, const std::string& name);

// The three cars of the field, the player's first.
inline const char* const FieldCars[] = {"t_player.car", "car2.car", "car3.car"};

class Weekend {
 public:
  explicit Weekend(const WindowBuild& windowBuild = StintorwWindowBuild);
  ~Weekend();

  // The settings file of a later start at this race (the first build's or
  // the second's, as configured).
  void WriteSettings(int raceNumber = 1);
  // What the stand-in sim does when it is started next.
  void SimScript(const std::string& commands);
  // The usual qualifying and race of the stand-in sim.
  void SimQualifies();
  void SimRaces();

  // Builds the main window and runs its creation handler as the program
  // does; the window is null after a start-up failure.
  TMainForm* Start();
  void Restart();  // a new run of the program on the same files

  template <typename Control>
  Control* Find(const char* name) const {
    return program.mainForm->findChild<Control*>(name);
  }
  void Click(const char* buttonName);
  // The items of the results list.
  std::vector<std::string> ListItems() const;

  const WindowBuild& build;
  const BuildConfig& config;  // the build's engine constants
  stintor::test::TempDir dir;
  Workspace ws;
  fs::path script;
  std::unique_ptr<ScriptedUser> user;
  Program program;
};

// Caption, icon, buttons and text of a box, for readable comparisons.
std::string Describe(const BoxText& box);
std::vector<std::string> Describe(const std::vector<BoxText>& boxes);

}  // namespace stintor::win::test
