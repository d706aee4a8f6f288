// The standings step as a whole process, as a player's program makes it,
// at race 1, 10, 36 and 100 of a 100-race season, each beside its floor:
// bench/step_floor making the same step's own opens, reads to the end,
// writes of the same bytes, syncs, renames and removals (read from strace
// by bench/weekend-plan) with the plain POSIX calls and no check. Each
// figure is the median of the runs, by wall time and by the child's
// processor time (user and system), each run from the season's files as
// the steps before it left them.
//   standings_process [runs]      the table
//   standings_process --step      one step in the working folder (the child)
#include <spawn.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_season.h"

extern char** environ;

namespace stintor::bench {
namespace {

namespace fs = std::filesystem;

struct Cost {
  double wall = 0;  // ms
  double cpu = 0;   // ms
};

// Runs a program to its end; its cost, or nothing when it did not end well.
bool Run(const std::vector<std::string>& words, Cost& cost) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const auto end = std::chrono::steady_clock::now();
  cost.wall = std::chrono::duration<double, std::milli>(end - start).count();
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  cost.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Table(int runs) {
  const std::vector<int> races = {1, 10, 36, SeasonRaces};
  std::fprintf(stderr, "making the season's steps up to race %d...\n", races.back());
  const BenchSeason season(SeasonRaces, races);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const fs::path work = season.root().parent_path();
  const std::string trace = (work / "trace").string();
  const std::string plan = (work / "plan").string();
  const std::string data = (work / "data").string();
  std::printf("%-5s %12s %12s %12s %12s %7s %7s %9s\n", "race", "step wall", "step CPU",
              "floor wall", "floor CPU", "wall x", "CPU x", "x race 1");
  double first = 0;
  for (const int race : races) {
    season.Before(race);
    Cost cost;
    if (!Run({"/usr/bin/strace", "-f", "-xx", "-s", "100000000", "-o", trace, "-e",
              "trace=openat,write,pwrite64,fsync,fdatasync,close,rename,renameat,renameat2,"
              "unlink,unlinkat,mkdir,chdir,execve",
              self, "--step"},
             cost) ||
        !Run({"/usr/bin/env", "python3", STINTOR_SOURCE_DIR "/bench/weekend-plan", trace,
              season.root().string(), season.util().string(), plan, data},
             cost)) {
      std::fprintf(stderr, "the step of race %d or its plan failed\n", race);
      return 1;
    }
    std::vector<double> stepWall, stepCpu, floorWall, floorCpu;
    for (int run = 0; run < runs; ++run) {
      season.Before(race);
      if (!Run({self, "--step"}, cost)) {
        std::fprintf(stderr, "the step of race %d failed\n", race);
        return 1;
      }
      stepWall.push_back(cost.wall);
      stepCpu.push_back(cost.cpu);
      season.Before(race);
      Run({STINTOR_STEP_FLOOR, plan, data, season.root().string()}, cost);
      floorWall.push_back(cost.wall);
      floorCpu.push_back(cost.cpu);
    }
    const double wall = Median(stepWall);
    const double cpu = Median(stepCpu);
    if (race == races.front()) first = wall;
    std::printf("%-5d %9.2f ms %9.2f ms %9.2f ms %9.2f ms %7.2f %7.2f %9.2f\n", race, wall, cpu,
                Median(floorWall), Median(floorCpu), wall / Median(floorWall),
                cpu / std::max(Median(floorCpu), 0.001), wall / first);
  }
  return 0;
}

}  // namespace
}  // namespace stintor::bench

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--step") {
    stintor::SilentUi ui;
    return stintor::bench::BenchSeason::Step(ui) ? 0 : 1;
  }
  return stintor::bench::Table(argc > 1 ? std::atoi(argv[1]) : 9);
}
