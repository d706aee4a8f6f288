// The start's table (engine/start.h), one case per state of the folder: what
// the start says, what it returns, and what it leaves in the utility folder
// and in the sim's files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/journal.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/crc32.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/player_key.h"
#include "platform/host/process.h"
#include "platform/host/text_file.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

// A season at race 1 of one race, its sim with race.cfg and the player's car.
class StartFolder {
 public:
  // The working directory becomes the utility folder because ClaimWorkspace is given no path. The
  // bytes of race.cfg are read before a case can patch them, as they are the measure for putting
  // the file back.
  StartFolder() : ws(dir.path()) {
    ws.WriteOneRaceSeason();
    fs::current_path(ws.util);
    raceConfig = test::ReadBytes(ws.sim / "race.cfg");
  }

  std::string UtilDos() const { return test::Dos(ws.util); }
  // Lower case with a closing backslash is the form in which the engine keeps the sim's folder, so
  // the journal's paths are written the same way.
  std::string SimDos() const { return host::ToLower(test::Dos(ws.sim)) + "\\"; }
  // race.cfg's record patched as a launch leaves it; the journal's line.
  std::string PatchRaceConfig(const char* kind) const {
    // Only byte 0 of the file changes, but the journal line carries the first RaceConfigSize bytes
    // as they were before the patch, in hex. The file must be at least that long, or the range
    // taken for the record would run past its end.
    std::vector<std::uint8_t> patched = raceConfig;
    patched[0] = 0xEE;
    test::WriteBytes(ws.sim / "race.cfg", patched);
    const std::vector<std::uint8_t> record(raceConfig.begin(), raceConfig.begin() + RaceConfigSize);
    return std::string(kind) + " 0 " + test::HexText(record) + " " + SimDos() + "race.cfg\n";
  }
  bool RaceConfigPutBack() const { return test::ReadBytes(ws.sim / "race.cfg") == raceConfig; }
  void WriteJournal(const std::string& lines) const {
    // The heading is added before sealing, so callers pass just their own lines. A case that needs
    // an unsealed journal writes the file directly.
    test::WriteText(ws.util / "stintor.jnl", SealedJournalText("stintor journal 2\n" + lines));
  }

  test::TempDir dir;
  // Points the player's folder into the temporary one, so a run does not depend on the real
  // user's. It comes after dir, whose path it needs.
  test::ScopedEnv playerFolder{host::PlayerFolderVariable, (dir.path() / "player").c_str()};
  test::Workspace ws;
  std::vector<std::uint8_t> raceConfig;
  host::FolderLock holder;    // another program's lock
  bool simHoldsLock = false;  // the start runs while a sim the holder started runs
};

using Make = void (*)(StartFolder&);

struct StartCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and reach the folder
  // through their argument.
  Make make;
  StartupStatus result;
  std::vector<Message> said;
  std::vector<std::string> present = {};  // in the utility folder after the start
  std::vector<std::string> absent = {};
  // race.cfg after the start: put back, or still as the launch patched it.
  std::optional<bool> raceConfigPutBack = std::nullopt;
};

class StartTable : public ::testing::TestWithParam<StartCase> {};

// The merged table of race 1, whole as the temporary table, and its mark.
void LeaveMergedRace(StartFolder& f) {
  const std::string table =
      "   1    1 Pat Player                 180     1     1    1    20    20     1     1     1     "
      "1\n";
  test::WriteText(f.ws.util / "Stintor.tmp", table);
  // The mark carries the table's length and CRC-32, by which a start can tell a whole temporary
  // table from a cut one. Both are taken from the very text written above.
  const std::uint32_t crc = host::Crc32(host::Bytes(table));
  // Eight hex digits and the closing zero; %08x keeps leading zeros, so the width does not vary.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", crc);
  f.WriteJournal("merged 1 " + std::to_string(table.size()) + " " + hex + " stintorw\n");
}

// The journal's text with its signature line taken off: whole, but not
// signed here.
void LeaveUnsignedJournal(StartFolder& f) {
  f.WriteJournal(f.PatchRaceConfig("run"));
  std::string text = test::ReadText(f.ws.util / "stintor.jnl");
  // The search runs from the end, so the same word earlier in the text would not cut it short. If
  // there were no such line, erase would throw and the case could not pass by accident.
  text.erase(text.rfind("signed "));
  test::WriteText(f.ws.util / "stintor.jnl", text);
}

