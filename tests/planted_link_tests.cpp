// Symbolic links planted in the season and the sim folders, made on the
// disk as the system makes them (under wine by its Unix side, where a
// Windows program sees no link): a start, a journal's put-back and a launch
// change no byte of a file a link points to, on every system, and say so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/launch.h"
#include "engine/race_folder.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
using test::Windows;

constexpr const char* Own = "victim's own bytes";

class PlantedLinks : public ::testing::Test {
 protected:
  PlantedLinks() : ws(dir.path()) {
    ws.WriteSim();
    ws.WriteTrack("daytona");
    ws.WriteCalendar({{}});
    ws.WriteSettings("stinta.ini", 1, host::ToLower(ws.StartFileDos()));
    ws.WriteCar({"t_player.car", 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Pat Player", "P.PLAYER"});
    ws.WriteCar({"car2.car", 22, {21, 22, 23, 24, 25, 26, 27, 28}, "Bo Two", "B.TWO"});
    ws.WriteRaceFolder(1, {"t_player.car", "car2.car"});
    fs::create_directories(outside);
    test::WriteText(victim, Own);
    fs::current_path(ws.util);
  }

  // A link at `link` to the victim outside both folders, or to a folder
  // of it; the case is left out where the system makes none.
  void Plant(const fs::path& link, const fs::path& target) {
    if (!(fs::is_directory(target) ? test::MakeFolderLink(target, link)
                                   : test::MakeFileLink(target, link))) {
      GTEST_SKIP() << "no symbolic links here";
    }
  }
  void Plant(const fs::path& link) { Plant(link, victim); }
  bool VictimWhole() const { return fs::exists(victim) && test::ReadText(victim) == Own; }
  std::string SimDos() const { return host::ToLower(test::Dos(ws.sim)) + "\\"; }

  StartupStatus Claim() {
    run = std::make_unique<Engine>(StintorwConfig, ui);
    return ClaimWorkspace(*run, ClaimMode::PutBack);
  }

  test::TempDir dir;
  test::Workspace ws;
  fs::path outside = dir.path() / "outside";
  fs::path victim = outside / "victim";
  test::RecordingUi ui;
  std::unique_ptr<Engine> run;
};

// The temporary files a start takes away: a link under such a name goes
// (POSIX) or stays (Windows, which cannot take a link away under wine), and
// its file stays.
TEST_F(PlantedLinks, ATemporaryFilesNameLeavesItsFileAtTheStart) {
  for (const char* name : {"season.html.tmp", "Stintor.tmp", "stintor.jnl.tmp"}) {
    Plant(ws.util / name);
    EXPECT_EQ(Claim(), StartupStatus::Ok) << name;
    EXPECT_TRUE(VictimWhole()) << name;
    EXPECT_TRUE(ui.ids().empty()) << name;
    test::RemoveName(ws.util / name);
    run.reset();
  }
}

// A journal that is a link is not this workspace's own file: the start
// keeps what it points to where it is and says the journal is damaged.
TEST_F(PlantedLinks, AJournalThatIsALinkIsDamagedAndItsFileStays) {
  test::WriteText(victim, SealedJournalText("stintor journal 2\n"));
  const std::string journal = test::ReadText(victim);
  Plant(ws.util / "stintor.jnl");
  // Windows cannot set a link aside: the start stops there.
  EXPECT_EQ(Claim(), Windows ? StartupStatus::Failed : StartupStatus::Ok);
  EXPECT_EQ(ui.ids(), std::vector{Message::JournalDamaged});
  EXPECT_EQ(test::ReadText(victim), journal);
  EXPECT_FALSE(fs::exists(outside / "stintor.jnl.damaged"));
  EXPECT_EQ(fs::exists(ws.util / "stintor.jnl.damaged"), !Windows);
}

struct PutBackCase {
  const char* name;
  const char* planted;  // the link, below the sim folder (generic paths here)
  const char* target;   // what it points to, below the folder outside
  const char* victim;   // the file there that the entry would reach
  const char* entry;    // the journal's file, below the sim folder
  int offset;           // where a launch patches that file,
  int length;           // and how many bytes
  Message said;         // how the start names the entry it refused
};

class LinkedPutBack : public PlantedLinks, public ::testing::WithParamInterface<PutBackCase> {};

// A journal entry for a place that a link leads out of the sim folder
// writes nothing there; the start never calls it put back, and names it.
TEST_P(LinkedPutBack, WritesNothingOutside) {
  const PutBackCase& c = GetParam();
  victim = outside / c.victim;
  fs::create_directories(victim.parent_path());
  test::WriteText(victim, Own);
  const fs::path planted = ws.sim / c.planted;
  fs::remove_all(planted);
  Plant(planted, outside / c.target);
  const std::string entry = SimDos() + c.entry;
  test::WriteText(ws.util / "stintor.jnl",
                  SealedJournalText("stintor journal 2\nrun " + std::to_string(c.offset) + " " +
                                    std::string(2 * c.length, '4') + " " + entry + "\n"));

  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_TRUE(VictimWhole());
  for (const Notice& notice : ui.notices) {
    EXPECT_NE(notice.id, Message::SimFilesRestored) << notice.text;
  }
  ASSERT_EQ(ui.ids(), std::vector{c.said});
  EXPECT_EQ(ui.notices[0].text, entry);
}

constexpr const char* Save = "tracks\\daytona\\racesave.bin";

INSTANTIATE_TEST_SUITE_P(
    Journal, LinkedPutBack,
    ::testing::Values(PutBackCase{"RaceConfig", "race.cfg", "race.cfg", "race.cfg", "race.cfg", 0,
                                  94, Message::JournalLinkedOut},
                      PutBackCase{"CarFile", "cars/t_player.car", "t_player.car", "t_player.car",
                                  "cars\\t_player.car", 31, 32, Message::JournalLinkedOut},
                      PutBackCase{"SavedGame", "tracks/daytona/racesave.bin", "racesave.bin",
                                  "racesave.bin", Save, 314, 2, Message::JournalLinkedOut},
                      PutBackCase{"LinkedTrackFolder", "tracks/daytona", "", "racesave.bin", Save,
                                  314, 2, Message::JournalRefused},
                      PutBackCase{"LinkedTracksFolder", "tracks", "", "daytona/racesave.bin", Save,
                                  314, 2, Message::JournalRefused}),
    [](const auto& param) { return std::string(param.param.name); });

// A weekend whose race.cfg and car file are links out of the sim folder
// stops each launch at the missing cars (the front end's box) before
// anything is patched.
TEST_F(PlantedLinks, AWeekendOverLinkedSimFilesFindsTheCarsMissing) {
  ASSERT_EQ(Claim(), StartupStatus::Ok);
  ASSERT_EQ(OpenWorkspace(*run), StartupStatus::Ok);
  ASSERT_EQ(LoadCurrentRace(*run), StartupStatus::Ok);
  ASSERT_EQ(InstallRaceFolder(*run), StepOutcome::Done);
  fs::rename(ws.sim / "race.cfg", outside / "race.cfg");
  fs::rename(ws.cars() / "car2.car", outside / "car2.car");
  const auto cfg = test::ReadBytes(outside / "race.cfg");
  const auto car = test::ReadBytes(outside / "car2.car");
  if (!test::MakeFileLink(outside / "race.cfg", ws.sim / "race.cfg") ||
      !test::MakeFileLink(outside / "car2.car", ws.cars() / "car2.car")) {
    GTEST_SKIP() << "no symbolic links here";
  }
  ui.notices.clear();
  EXPECT_EQ(LaunchQualifying(*run), LaunchOutcome::CarsMissing);
  EXPECT_EQ(LaunchRace(*run), LaunchOutcome::CarsMissing);
  EXPECT_EQ(run->entries.missingCars, "CAR2.CAR");
  EXPECT_TRUE(ui.ids().empty());
  EXPECT_EQ(test::ReadBytes(outside / "race.cfg"), cfg);
  EXPECT_EQ(test::ReadBytes(outside / "car2.car"), car);
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

// A folder above the season and the sim may be a link (wine makes the
// player's Documents one): only links below them are refused.
TEST(LinkedFolderAbove, TheSeasonIsPlayedAsAnyOther) {
  test::TempDir dir;
  test::Workspace real(dir.path() / "real");
  real.WriteSim();
  real.WriteTrack("daytona");
  real.WriteCalendar({{}});
  real.WriteCar({"t_player.car", 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Pat Player", "P.PLAYER"});
  real.WriteRaceFolder(1, {"t_player.car"});
  if (!test::MakeFolderLink(dir.path() / "real", dir.path() / "documents"))
    GTEST_SKIP() << "no symbolic links here";
  test::Workspace ws(dir.path() / "documents");
  ws.WriteSettings("stinta.ini", 1, host::ToLower(ws.StartFileDos()));
  fs::current_path(ws.util);
  test::RecordingUi ui;
  Engine engine(StintorwConfig, ui);
  ASSERT_EQ(ClaimWorkspace(engine, ClaimMode::PutBack), StartupStatus::Ok);
  ASSERT_EQ(OpenWorkspace(engine), StartupStatus::Ok);
  ASSERT_EQ(LoadCurrentRace(engine), StartupStatus::Ok);
  EXPECT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
  EXPECT_EQ(FindMissingCars(engine), CarFiles::Present);
  EXPECT_EQ(host::WhyNotPatchable(test::Dos(ws.sim / "race.cfg")), host::PatchRefusal::None);
  EXPECT_EQ(ui.ids(), std::vector{Message::RaceFolderInstalled});
}

}  // namespace
}  // namespace stintor
