/*
 * Supplies valid companion files and drives the engine over a workspace that already holds the
 * input. Most runs take a copy of the prepared engine, go through the reading steps in order and
 * stop quietly where a step turns the input down, since a refusal is a normal outcome. The claim
 * run is the exception: it makes its own engine, because the journal acts before the workspace is
 * opened. The kept replay run ends in the season page run, which scores the race first.
 */
#include "fuzz_runs.h"

#include <string>

#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/qualifying.h"
#include "engine/scoring.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "report/kept_replay.h"
#include "report/season_page.h"
#include "test_support.h"

namespace stintor::fuzz {

// Car numbers 10 to 12 and the driver names match the three cars the fuzz workspace builds, so the
// lines can be tied to known entries.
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

// Result0 is the result name of car 0, whose data is also written as the player's car file.
std::vector<std::uint8_t> ValidUserQualifying() {
  const std::string text = "Qualifying results\n\nResult0                            180.000 mph\n";
  return {text.begin(), text.end()};
}

// The race's third finisher, Driver Number2, is left out and car 7 did not race, so a merge meets
// known, new and absent drivers.
std::vector<std::uint8_t> ValidSeasonTable() {
  const std::string text =
      "185  11 Driver Number1            100   60    1  1  0  1  1  1  1 \r\n"
      "170  10 Driver Number0            100   40    1  0  1  1  1  2  2 \r\n"
      "43   7  Someone Else              12    0     1  0  0  0  0  40 40\r\n";
  return {text.begin(), text.end()};
}

// Times agree with speeds on a 2.5 mile lap: 9000 / 181.000 gives 49.724 seconds.
std::vector<std::uint8_t> ValidQualifyingReport() {
  const std::string text =
      "          Qualifying order in Race No 01 at daytona track\r\n\r\n"
      "Pos.  Driver                                qual_speed    qual_time\r\n" +
      std::string(69, '-') +
      "\r\n"
      "1      Driver Number1                            181.000       49.724\r\n"
      "2      Driver Number0                            180.000       50.000\r\n"
      "3      Driver Number2                            179.500       50.139\r\n";
  return {text.begin(), text.end()};
}

void RunEntryTable(FuzzWorkspace& fw) {
  auto engine = fw.PreparedEngine();
  if (!engine) return;
  // The set's way in reads the entry table, which runs the missing cars
  // check on the same scan.
  if (ApplyPerformanceSet(*engine) == PerformanceOutcome::Applied) RestorePerformance(*engine);
}

void RunGrid(FuzzWorkspace& fw) {
  auto engine = fw.PreparedEngine();
  if (!engine) return;
  // Changes only this run's engine. The folder strings must already end in a separator, as the
  // file names are appended directly.
  WorkspacePaths& p = engine->paths;
  p.simQualResult = p.simDir + "01qual.stn";
  p.qualSaveFile = p.trackDir + "racesave.bin";
  // Written in each run, because Reset puts the workspace back as it was built.
  fw.Write(fw.workspace().tracks() / "daytona" / "racesave.bin", test::PatternBytes(600));
  if (ReadEntryTable(*engine) != CarFiles::Present) return;
  ReadUserQualifying(*engine);
  if (ReadRealQualifying(*engine) == StepOutcome::Done) (void)BuildStartingGrid(*engine);
}

void RunScoring(FuzzWorkspace& fw) {
  auto engine = fw.PreparedEngine();
  if (!engine) return;
  ScoreRace(*engine);
}

void RunSeasonPage(FuzzWorkspace& fw) {
  auto engine = fw.PreparedEngine();
  if (!engine) return;
  // The result is not checked, so the page is also attempted after a race that could not be
  // scored.
  ScoreRace(*engine);
  (void)WriteSeasonPage(*engine, CodePage::Windows1252);
}

void RunKeptReplay(FuzzWorkspace& fw) {
  const std::filesystem::path kept = fw.workspace().util / "season.rpl";
  // The harness hands over only the workspace, so the input is read back from its file.
  const auto bytes = host::ReadWholeFile(test::Dos(kept));
  const std::string input = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  // Without the '+' the bytes stay as they are, which keeps the heading and check line under test
  // too. An empty or unreadable file is left alone.
  if (!input.empty() && input.front() == '+') {
    const std::string sealed = SealedKeptReplay(std::string_view(input).substr(1));
    fw.Write(kept, {reinterpret_cast<const std::uint8_t*>(sealed.data()), sealed.size()});
  }
  fw.Write(fw.workspace().util / "01race.stn", ValidRaceResult());
  fw.Write(fw.workspace().util / "01qual_r.stn", ValidQualifyingReport());
  RunSeasonPage(fw);
}

void RunClaim(FuzzWorkspace& fw) {
  const std::filesystem::path journal = fw.workspace().util / "stintor.jnl";
  // The input is in the workspace in memory, where only the host layer sees.
  const auto bytes = host::ReadWholeFile(test::Dos(journal));
  const std::string input = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  if (!input.empty() && input.front() == '+') {
    std::string body = input.substr(1);
    const std::string sim = host::ToLower(test::Dos(fw.workspace().sim)) + "\\";
    // Each search starts again from the front. It ends because the inserted path is in lower case
    // and so cannot contain the upper-case marker.
    for (std::size_t at = body.find("@SIM@"); at != std::string::npos; at = body.find("@SIM@")) {
      body.replace(at, 5, sim);
    }
    const std::string sealed = SealedJournalText(body);
    fw.Write(journal, {reinterpret_cast<const std::uint8_t*>(sealed.data()), sealed.size()});
  }
  SilentUi ui;
  Engine engine(StintorwConfig, ui);
  // The claim comes first, so the settings and calendar are read from the files as the journal's
  // work left them.
  if (ClaimWorkspace(engine) != StartupStatus::Ok) return;
  if (OpenWorkspace(engine) != StartupStatus::Ok) return;
  LoadCurrentRace(engine);
}

}  // namespace stintor::fuzz
