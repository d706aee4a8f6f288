#include "fuzz_runs.h"

#include <string>

#include "entry_table.h"
#include "qualifying.h"
#include "scoring.h"
#include "test_support.h"

namespace stintor::fuzz {

std::vector<std::uint8_t> ValidRaceResult() {
  const std::string text =
      "          Race results:\n"
      "               Race No 01 at 'Daytona 300' ('daytona' track)\n\r"
      "heading 3\nheading 4\nheading 5\nheading 6\nheading 7\n"
      " 1  2   11   Driver Number1             100 60\n"
      " 2  1   10   Driver Number0             100 40\n"
      " 3  3   12   Driver Number2              99  0\n";
  return {text.begin(), text.end()};
}

void RunEntryTable(FuzzWorkspace& fw) {
  auto engine = fw.StartedEngine();
  if (!engine) return;
  FindMissingCars(*engine);
  if (ApplyPerformanceSet(*engine) == 0) RestorePerformance(*engine);
}

void RunGrid(FuzzWorkspace& fw) {
  auto engine = fw.StartedEngine();
  if (!engine) return;
  WorkspacePaths& p = engine->paths;
  p.simQualResult = p.simDir + "01qual.stn";
  p.qualSaveFile = p.trackDir + "racesave.bin";
  fw.Write(fw.workspace().tracks() / "daytona" / "racesave.bin", test::PatternBytes(600));
  if (ReadEntryTable(*engine) != 0) return;
  ReadUserQualifying(*engine);
  if (ReadRealQualifying(*engine) == 0) (void)BuildStartingGrid(*engine);
}

void RunScoring(FuzzWorkspace& fw) {
  auto engine = fw.StartedEngine();
  if (!engine) return;
  ScoreRace(*engine);
}

}  // namespace stintor::fuzz
