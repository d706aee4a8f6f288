/*
 * Lays out a season on disk and carries it forward race by race, so that a timed standings step
 * can be repeated from the same start. The constructor writes the stored results of all the races
 * before it makes a step, and copies five files into memory at each kept race; Before puts such a
 * copy back. Step is static and is given no folder, so it relies on the working folder, which the
 * constructor sets for the whole process.
 */
#include "bench_season.h"

#include <algorithm>
#include <cstdio>

#include "engine/calendar.h"
#include "engine/season_files.h"
#include "engine/session.h"
#include "engine/settings.h"

namespace stintor::bench {
namespace {

namespace fs = std::filesystem;
constexpr int Cars = 40;

std::string DriverName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Season Driver %02d", i);
  return name;
}

}  // namespace

BenchSeason::BenchSeason(int races, const std::vector<int>& kept) : ws_(dir_.path() / "Season") {
  ws_.WriteSim();
  ws_.WriteTrack("daytona");
  std::vector<test::RaceLine> calendar;
  for (int r = 1; r <= races; ++r) {
    test::RaceLine race;
    race.eventName = "Bench " + std::to_string(r);
    race.carCount = Cars;
    calendar.push_back(race);
    ws_.WriteRaceFolder(r, {}, "", "");
    WriteRace(r);
  }
  ws_.WriteCalendar(calendar);
  fs::current_path(ws_.util);
  ws_.WriteSettings("stinta.ini", 1, ws_.StartFileDos());
  // Kept races {1, 100} give copies at r = 1 and r = 100, with steps 1 to 99 made between them.
  // With none kept, last is 1 and the loop makes neither a copy nor a step.
  const int last = kept.empty() ? 1 : *std::max_element(kept.begin(), kept.end());
  for (int r = 1; r <= last; ++r) {
    if (std::find(kept.begin(), kept.end(), r) != kept.end()) before_[r] = Snapshot();
    if (r < last) Step(ui_);
  }
}

void BenchSeason::Before(int n) const {
  // A race that was not kept makes at() throw std::out_of_range.
  for (const auto& [name, bytes] : before_.at(n)) {
    if (bytes) {
      test::WriteBytes(ws_.util / name, *bytes);
    } else {
      // The file did not exist yet at this point of the season, so one left by a later step has to
      // go; removing a missing file is no error.
      fs::remove(ws_.util / name);
    }
  }
}

bool BenchSeason::Step(EngineUi& ui) {
  Engine engine(StintorwConfig, ui);
  if (OpenWorkspace(engine) != StartupStatus::Ok || LoadCurrentRace(engine) != StartupStatus::Ok)
    return false;
  engine.entries.playerName = DriverName(0);
  return MakeStandings(engine) == SessionOutcome::Done;
}

void BenchSeason::WriteRace(int r) {
  const std::string nn = RaceNumberText(r);
  std::string result =
      "          Race results:\n"
      "               Race No " +
      nn +
      " at 'Bench' ('daytona' track)\n\r"
      "h3\nh4\nh5\nh6\nh7\n";
  std::string qual = "          Qualifying order in Race No " + nn +
                     " at daytona track\n\n"
                     "Pos.  Driver                                qual_speed    qual_time\n" +
                     std::string(69, '-') + "\n";
  for (int i = 0; i < Cars; ++i) {
    // Each race a different 40 of the pool, in a different order.
    const int driver = (i * 7 + r * 3) % SeasonDrivers;
    // 7 and 50 share no factor, so the 40 rows name 40 different drivers: race 1 starts with 3,
    // 10, 17.
    const std::string name = DriverName(driver);
    char line[160];
    // The last column is above zero for the first three rows only: 62, 42 and 22 in race 7.
    std::snprintf(line, sizeof line, "%2d %2d   %-3d  %-26s %-3d %-3d\n", i + 1, (i + r) % Cars + 1,
                  driver + 1, name.c_str(), 200 - i % 7, i < 3 ? 20 * (3 - i) + r % 5 : 0);
    result += line;
    std::snprintf(line, sizeof line, "%-2d     %-25s              %7.3f       %6.3f\n", i + 1,
                  name.c_str(), 180.0 - 0.2 * i, 31.0 + 0.05 * i);
    qual += line;
  }
  test::WriteText(ws_.util / (nn + "race.stn"), result);
  test::WriteText(ws_.util / (nn + "qual_r.stn"), qual);
}

BenchSeason::Files BenchSeason::Snapshot() const {
  Files files;
  for (const char* name :
       {"stinta.ini", "Stintor.pts", "stintor.jnl", "season.html", "season.rpl"}) {
    const fs::path path = ws_.util / name;
    // A missing file is kept as nullopt, distinct from an empty one.
    files.emplace_back(name,
                       fs::exists(path) ? std::optional(test::ReadBytes(path)) : std::nullopt);
  }
  return files;
}

}  // namespace stintor::bench
