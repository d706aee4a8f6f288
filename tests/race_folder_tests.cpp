/*
 * Checks how the engine installs a race's folder over the sim's car files, and the block copy that
 * the install relies on. The fixture lays out a scratch sim and utility folder, points an engine
 * at them and sets race 5; a test then writes that race's folder, or leaves it out to get the
 * failure. Outcomes are read from three places: the returned step, the bytes on disk and the
 * notices the recording UI collected. The notices are also turned into message boxes, so the
 * wording shown to the user is pinned too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/race_folder.h"
#include "platform/host/dos_path.h"
#include "test_support.h"
#include "win/win_messages.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

class RaceFolderTest : public ::testing::Test {
 protected:
  RaceFolderTest() : ws(dir.path()) {
    ws.WriteSim();
    engine.paths.utilityDir = test::Dos(ws.util);
    engine.paths.simEntryList = host::ToLower(test::Dos(ws.cars() / "stintor.lst"));
    // Must agree with the number passed to WriteRaceFolder, or the install looks for a folder that
    // no test wrote.
    engine.race.raceNumber = 5;
  }
  // Throws when fewer than i + 1 notices were recorded, so callers assert on the list of ids
  // first.
  win::BoxText Box(std::size_t i) const {
    return win::EngineMessageBox(win::StintorwWindowBuild, ui.notices.at(i));
  }
  StepOutcome Copy(const fs::path& destination, const fs::path& source) {
    return CopyFileBlocks(engine, test::Dos(destination), test::Dos(source));
  }

  // Declaration order matters: ws is built from dir's path and engine takes ui, so each must come
  // after what it uses.
  test::TempDir dir;
  test::Workspace ws;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

TEST_F(RaceFolderTest, InstallCopiesTheEntryListTellsTheUserAndReadsThePlayer) {
  ws.WriteRaceFolder(5, {"t_player.car", "car1.car", "car2.car"});
  ws.WriteCar({"t_player.car", 1, {}, "Pat Player", "P.PLAYER"});
  ASSERT_EQ(InstallRaceFolder(engine), StepOutcome::Done);

  EXPECT_EQ(test::ReadBytes(ws.cars() / "stintor.lst"),
            test::ReadBytes(ws.RaceFolder(5) / "stintor.lst"));
  // The folder is kept in lower case with its closing backslash, which is why the entry list's
  // path is a plain append.
  EXPECT_EQ(engine.paths.raceFolder, host::ToLower(test::Dos(ws.RaceFolder(5))) + "\\");
  EXPECT_EQ(engine.paths.raceEntryList, engine.paths.raceFolder + "stintor.lst");
  ASSERT_EQ(ui.ids(), std::vector<Message>{Message::RaceFolderInstalled});
  const win::BoxText box = Box(0);
  EXPECT_EQ(box.caption, "Information !");
  EXPECT_EQ(box.icon, win::BoxIcon::Information);
  EXPECT_EQ(box.text,
            "New cars were added to cars directory\n"
            "and new starting grid (LST) file was created !\n");
  EXPECT_EQ(engine.entries.playerName, "Pat Player");
}

// A missing or truncated player car does not fail the install; it empties the name. A name of 35
// letters is cut to PlayerNameRoom.
TEST_F(RaceFolderTest, PlayerNameFromTheFieldsPresentOnly) {
  ws.WriteRaceFolder(5, {"t_player.car"});
  std::vector<std::uint8_t> shortCar = test::CarFileBytes({"t_player.car", 1, {}, "Pat", "P"});
  shortCar.resize(69);  // the name's length says 3, two bytes are there
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;  // empty: no player car
    std::string expected;
  } cases[] = {
      {"missing", {}, ""},
      {"name cut short", shortCar, ""},
      {"long name", test::CarFileBytes({"t_player.car", 1, {}, std::string(35, 'n'), "P"}),
       std::string(PlayerNameRoom, 'n')},
  };
  for (const Case& c : cases) {
    fs::remove(ws.cars() / "t_player.car");
    if (!c.bytes.empty()) test::WriteBytes(ws.cars() / "t_player.car", c.bytes);
    // A leftover value, so an empty result proves the install cleared the name instead of leaving
    // it alone.
    engine.entries.playerName = "old";
    ASSERT_EQ(InstallRaceFolder(engine), StepOutcome::Done) << c.what;
    EXPECT_EQ(engine.entries.playerName, c.expected) << c.what;
  }
}

TEST_F(RaceFolderTest, MissingRaceEntryListStopsTheInstall) {
  // Taken before the install, to show that a stopped one leaves the sim's live list as it was.
  const auto before = test::ReadBytes(ws.cars() / "stintor.lst");
  EXPECT_EQ(InstallRaceFolder(engine), StepOutcome::Shown);
  EXPECT_EQ(test::ReadBytes(ws.cars() / "stintor.lst"), before);
  ASSERT_EQ(ui.ids(), std::vector<Message>{Message::InstallSourceMissing});
  EXPECT_EQ(ui.notices[0].text, engine.paths.raceEntryList);
  const win::BoxText box = Box(0);
  EXPECT_EQ(box.caption, "Error !");
  EXPECT_EQ(box.icon, win::BoxIcon::Error);
  EXPECT_EQ(box.text, "The following file was not found:\n  '" + engine.paths.raceEntryList +
                          "'\nPatching can't continue - check the directories !");
}

TEST_F(RaceFolderTest, CopiesEverySizeWhole) {
  // Covers the empty file, one byte either side of 8192, an exact multiple, and a partial last
  // block: 20000 is two blocks of 8192 and 3616 bytes.
  for (const std::size_t size : {0UL, 1UL, 8191UL, 8192UL, 8193UL, 3 * 8192UL, 20000UL}) {
    const auto bytes = test::PatternBytes(size);
    test::WriteBytes(dir.path() / "source", bytes);
    // Longer than every source in the list, so a copy that failed to shorten the old file would
    // leave a tail and the comparison would fail.
    test::WriteBytes(dir.path() / "destination", test::PatternBytes(30000, 7));
    ASSERT_EQ(Copy(dir.path() / "destination", dir.path() / "source"), StepOutcome::Done);
    EXPECT_EQ(test::ReadBytes(dir.path() / "destination"), bytes) << size;
  }
  EXPECT_TRUE(ui.notices.empty());
}

TEST_F(RaceFolderTest, WriteProtectedDestinationIsReplaced) {
  test::WriteBytes(dir.path() / "source", test::PatternBytes(100));
  test::WriteBytes(dir.path() / "destination", test::PatternBytes(10, 50));
  // Replaces the whole permission set, which takes the owner's write bit away.
  fs::permissions(dir.path() / "destination", fs::perms::owner_read);
  ASSERT_EQ(Copy(dir.path() / "destination", dir.path() / "source"), StepOutcome::Done);
  EXPECT_EQ(test::ReadBytes(dir.path() / "destination"), test::PatternBytes(100));
}

// A source that cannot be written is reported just like an absent one, and in both cases before
// the destination's ten old bytes are touched.
TEST_F(RaceFolderTest, MissingOrWriteProtectedSourceLeavesTheDestination) {
  const auto old = test::PatternBytes(10, 50);
  test::WriteBytes(dir.path() / "destination", old);
  test::WriteBytes(dir.path() / "protected", test::PatternBytes(100));
  fs::permissions(dir.path() / "protected", fs::perms::owner_read);
  // Root writes through the protection; then only the missing source counts.
  const bool protectionHolds = !std::ofstream(dir.path() / "protected", std::ios::app);
  for (const char* name : {"absent", "protected"}) {
    if (std::string(name) == "protected" && !protectionHolds) continue;
    // Notices pile up across rounds; without this the second round would find two ids where one is
    // expected.
    ui.notices.clear();
    EXPECT_EQ(Copy(dir.path() / "destination", dir.path() / name), StepOutcome::Shown) << name;
    EXPECT_EQ(test::ReadBytes(dir.path() / "destination"), old) << name;
    ASSERT_EQ(ui.ids(), std::vector<Message>{Message::InstallSourceMissing}) << name;
    EXPECT_EQ(ui.notices[0].text, test::Dos(dir.path() / name));
  }
}

}  // namespace
}  // namespace stintor