TEST_P(StartTable, DoesWhatItsStateAsks) {
  StartFolder f;
  GetParam().make(f);
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
  // Stays empty if the claim below is never reached, so a sim that did not start fails the
  // comparison instead of passing for a status.
  std::optional<StartupStatus> result;
  if (f.simHoldsLock) {
    // The holder starts a sim with the lock's mark and is gone while it runs.
    const test::PortableSim sim(STINTOR_PORTABLE_SIM, f.dir.path() / "script.txt");
    // The child has to be still running when the claim is made.
    sim.Script("sleep 1000\n");
    sim.Write(f.dir.path() / "child.exe");
    std::optional<host::FolderLock> held = host::FolderLock::Take(f.UtilDos());
    const std::intptr_t mark = held->ChildMark();
    host::RunAndWait(
        test::Dos(f.dir.path() / "child.exe"), {}, host::Launcher::Wine,
        [&] {
          // Keeps the claim to a single one, however often the wait calls back while the child
          // runs.
          if (result) return;
          // The lock must go before the claim: still held, it would be met as another program's
          // and give WorkspaceInUse instead of SimStillRunning.
          held.reset();
          result = ClaimWorkspace(engine);
        },
        mark);
  } else {
    result = ClaimWorkspace(engine);
  }
  EXPECT_EQ(result, GetParam().result);
  EXPECT_EQ(ui.ids(), GetParam().said);
  for (const std::string& name : GetParam().present) {
    EXPECT_TRUE(fs::exists(f.ws.util / name)) << name;
  }
  for (const std::string& name : GetParam().absent) {
    EXPECT_FALSE(fs::exists(f.ws.util / name)) << name;
  }
  // This asks whether the case sets an expectation, not whether it is true. A false is checked
  // too: the launch's patch must still be in race.cfg.
  if (GetParam().raceConfigPutBack) {
    EXPECT_EQ(f.RaceConfigPutBack(), *GetParam().raceConfigPutBack);
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, StartTable,
    ::testing::Values(
        StartCase{"HeldByAnotherProgram",
                  [](StartFolder& f) { f.holder = host::FolderLock::Take(f.UtilDos()); },
                  StartupStatus::Failed,
                  {Message::WorkspaceInUse}},
        StartCase{"HeldByTheSimAKilledRunLeft",
                  [](StartFolder& f) { f.simHoldsLock = true; },
                  StartupStatus::Failed,
                  {Message::SimStillRunning}},
        StartCase{"ANewSeasonLeft",
                  [](StartFolder& f) {
                    // The marker names the season folder that was being made; the start makes it
                    // and then removes the marker.
                    test::WriteText(f.ws.util / "stintor.new", "stintor new season\nseasons\\01\n");
                  },
                  StartupStatus::Ok,
                  {Message::NewSeasonFinished},
                  {"seasons/01"},
                  {"stintor.new"}},
        StartCase{"NoJournal",
                  [](StartFolder& f) {
                    // Leftover temporary files are cleared silently, even though no journal calls
                    // for any work.
                    test::WriteText(f.ws.util / "stintor.jnl.tmp", "cut");
                    test::WriteText(f.ws.util / "01stand.stn.tmp", "cut");
                  },
                  StartupStatus::Ok,
                  {},
                  {},
                  {"stintor.jnl.tmp", "01stand.stn.tmp", "stintor.jnl"}},
        StartCase{"PlacesNoLaunchPatches",
                  [](StartFolder& f) {
                    // The journal is sealed and its line has the usual form, so the path outside
                    // the sim's files is what gets it refused.
                    test::WriteText(f.dir.path() / "victim.txt", "victim's own bytes");
                    f.WriteJournal("run 0 41414141 " +
                                   host::ToLower(test::Dos(f.dir.path() / "victim.txt")) + "\n");
                  },
                  StartupStatus::Ok,
                  {Message::JournalRefused},
                  {},
                  {"stintor.jnl"}},
        StartCase{"RunOriginals",
                  [](StartFolder& f) { f.WriteJournal(f.PatchRaceConfig("run")); },
                  StartupStatus::Ok,
                  {Message::SimFilesRestored},
                  {},
                  {"stintor.jnl"},
                  true},
        StartCase{"KeptOriginals",
                  [](StartFolder& f) { f.WriteJournal(f.PatchRaceConfig("kept")); },
                  StartupStatus::Ok,
                  {},
                  {"stintor.jnl"},
                  {},
                  false},
        StartCase{"AMergedRace",
                  LeaveMergedRace,
                  StartupStatus::Ok,
                  {Message::RaceCountedAtStart},
                  {"Stintor.pts", "01stand.stn"},
                  {"Stintor.tmp", "stintor.jnl"}},
        StartCase{"ADamagedJournal",
                  [](StartFolder& f) {
                    // Here zz is not hex. The text is unsealed as well, yet it counts as damaged
                    // and not as foreign.
                    test::WriteText(f.ws.util / "stintor.jnl", "stintor journal 2\nrun 0 zz\n");
                  },
                  StartupStatus::Ok,
                  {Message::JournalDamaged},
                  {"stintor.jnl.damaged"},
                  {"stintor.jnl"}},
        StartCase{"AJournalNotSignedHere",
                  LeaveUnsignedJournal,
                  StartupStatus::Ok,
                  {Message::JournalForeign},
                  {"stintor.jnl.foreign"},
                  {"stintor.jnl"},
                  false},
        StartCase{"AJournalThatCannotBeSetAside",
                  [](StartFolder& f) {
                    // The name for setting the journal aside is already taken; the start fails and
                    // leaves both files where they are.
                    test::WriteText(f.ws.util / "stintor.jnl.damaged", "the first");
                    test::WriteText(f.ws.util / "stintor.jnl", "stintor journal 2\nrun 0 zz\n");
                  },
                  StartupStatus::Failed,
                  {Message::JournalDamaged},
                  {"stintor.jnl", "stintor.jnl.damaged"}}),
    [](const ::testing::TestParamInfo<StartCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace stintor
