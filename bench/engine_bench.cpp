// The engine's race-weekend work on a full field of 40 cars, and the bare
// file reads and writes of the same bytes for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calendar.h"
#include "entry_table.h"
#include "host/files.h"
#include "qualifying.h"
#include "scoring.h"
#include "season_table.h"
#include "settings.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
constexpr int Cars = 40;

class SilentUi : public EngineUi {
 public:
  void Show(const Notice&) override {}
  bool AskRetry(const Notice&) override { return false; }
  void AskStartFile(std::string&) override {}
};

std::string DriverName(int i) { return "Bench Driver " + std::to_string(i); }

// A workspace with a 40-car race: car files, real qualifying list, the
// player's result, a saved game and a stored race result.
class BenchWorkspace {
 public:
  BenchWorkspace() : ws_(dir_.path()) {
    ws_.WriteSim();
    ws_.WriteTrack("daytona");
    std::vector<std::string> files;
    std::string realList;
    std::string raceResult =
        "          Race results:\n"
        "               Race No 01 at 'Bench 500' ('daytona' track)\n\r"
        "h3\nh4\nh5\nh6\nh7\n";
    for (int i = 0; i < Cars; ++i) {
      test::CarSpec car;
      car.file = "car" + std::to_string(i) + ".car";
      car.carNumber = i + 1;
      car.driverName = DriverName(i);
      car.resultName = std::to_string(i).insert(0, "R");
      ws_.WriteCar(car);
      files.push_back(car.file);
      char line[160];
      if (i > 0) {
        std::snprintf(line, sizeof line, "%2d %2d %-17.17s %7.3f\n", i, i + 1,
                      car.driverName.c_str(), 185.0 - 0.1 * i);
        realList += line;
      }
      std::snprintf(line, sizeof line, "%2d %2d   %-3d  %-26s %-3d %-3d\n", i + 1, Cars - i, i + 1,
                    car.driverName.c_str(), 200 - i, i < 5 ? 10 * (5 - i) : 0);
      raceResult += line;
    }
    test::WriteBytes(ws_.cars() / "stintor.lst", test::EntryListBytes(files));
    test::RaceLine race;
    race.carCount = Cars;
    race.eventName = "Bench 500";
    ws_.WriteCalendar({race});
    ws_.WriteRaceFolder(1, files, realList, "");
    ws_.WriteSettings("stinta.ini", 1, ws_.StartFileDos());
    test::WriteText(ws_.sim / "01qual.stn", "R0" + std::string(33, ' ') + "180.000\n");
    test::WriteBytes(ws_.tracks() / "daytona" / "racesave.bin", test::PatternBytes(1024));
    test::WriteText(ws_.util / "01race.stn", raceResult);
    fs::current_path(ws_.util);
  }

  std::unique_ptr<Engine> Started() {
    auto engine = std::make_unique<Engine>(StintorwConfig, ui_);
    OpenWorkspace(*engine);
    LoadCurrentRace(*engine);
    engine->paths.simQualResult = engine->paths.simDir + "01qual.stn";
    engine->paths.qualSaveFile = engine->paths.trackDir + "racesave.bin";
    return engine;
  }

  // A season table of n drivers, the race's 40 among them.
  void WriteSeasonTable(int n) {
    std::string table;
    char line[160];
    for (int i = 0; i < n; ++i) {
      const std::string name = i < Cars ? DriverName(i) : "Season Driver " + std::to_string(i);
      std::snprintf(line, sizeof line,
                    "%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", 1000 - i,
                    i % 100, name.c_str(), 500, 20, 3, 1, 0, 1, 2, 1, 30);
      table += line;
    }
    test::WriteText(ws_.util / "Stintor.pts", table);
  }

  const test::Workspace& workspace() const { return ws_; }

 private:
  test::TempDir dir_;
  test::Workspace ws_;
  SilentUi ui_;
};

BenchWorkspace& Bench() {
  static BenchWorkspace bench;
  return bench;
}

void BM_ReadEntryTable(benchmark::State& state) {
  auto engine = Bench().Started();
  for (auto _ : state) {
    engine->race.carCount = Cars;
    benchmark::DoNotOptimize(ReadEntryTable(*engine));
  }
}
BENCHMARK(BM_ReadEntryTable);

void BM_BuildStartingGrid(benchmark::State& state) {
  auto engine = Bench().Started();
  ReadEntryTable(*engine);
  for (auto _ : state) {
    ReadUserQualifying(*engine);
    ReadRealQualifying(*engine);
    benchmark::DoNotOptimize(BuildStartingGrid(*engine));
  }
}
BENCHMARK(BM_BuildStartingGrid);

void BM_ScoreRaceRows(benchmark::State& state) {
  auto engine = Bench().Started();
  for (auto _ : state) benchmark::DoNotOptimize(ScoreRaceRows(*engine));
}
BENCHMARK(BM_ScoreRaceRows);

// Merging the 40-car race into season tables of growing size.
void BM_UpdateSeasonTable(benchmark::State& state) {
  auto engine = Bench().Started();
  const int drivers = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Bench().WriteSeasonTable(drivers);
    ScoreRaceRows(*engine);
    state.ResumeTiming();
    benchmark::DoNotOptimize(UpdateSeasonTable(*engine));
  }
  state.SetComplexityN(drivers);
}
BENCHMARK(BM_UpdateSeasonTable)->Arg(40)->Arg(100)->Arg(1000)->Complexity();

void BM_WriteStandingsReport(benchmark::State& state) {
  auto engine = Bench().Started();
  Bench().WriteSeasonTable(100);
  ScoreRaceRows(*engine);
  UpdateSeasonTable(*engine);
  for (auto _ : state) WriteStandingsReport(*engine);
}
BENCHMARK(BM_WriteStandingsReport);

// The floor: reading the 40 car files and the entry list, and writing a
// report-sized file, without any parsing.
void BM_RawCarFileReads(benchmark::State& state) {
  const fs::path cars = Bench().workspace().cars();
  for (auto _ : state) {
    for (int i = 0; i < Cars; ++i) {
      benchmark::DoNotOptimize(
          host::ReadWholeFile(test::Dos(cars / ("car" + std::to_string(i) + ".car"))));
    }
    benchmark::DoNotOptimize(host::ReadWholeFile(test::Dos(cars / "stintor.lst")));
  }
}
BENCHMARK(BM_RawCarFileReads);

void BM_RawReportWrite(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes(100 * 100, 'x');
  for (auto _ : state) {
    host::File file = host::File::Create("raw.out");
    file.Write(bytes);
    file.Close();
  }
}
BENCHMARK(BM_RawReportWrite);

}  // namespace
}  // namespace stintor

BENCHMARK_MAIN();
