// Starting the sim as a child process and waiting for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stintor::host {

// The compatibility layer that runs a DOS or Windows program on this host.
enum class Launcher { Wine, DosBox };

// How a program is started: the argument vector (never given to a shell;
// empty when the program cannot be started) and the launcher it goes
// through, empty for a program started directly.
struct StartCommand {
  std::vector<std::string> argv;
  std::string launcher;
  // Exit statuses by which the launcher says it could not start the program.
  std::vector<int> notStartedStatuses;
};

// The command for the program at a DOS path (absolute, or relative to the
// current directory), decided by the file's content, not its mode:
// - an ELF file or a script ("#!") runs directly;
// - a Windows program (MZ with a PE header) goes through wine;
// - a DOS program (MZ without one, or a .com) goes through DOSBox;
// - a .bat, or an .exe whose content names no kind, goes through
//   batchLauncher.
// STINTOR_SIM_LAUNCHER replaces the launcher's command template (its
// placeholders: README.md, "Run with the real sim"). No argv when the file
// is missing, of no kind that starts, or when a value cannot be put into the
// command.
StartCommand SimStartCommand(const std::string& programDosPath,
                             const std::vector<std::string>& args, Launcher batchLauncher);

// What a look at a start file's content finds, as SimStartCommand decides
// its kind: a program that starts, a file that is not there (nor its
// drive), or something that is no program of any kind (a folder, a text
// file without "#!" or an .exe, .bat or .com name).
enum class ProgramCheck { Program, Missing, NotAProgram };
ProgramCheck CheckProgram(const std::string& programDosPath);

struct ChildOutcome {
  bool started = false;
  int exitStatus = -1;  // the child's status, or -1 when it did not exit normally
  // The launcher ended with its status for a program it could not start.
  bool launcherRefused = false;
  std::string launcher;  // as in StartCommand
};

// Runs the program (see SimStartCommand) in the current directory and waits
// for it to end. While it runs, whileWaiting is called on this thread often
// enough to keep its windows answering: every few hundredths of a second
// (on Windows whenever a message for them arrives, and every tenth of a
// second). The program (and what it starts) inherits childMark, a folder
// lock's ChildMark, and no other handle of ours.
ChildOutcome RunAndWait(const std::string& programDosPath, const std::vector<std::string>& args,
                        Launcher batchLauncher = Launcher::Wine,
                        const std::function<void()>& whileWaiting = {},
                        std::intptr_t childMark = -1);

// Waits the given number of seconds.
void PauseSeconds(unsigned seconds);

// A window program's standard output and error: the file or pipe it was
// given, as it is; where it was given none, the console of the program that
// started it, when there is one (on Windows a window program has no console
// of its own). Elsewhere a program always has them: nothing to do.
void UseStartingConsole();

}  // namespace stintor::host
