// The main-window program from the start of a run to an idle main window,
// offscreen, on a generated demo season: settings file, calendar, race
// folder install, the window built and shown, pending events handled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/scripted_user.h"
#include "test_support.h"
#include "win/program.h"
#include "win/window_build.h"

namespace {

namespace fs = std::filesystem;

// The demo season, generated once with the project's own generator.
const fs::path& DemoUtil() {
  static stintor::test::TempDir dir;
  static const fs::path util = [] {
    const std::string command =
        std::string(STINTOR_DEMO_PROGRAM) + " " + (dir.path() / "demo").string() + " > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    return dir.path() / "demo" / "util";
  }();
  return util;
}

void BM_StartToIdleMainWindow(benchmark::State& state) {
  fs::current_path(DemoUtil());
  stintor::win::ScriptedUser user;
  for (auto _ : state) {
    stintor::win::Program program;
    if (!stintor::win::StartProgram(stintor::win::StintorwWindowBuild, program)) {
      state.SkipWithError("start-up failed");
      break;
    }
    QApplication::processEvents();
    state.PauseTiming();
    program = {};
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToIdleMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
