// The demo season: a utility directory and a sim directory with the stand-in
// sim as the start file, ready for the season manager's first start.
#pragma once

#include <filesystem>
#include <string>

namespace stintor::tools {

// Writes <target>/util and <target>/sim. The target must not exist or be an
// empty folder. Returns an empty text on success, else what went wrong.
std::string WriteDemoWorkspace(const std::filesystem::path& target,
                               const std::filesystem::path& standInSim);

}  // namespace stintor::tools
