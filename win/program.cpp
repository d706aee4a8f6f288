#include "win/program.h"

#include <QApplication>
#include <clocale>

#include "platform/host/files.h"
#include "platform/win/application.h"
#include "platform/win/unattended_buttons.h"
#include "win/pictures.h"
#include "win/win_messages.h"

namespace stintor::win {

bool StartProgram(const WindowBuild& build, Program& program) {
  SetApplicationTitle("Stintor");
  QApplication::setWindowIcon(ProgramIcon());  // every window of the program carries it
  program.mainForm = std::make_unique<TMainForm>(build);
  if (program.mainForm->StartedUp()) program.mainForm->FormCreate();
  if (!program.mainForm->StartedUp()) {
    program.mainForm.reset();
    return false;
  }
  program.aboutBox = std::make_unique<TAboutBox>(build);
  program.mainForm->UseAboutBox(*program.aboutBox);
  program.mainForm->show();
  PressUnattendedButtons(PressableWindow(*program.mainForm));
  return true;
}

int RunMessageLoop(const WindowBuild& build) {
  Program program;
  if (!StartProgram(build, program)) return 1;
  QApplication::exec();
  return 0;
}

int RunProgram(const WindowBuild& build, int& argc, char** argv) {
  host::CatchFileSizeSignal();
  const std::unique_ptr<QApplication> application = OpenApplication(
      argc, argv, NoDisplayText(build.engine), DisplayUnreachableText(build.engine));
  if (!application) return 1;
  // Qt takes the locale from the environment; the reports are written with
  // a decimal point whatever the user's language.
  std::setlocale(LC_NUMERIC, "C");
  return RunMessageLoop(build);
}

}  // namespace stintor::win
