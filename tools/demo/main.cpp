// stintor_demo [--sim <path>] <target-folder>: writes a demo season that the
// season manager can run at once with the stand-in sim.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/demo/demo_workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage = "usage: stintor_demo [--sim <path-to-stintor_sim>] <target-folder>\n";

// The stand-in sim beside this program (installed) or in its build folder.
fs::path FindStandInSim(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0);
  // Its name ends as this program's does (".exe" on Windows).
  const fs::path name = fs::path("stintor_sim").replace_extension(self.extension());
  for (const fs::path& candidate :
       {self.parent_path() / name, self.parent_path().parent_path() / "stand_in_sim" / name}) {
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  fs::path sim;
  fs::path target;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sim" && i + 1 < argc) {
      sim = argv[++i];
    } else if (arg.starts_with("-") || !target.empty()) {
      std::cerr << Usage;
      return 2;
    } else {
      target = arg;
    }
  }
  if (target.empty()) {
    std::cerr << Usage;
    return 2;
  }
  if (sim.empty()) sim = FindStandInSim(argv[0]);
  std::error_code ec;
  if (sim.empty() || !fs::is_regular_file(sim, ec)) {
    std::cerr << "stintor_demo: cannot find the stand-in sim stintor_sim; name it with --sim\n";
    return 1;
  }
  if (const std::string failure = stintor::tools::WriteDemoWorkspace(target, sim);
      !failure.empty()) {
    std::cerr << "stintor_demo: " << failure << "\n";
    return 1;
  }
  std::cout << "Demo season written to " << fs::absolute(target).string()
            << ": 4 races, 30 drivers and the player Robin Ashdale.\n"
            << "Start the season manager in " << (fs::absolute(target) / "util").string() << "\n";
  return 0;
}
