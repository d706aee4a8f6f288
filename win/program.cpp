#include "program.h"

#include <QApplication>
#include <clocale>

#include "host/files.h"
#include "pictures.h"
#include "win/application.h"
#include "win/unattended_buttons.h"
#include "win_messages.h"

namespace stintor::win {

bool StartProgram(const BuildConfig& config, Program& program) {
  SetApplicationTitle("Stintor");
  QApplication::setWindowIcon(ProgramIcon());  // every window of the program carries it
  program.mainForm = std::make_unique<TMainForm>(config);
  if (program.mainForm->StartedUp()) program.mainForm->FormCreate();
  if (!program.mainForm->StartedUp()) {
    program.mainForm.reset();
    return false;
  }
  program.aboutBox = std::make_unique<TAboutBox>(config);
  program.mainForm->UseAboutBox(*program.aboutBox);
  program.mainForm->show();
  PressUnattendedButtons(*program.mainForm);
  return true;
}

int RunMessageLoop(const BuildConfig& config) {
  Program program;
  if (!StartProgram(config, program)) return 1;
  QApplication::exec();
  return 0;
}

int RunProgram(const BuildConfig& config, int& argc, char** argv) {
  host::CatchFileSizeSignal();
  const std::unique_ptr<QApplication> application =
      OpenApplication(argc, argv, NoDisplayText(config), DisplayUnreachableText(config));
  if (!application) return 1;
  // Qt takes the locale from the environment; the reports are written with
  // a decimal point whatever the user's language.
  std::setlocale(LC_NUMERIC, "C");
  return RunMessageLoop(config);
}

}  // namespace stintor::win
