// The engine's race-weekend work on a full field of 40 cars and a season of
// 100 races. The reads and writes of files have their floor beside them:
// the same files by the same paths, with only the system calls that doing
// it safely takes. The standings step of race 100 has the step of race 1
// beside it, a baseline of how the step grows with the season (its floor
// is standings_process's, as a whole process), and the
// printed page the plain page of its text. Each ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_season.h"
#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/qualifying.h"
#include "engine/scoring.h"
#include "engine/season_table.h"
#include "engine/session.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/file_system.h"
#include "platform/host/files.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
constexpr int Cars = 40;

std::string DriverName(int i) { return "Bench Driver " + std::to_string(i); }

// A workspace with a 40-car race: car files, real qualifying list, the
// player's result, a saved game and a stored race result.
class BenchWorkspace {
 public:
  // Below a folder in mixed case, as a player's own folders are: the engine
  // opens lower-cased paths, so each folder's case is looked up.
  BenchWorkspace() : ws_(dir_.path() / "Bench") {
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

// The floor of reading the field: the 41 files by the paths the engine
// opens, their folder's case looked up once, and for each file its link
// check, the open, the regular-file check, the reads to its end and the
// close.
void BM_ReadEntryTableFloor(benchmark::State& state) {
  auto engine = Bench().Started();
  std::vector<std::string> names{"stintor.lst"};
  for (int i = 0; i < Cars; ++i) names.push_back("car" + std::to_string(i) + ".car");
  host::FileSystem& fs = host::System();
  std::vector<std::uint8_t> buffer(4096);
  for (auto _ : state) {
    const std::string cars = host::ToHostPath(CarFilePath(*engine, ""));
    for (const std::string& name : names) {
      const std::string path = cars + "/" + name;
      benchmark::DoNotOptimize(fs.Status(path, false));
      const int fd = fs.Open(path, host::OpenFor::Read);
      benchmark::DoNotOptimize(fs.Status(fd));
      while (fs.Read(fd, buffer) > 0) {
      }
      fs.Close(fd);
    }
  }
}
BENCHMARK(BM_ReadEntryTableFloor);

// The floor of writing the standings report: its bytes written whole as
// every file of the season is, through a new temporary file that is synced
// and renamed over the report, and the folder synced.
void BM_WriteStandingsReportFloor(benchmark::State& state) {
  auto engine = Bench().Started();
  Bench().WriteSeasonTable(100);
  ScoreRaceRows(*engine);
  UpdateSeasonTable(*engine);
  WriteStandingsReport(*engine);
  const std::string report = host::ToHostPath(engine->paths.utilityDir + "\\01stand.stn");
  const std::string folder = host::ToHostPath(engine->paths.utilityDir);
  const std::string temp = report + ".tmp";
  const auto bytes =
      host::ReadWholeFile(host::ToDosPath(report)).value_or(std::vector<std::uint8_t>{});
  host::FileSystem& fs = host::System();
  for (auto _ : state) {
    const auto old = fs.Status(report, false);
    fs.Remove(temp);
    const int fd = fs.Open(temp, host::OpenFor::CreateNew);
    if (old) fs.SetMode(fd, old->mode);
    fs.Write(fd, bytes);
    fs.Sync(fd);
    fs.Close(fd);
    fs.Rename(temp, report);
    const int dir = fs.Open(folder, host::OpenFor::Folder);
    fs.Sync(dir);
    fs.Close(dir);
  }
}
BENCHMARK(BM_WriteStandingsReportFloor);

// The standings step of race 1 and of race 100 of a 100-race season.
using bench::BenchSeason;
using bench::SeasonRaces;

BenchSeason& Season() {
  static BenchSeason season(SeasonRaces, {1, SeasonRaces});
  return season;
}

void BM_StandingsStep(benchmark::State& state) {
  const int race = static_cast<int>(state.range(0));
  SilentUi ui;
  for (auto _ : state) {
    state.PauseTiming();
    Season().Before(race);
    state.ResumeTiming();
    if (!BenchSeason::Step(ui)) state.SkipWithError("the standings step failed");
  }
}
BENCHMARK(BM_StandingsStep)->Arg(1)->Arg(SeasonRaces)->Unit(benchmark::kMillisecond);

// The page of a season of 36 races, after its last race, printed to PDF by
// headless Chromium, beside a plain page of the same text: the page's text
// without its markup, a paragraph for each row, heading or line of text.
// The page prints each race's tables as columns of text, and leaves out the
// overview (too wide for paper); the plain page holds all of its text.
constexpr int PrintedRaces = 36;

std::string PlainPage(const std::string& page) {
  std::string body;
  std::size_t at = page.find("<body>");
  bool inText = false;
  while (at != std::string::npos && at < page.size()) {
    if (page[at] != '<') {
      if (!inText) body += "<p>";
      inText = true;
      const std::size_t end = page.find('<', at);
      body.append(page, at, end - at);
      at = end;
      continue;
    }
    // The printed columns of text hold the same text as the tables beside them.
    if (page.compare(at, 18, "<pre class=\"print\"") == 0) {
      at = page.find("</pre>", at) + 6;
      continue;
    }
    const std::size_t end = page.find('>', at);
    const std::string_view tag(page.data() + at, end + 1 - at);
    // A cell ends with a blank, a row or block with its paragraph.
    if (tag.starts_with("</td") || tag.starts_with("</th")) body += ' ';
    if (inText && (tag.starts_with("</tr") || tag.starts_with("</p") || tag.starts_with("</h") ||
                   tag.starts_with("</li") || tag.starts_with("</div") ||
                   tag.starts_with("</text") || tag.starts_with("</footer"))) {
      body += "</p>\n";
      inText = false;
    }
    at = end == std::string::npos ? end : end + 1;
  }
  if (inText) body += "</p>\n";
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/><title>Plain "
         "page</title></head><body>" +
         body + "</body></html>\n";
}

class PrintedSeason {
 public:
  PrintedSeason() : season_(PrintedRaces, {PrintedRaces}) {
    ok_ = BenchSeason::Step(ui_);
    test::WriteText(Page(false), PlainPage(test::ReadText(Page(true))));
  }
  fs::path Page(bool seasonPage) const {
    return season_.util() / (seasonPage ? "season.html" : "plain.html");
  }
  // Whether the page printed to a PDF file of some pages.
  bool Print(bool seasonPage) const {
    const fs::path pdf = dir_.path() / "page.pdf";
    fs::remove(pdf);
    const std::string command =
        "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run "
        "--disable-extensions --no-pdf-header-footer --user-data-dir='" +
        (dir_.path() / "profile").string() + "' --print-to-pdf='" + pdf.string() + "' 'file://" +
        Page(seasonPage).string() + "' > /dev/null 2>&1";
    return ok_ && std::system(command.c_str()) == 0 && fs::exists(pdf) && fs::file_size(pdf) > 1000;
  }

 private:
  SilentUi ui_;
  BenchSeason season_;
  test::TempDir dir_;
  bool ok_ = false;
};

PrintedSeason& Printed() {
  static PrintedSeason printed;
  return printed;
}

void BM_PrintSeasonPage(benchmark::State& state) {
  if (std::system("command -v chromium > /dev/null 2>&1") != 0) {
    state.SkipWithError("chromium is not installed");
    return;
  }
  const bool seasonPage = state.range(0) == 1;
  for (auto _ : state) {
    if (!Printed().Print(seasonPage)) state.SkipWithError("the page did not print");
  }
}
// Arg 1: the season page; 0: the plain page of its text.
BENCHMARK(BM_PrintSeasonPage)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Each piece of work and what it is compared with: its floor or a baseline.
constexpr std::pair<const char*, const char*> Ratios[] = {
    {"BM_ReadEntryTable", "BM_ReadEntryTableFloor"},
    {"BM_WriteStandingsReport", "BM_WriteStandingsReportFloor"},
    {"BM_StandingsStep/100", "BM_StandingsStep/1"},
    {"BM_PrintSeasonPage/1/iterations:3/real_time", "BM_PrintSeasonPage/0/iterations:3/real_time"},
};

// The console's report, then the ratio of each pair's real times: the
// medians when the runs are repeated.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      Time& time = times_[run.run_name.str()];
      if (median || !time.median) time = {seconds, median};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [work, base] : Ratios) {
      const auto w = times_.find(work);
      const auto f = times_.find(base);
      if (w == times_.end() || f == times_.end() || f->second.seconds <= 0) continue;
      std::printf("%-24s %8.3f ms  /  %-30s %8.3f ms  = %5.2f\n", work, w->second.seconds * 1e3,
                  base, f->second.seconds * 1e3, w->second.seconds / f->second.seconds);
    }
  }

 private:
  struct Time {
    double seconds = 0;
    bool median = false;
  };
  std::map<std::string, Time> times_;
};

}  // namespace
}  // namespace stintor

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  stintor::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
