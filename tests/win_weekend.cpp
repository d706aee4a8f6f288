/*
 * Lays out a complete race weekend on disk and drives the main window through it. The constructor
 * writes the sim, cars, race folder and calendar and creates the scripted user; Start then builds
 * the window over those files, and Restart does so again with a new user. The sim's behaviour
 * comes from a text script, so a test sets it before the program launches the sim. Click and
 * ListItems look into the window of the latest Start, which must have succeeded.
 */
#include "tests/win_weekend.h"

#include <QListWidget>
#include <QPushButton>
#include <clocale>
#include <cstdlib>

namespace stintor::win::test {
namespace {

// Columns of the real qualifying list: position from 1, car number at 4,
// name from 7, speed from 25.
std::string RealQualLine(int position, const char* number, const std::string& name,
                         const char* speed) {
  std::string line = " " + std::to_string(position);
  line.resize(4, ' ');
  line += number;
  line += " " + name;
  // Pads or cuts the name, so that after a two-character number it fills columns 7 to 24 and the
  // speed lands at 25.
  line.resize(25, ' ');
  return line + speed + "\n";
}

}  // namespace

QApplication& App() {
  static int argc = 1;
  static char name[] = "stintor_win_tests";
  static char* argv[] = {name, nullptr};
  // Created on the first call and never deleted. QApplication holds on to argc and argv, so both
  // are static too.
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    // Must follow the constructor, which on Unix takes the locale from the environment and could
    // bring in a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    return created;
  }();
  return *app;
}

void SaveScreenshot(QWidget& widget, const std::string& name) {
  fs::create_directories(STINTOR_SCREENSHOT_DIR);
  widget.grab().save(
      QString::fromStdString(std::string(STINTOR_SCREENSHOT_DIR) + "/" + name + ".png"));
}

Weekend::Weekend(const WindowBuild& windowBuild)
    : build(windowBuild),
      config(windowBuild.engine),
      ws(dir.path()),
      script(dir.path() / "sim-script.txt") {
  App();
  ws.WriteSim();
  // The stand-in sim takes the place of the sim's start file.
  fs::remove(ws.sim / "nascar.exe");
  // create_symlink throws if the name is already taken, so the removal has to come first.
  fs::create_symlink(STINTOR_SIM_PROGRAM, ws.sim / "nascar.exe");
  ws.WriteTrack("daytona");
  ws.WriteCar({"t_player.car", 1, {}, "Pat Player", "P.PLAYER"});
  ws.WriteCar({"car2.car", 2, {}, "Ann Able", "A.ABLE"});
  ws.WriteCar({"car3.car", 3, {}, "Bob Baker", "B.BAKER"});
  // Only the two rivals have a qualifying line; the player is in the field but not yet in the
  // list.
  ws.WriteRaceFolder(
      1, {FieldCars[0], FieldCars[1], FieldCars[2]},
      RealQualLine(1, "02", "Ann Able", "181.500") + RealQualLine(2, "03", "Bob Baker", "179.250"));
  stintor::test::RaceLine second;
  second.eventName = "Rockingham 200";
  second.trackName = "rock";
  ws.WriteCalendar({{}, second});
  SimScript("exit 0\n");
  ::setenv("STINTOR_SIM_SCRIPT", script.c_str(), 1);
  fs::current_path(ws.util);
  user = std::make_unique<ScriptedUser>();
}

Weekend::~Weekend() {
  // The program goes while its scripted user still exists.
  program = {};
  user.reset();
  ::unsetenv("STINTOR_SIM_SCRIPT");
}

void Weekend::WriteSettings(int raceNumber) {
  ws.WriteSettings(std::string(config.settingsFileName), raceNumber, ws.StartFileDos());
}

void Weekend::SimScript(const std::string& commands) { stintor::test::WriteText(script, commands); }

void Weekend::SimQualifies() {
  SimScript("save-game daytona " + std::string(config.qualSaveFileName) +
            " 50000\nwrite-qual-result 01 speed 180.750\n");
}

void Weekend::SimRaces() { SimScript("run-race 01 daytona 20\n"); }

TMainForm* Weekend::Start() {
  // Drops the previous run before the new one starts; pointers returned by an earlier Start are
  // dead from here.
  program = {};
  StartProgram(build, program);
  return program.mainForm.get();
}

void Weekend::Restart() {
  user.reset();  // one scripted user at a time
  // Without the reset above, make_unique would build the second user before the assignment
  // destroyed the first.
  user = std::make_unique<ScriptedUser>();
  Start();
}

void Weekend::Click(const char* buttonName) { Find<QPushButton>(buttonName)->click(); }

std::vector<std::string> Weekend::ListItems() const {
  std::vector<std::string> items;
  const auto* list = Find<QListWidget>("ListBox2");
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

std::string Describe(const BoxText& box) {
  // Any icon other than error or warning reads as information, and any button set other than
  // retry-cancel as ok.
  const char* icon = box.icon == BoxIcon::Error     ? "error"
                     : box.icon == BoxIcon::Warning ? "warning"
                                                    : "information";
  const char* buttons = box.buttons == BoxButtons::RetryCancel ? "retry-cancel" : "ok";
  return box.caption + " | " + icon + " | " + buttons + " | " + box.text;
}

std::vector<std::string> Describe(const std::vector<BoxText>& boxes) {
  std::vector<std::string> described;
  for (const BoxText& box : boxes) described.push_back(Describe(box));
  return described;
}

}  // namespace stintor::win::test
