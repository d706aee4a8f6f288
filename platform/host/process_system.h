// What the starting of a program leaves to each system: how a kind of
// program is launched, and the start and wait itself. process_common.cpp
// decides the kind and fills the command templates.
#pragma once

#include <string>
#include <vector>

#include "platform/host/process.h"

namespace stintor::host {

enum class ProgramKind { Native, Windows, Dos, Batch, None };

struct SystemLaunch {
  bool direct = false;  // the program runs as it is, with its arguments
  // The launcher's command template; empty, unless direct, when nothing
  // here starts the program.
  std::string commandTemplate;
  // The launcher named to the player when the template is empty: what was
  // looked for.
  std::string tried;
  // Exit statuses by which the launcher says it could not start the program.
  std::vector<int> notStartedStatuses;
};

SystemLaunch LaunchFor(ProgramKind kind, Launcher batchLauncher);

// Starts the command (SimStartCommand's) in the current directory, handing
// it childMark (-1: nothing) as its only inherited handle, and waits.
ChildOutcome StartAndWait(StartCommand& command, const std::function<void()>& whileWaiting,
                          std::intptr_t childMark);

}  // namespace stintor::host
