// Starting the sim as a child process and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace stintor::host {

struct ChildOutcome {
  bool started = false;
  int exitStatus = -1;  // the child's status, or -1 when it did not exit normally
};

// Runs the program named by a DOS file name in the current directory with
// an argument vector (never through a shell) and waits for it to end. A file
// that is executable on the host runs directly; an .exe or .bat runs
// through the launcher in STINTOR_SIM_LAUNCHER (split into words), or
// `wine` when that is on PATH.
ChildOutcome RunAndWait(const std::string& programDosName, const std::vector<std::string>& args);

// Waits the given number of seconds.
void PauseSeconds(unsigned seconds);

}  // namespace stintor::host
