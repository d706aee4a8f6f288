// The stand-in for the racing sim: started by the season manager in the sim
// directory, like the real one.
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/stand_in_sim/modes.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const char* script = std::getenv("STINTOR_SIM_SCRIPT"); script != nullptr && *script != 0) {
    return stintor::tools::RunScript(script, args);
  }
  return stintor::tools::RunDemo();
}
