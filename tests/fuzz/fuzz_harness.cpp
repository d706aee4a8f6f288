// One libFuzzer harness for each file the engine reads from outside; the
// build names the harness (STINTOR_FUZZ_HARNESS). Each input is written over
// its file of the fuzz workspace, beside valid companions where the reader
// needs them to get deep, and the engine runs every step that uses it.
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fuzz_runs.h"

namespace stintor::fuzz {
namespace {

namespace fs = std::filesystem;

// Start-up is itself the reader under test here, so this takes StartedEngine, which reads the
// files anew for each input. PreparedEngine would hand on a start-up done once and never look at
// the new bytes. A null engine is a normal result for bad input, so it is dropped.
void Start(FuzzWorkspace& fw) { (void)fw.StartedEngine(); }

// One row of the table: file turns the workspace into the path that the input overwrites, and run
// drives the engine afterwards.
struct Harness {
  std::string_view name;
  fs::path (*file)(const test::Workspace&);
  void (*run)(FuzzWorkspace&);
};

// Companion files are written inside run, after the input is in place, so a row must never write a
// companion to its own input path. For example, race_result adds Stintor.pts while season_table
// adds 01race.stn.
const Harness harnesses[] = {
    {"settings", [](const test::Workspace& ws) { return ws.util / "stinta.ini"; }, Start},
    {"journal", [](const test::Workspace& ws) { return ws.util / "stintor.jnl"; }, RunClaim},
    {"calendar", [](const test::Workspace& ws) { return ws.util / "stintor.cal"; }, Start},
    {"entry_list", [](const test::Workspace& ws) { return ws.cars() / "stintor.lst"; },
     RunEntryTable},
    {"car_file", [](const test::Workspace& ws) { return ws.cars() / "car01.car"; }, RunEntryTable},
    {"performance_set", [](const test::Workspace& ws) { return ws.RaceFolder(1) / "01.set"; },
     RunEntryTable},
    {"user_qualifying", [](const test::Workspace& ws) { return ws.sim / "01qual.stn"; }, RunGrid},
    {"real_qualifying", [](const test::Workspace& ws) { return ws.RaceFolder(1) / "01qual.txt"; },
     [](FuzzWorkspace& fw) {
       fw.Write(fw.workspace().sim / "01qual.stn", ValidUserQualifying());
       RunGrid(fw);
     }},
    {"race_result", [](const test::Workspace& ws) { return ws.util / "01race.stn"; },
     [](FuzzWorkspace& fw) {
       fw.Write(fw.workspace().util / "Stintor.pts", ValidSeasonTable());
       RunScoring(fw);
     }},
    {"season_table", [](const test::Workspace& ws) { return ws.util / "Stintor.pts"; },
     [](FuzzWorkspace& fw) {
       fw.Write(fw.workspace().util / "01race.stn", ValidRaceResult());
       RunScoring(fw);
     }},
    {"qualifying_report", [](const test::Workspace& ws) { return ws.util / "01qual_r.stn"; },
     [](FuzzWorkspace& fw) {
       fw.Write(fw.workspace().util / "01race.stn", ValidRaceResult());
       RunSeasonPage(fw);
     }},
    {"season_page", [](const test::Workspace& ws) { return ws.util / "01race.stn"; },
     [](FuzzWorkspace& fw) {
       fw.Write(fw.workspace().util / "01qual_r.stn", ValidQualifyingReport());
       RunSeasonPage(fw);
     }},
    {"kept_replay", [](const test::Workspace& ws) { return ws.util / "season.rpl"; },
     RunKeptReplay},
    {"corrections", [](const test::Workspace& ws) { return ws.util / "stintor.cor"; },
     [](FuzzWorkspace& fw) {
       fw.Write(fw.workspace().util / "01race.stn", ValidRaceResult());
       fw.Write(fw.workspace().util / "Stintor.pts", ValidSeasonTable());
       RunSeasonPage(fw);
     }},
};

// The lookup runs once per process. The reference stays valid because it points into the
// namespace-scope table, not at a copy.
const Harness& ThisHarness() {
  static const Harness& harness = []() -> const Harness& {
    for (const Harness& h : harnesses) {
      if (h.name == STINTOR_FUZZ_HARNESS) return h;
    }
    std::abort();  // the build names a harness that is not in the table
  }();
  return harness;
}

}  // namespace
}  // namespace stintor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stintor::fuzz;
  // Looked up before the workspace is built, so a name that is not in the table stops the process
  // at the first input.
  const Harness& harness = ThisHarness();
  FuzzWorkspace& fw = FuzzWorkspace::Get();
  fw.Reset();
  // This must follow Reset, which would otherwise put the valid file back over the input.
  fw.Write(harness.file(fw.workspace()), {data, size});
  harness.run(fw);
  return 0;
}
