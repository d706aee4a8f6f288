// The stand-in sim's two ways to run: a test's script, or a demo player.
#pragma once

#include <string>
#include <vector>

namespace stintor::tools {

// Exit status of a script that cannot be read or holds a bad command.
inline constexpr int ScriptError = 3;

// Runs the commands of the script file in order (see tools/README.md).
int RunScript(const std::string& scriptHostPath, const std::vector<std::string>& args);

// Plays the next session of the demo season from the files it finds.
int RunDemo();

}  // namespace stintor::tools
