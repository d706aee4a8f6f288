// Starting a program on a POSIX system: DOS and Windows programs go through
// DOSBox and wine, and the child is spawned without a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/host/process.h"
#include "platform/host/process_system.h"

extern char** environ;

namespace stintor::host {
namespace {

// The built-in launch of each layer. DOSBox takes the program and its
// arguments as one DOS command line, after its folder has been mounted; CALL
// brings DOSBox back from a batch file to the exit that follows.
constexpr const char* WineTemplate = "wine {path} {args}";
constexpr const char* DosBoxTemplate =
    "dosbox -c 'mount {drive} \"{folder}\"' -c {drive}: -c 'call {name} {args}' -c exit";
// wine's status for a file it cannot find, and the one of its fallback when
// it cannot load the file as a program.
constexpr int WineFileNotFound = 53;
constexpr int WineCannotLoad = 1;
// What the poll loop sleeps between looks at the child.
constexpr auto PollInterval = std::chrono::milliseconds(20);

}  // namespace

SystemLaunch LaunchFor(ProgramKind kind, Launcher batchLauncher) {
  SystemLaunch launch;
  if (kind == ProgramKind::Native) {
    launch.direct = true;
  } else if (const char* own = std::getenv("STINTOR_SIM_LAUNCHER");
             own != nullptr && *own != '\0') {
    launch.commandTemplate = own;
  } else if (kind == ProgramKind::Windows ||
             (kind == ProgramKind::Batch && batchLauncher == Launcher::Wine)) {
    launch.commandTemplate = WineTemplate;
    launch.notStartedStatuses = {WineFileNotFound, WineCannotLoad};
  } else {
    launch.commandTemplate = DosBoxTemplate;
  }
  return launch;
}

ChildOutcome StartAndWait(StartCommand& command, const std::function<void()>& whileWaiting,
                          std::intptr_t childMark) {
  ChildOutcome outcome;
  std::vector<char*> cargv;
  cargv.reserve(command.argv.size() + 1);
  for (std::string& a : command.argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  // The mark is closed on exec; put on itself, it loses that in the child
  // alone.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (childMark >= 0) {
    const int mark = static_cast<int>(childMark);
    ::posix_spawn_file_actions_adddup2(&actions, mark, mark);
  }
  // A launcher is looked up on PATH; a program started directly is named by
  // its own path and never handed to a shell.
  pid_t pid = 0;
  const int spawned =
      command.launcher.empty()
          ? ::posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ)
          : ::posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  outcome.started = true;
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, whileWaiting ? WNOHANG : 0);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return outcome;
    if (ended == 0) {
      whileWaiting();
      std::this_thread::sleep_for(PollInterval);
    }
  }
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

void UseStartingConsole() {}

}  // namespace stintor::host
