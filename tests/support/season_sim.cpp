// The sim's start file of the season tests and the kill loop on Windows,
// where no shell runs the script of the other systems: the stand-in sim
// plays the qualifying script of the race in STINTOR_SEASON_RACE until that
// race's qualifying result is saved, then the race script; both lie in
// STINTOR_SEASON_ROOT. A first argument q or r names the session instead
// (the kill loop types it: a run that starts again after a kill finds the
// other session's files in the sim directory).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/process.h"

namespace {

bool Qualifying(const std::vector<std::string>& args, const char* race) {
  if (!args.empty() && args.front() == "q") return true;
  if (!args.empty() && args.front() == "r") return false;
  return !std::filesystem::exists(std::string(race) + "qual.stn");
}

}  // namespace

int main(int argc, char** argv) {
  const char* race = std::getenv("STINTOR_SEASON_RACE");
  const char* root = std::getenv("STINTOR_SEASON_ROOT");
  const char* sim = std::getenv("STINTOR_SEASON_STAND_IN");
  if (race == nullptr || root == nullptr || sim == nullptr) return 99;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string script =
      (std::filesystem::path(root) / (Qualifying(args, race) ? "qual.txt" : "race.txt")).string();
  _putenv_s("STINTOR_SIM_SCRIPT", script.c_str());
  return stintor::host::RunAndWait(sim, args).exitStatus;
}
