// The sim's start file of the season tests on Windows, where no shell runs
// the script of the other systems: the stand-in sim plays the qualifying
// script of the race in STINTOR_SEASON_RACE until that race's qualifying
// result is saved, then the race script; both lie in STINTOR_SEASON_ROOT.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/process.h"

int main(int argc, char** argv) {
  const char* race = std::getenv("STINTOR_SEASON_RACE");
  const char* root = std::getenv("STINTOR_SEASON_ROOT");
  const char* sim = std::getenv("STINTOR_SEASON_STAND_IN");
  if (race == nullptr || root == nullptr || sim == nullptr) return 99;
  const bool qualified = std::filesystem::exists(std::string(race) + "qual.stn");
  const std::string script =
      (std::filesystem::path(root) / (qualified ? "race.txt" : "qual.txt")).string();
  _putenv_s("STINTOR_SIM_SCRIPT", script.c_str());
  const std::vector<std::string> args(argv + 1, argv + argc);
  return stintor::host::RunAndWait(sim, args).exitStatus;
}
