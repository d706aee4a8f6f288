// A season of races of 40 cars from a pool of 50 drivers, each race with
// its stored result and qualifying report, for the benchmarks of the
// standings step. The step of race n starts from the files that steps 1 to
// n - 1 left, in a new engine, as a new run of a program would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_ui.h"
#include "test_support.h"

namespace stintor::bench {

constexpr int SeasonRaces = 100;
constexpr int SeasonDrivers = 50;

class BenchSeason {
 public:
  // The season's files are kept as they were before the step of each of
  // the given races; the steps before the last of them are made.
  BenchSeason(int races, const std::vector<int>& kept);

  // Puts back the season's files as they were before the step of race n,
  // one of those kept.
  void Before(int n) const;

  std::filesystem::path root() const { return dir_.path() / "Season"; }
  const std::filesystem::path& util() const { return ws_.util; }

  // The standings step of the settings file's race in a new engine, in the
  // season's utility folder (the working folder); false when it failed.
  static bool Step(EngineUi& ui);

 private:
  using Files = std::vector<std::pair<std::string, std::optional<std::vector<std::uint8_t>>>>;

  void WriteRace(int r);
  Files Snapshot() const;

  test::TempDir dir_;
  test::Workspace ws_;
  SilentUi ui_;
  std::map<int, Files> before_;
};

}  // namespace stintor::bench
