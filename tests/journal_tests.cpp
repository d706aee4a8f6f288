// The journal and the start's claim read what is on disk as outside input:
// a journal someone wrote by hand, a damaged one, a FIFO where a file should
// be, a mark that is not this workspace's, a settings file the race-number
// patch would refuse. None of them may change a byte outside the sim's own
// patched places, count a race twice or make a start wait.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/launch.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/dos_path.h"
#include "platform/host/player_key.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
using test::HexText;

class JournalTest : public ::testing::Test {
 public:
  JournalTest() : ws(dir.path()) {
    ws.WriteOneRaceSeason();
    fs::current_path(ws.util);
    raceConfig = test::ReadBytes(ws.sim / "race.cfg");
    test::WriteText(dir.path() / "victim.txt", "victim's own bytes");
  }

  std::string SimDos() const { return host::ToLower(test::Dos(ws.sim)) + "\\"; }
  // The sim folder as a message names it.
  std::string SimShown() const { return host::ToLower(test::Dos(ws.sim)); }
  std::string VictimDos() const { return host::ToLower(test::Dos(dir.path() / "victim.txt")); }
  std::string Victim() const { return test::ReadText(dir.path() / "victim.txt"); }

  // race.cfg as a launch leaves it while the sim runs: its record patched,
  // the original record in a journal entry.
  std::string PatchRaceConfig() {
    std::vector<std::uint8_t> patched = raceConfig;
    patched[0] = 0xEE;
    patched[1] = 0xDD;
    test::WriteBytes(ws.sim / "race.cfg", patched);
    const std::vector<std::uint8_t> record(raceConfig.begin(), raceConfig.begin() + RaceConfigSize);
    return "run 0 " + HexText(record) + " " + SimDos() + "race.cfg\n";
  }
  // The player's car with its performance values patched; the entry that
  // keeps its own.
  std::string PatchPlayerCar() {
    const fs::path car = ws.cars() / "t_player.car";
    std::vector<std::uint8_t> bytes = test::ReadBytes(car);
    playerCar = bytes;
    const std::vector<std::uint8_t> own(bytes.begin() + PerformanceOffset,
                                        bytes.begin() + PerformanceOffset + 32);
    std::fill_n(bytes.begin() + PerformanceOffset, 32, 0x77);
    test::WriteBytes(car, bytes);
    return "run 31 " + HexText(own) + " " + SimDos() + "cars\\t_player.car\n";
  }
  bool PlayerCarPutBack() const { return test::ReadBytes(ws.cars() / "t_player.car") == playerCar; }
  bool RaceConfigPutBack() const { return test::ReadBytes(ws.sim / "race.cfg") == raceConfig; }

  void WriteJournal(const std::string& lines) {
    test::WriteText(ws.util / "stintor.jnl", SealedJournalText("stintor journal 2\n" + lines));
  }

  // A start of a program on the workspace, as far as its claim.
  StartupStatus Claim(ClaimMode mode = ClaimMode::PutBack) {
    run = std::make_unique<Engine>(StintorwConfig, ui);
    return ClaimWorkspace(*run, mode);
  }

  test::TempDir dir;
  // The key of this test's player, made at first need.
  test::ScopedEnv playerFolder{host::PlayerFolderVariable, (dir.path() / "player").c_str()};
  test::Workspace ws;
  test::RecordingUi ui;
  std::unique_ptr<Engine> run;
  std::vector<std::uint8_t> raceConfig;
  std::vector<std::uint8_t> playerCar;
};

struct ForeignCase {
  const char* name;
  std::string (*path)(const JournalTest&);
  // The offset and bytes of the entry.
  const char* place = "0 41414141";
};

class ForeignPlaces : public JournalTest, public ::testing::WithParamInterface<ForeignCase> {};

// Only race.cfg, a car file and a saved game in a track folder of the
// settings file's sim are put back; every other place is named and left.
TEST_P(ForeignPlaces, AreNamedAndLeftAlone) {
  fs::create_directory(dir.path() / "elsewhere");
  test::WriteText(dir.path() / "elsewhere" / "racesave.bin", "victim's own bytes");
  fs::create_directory_symlink(dir.path() / "elsewhere", ws.tracks() / "linked");
  const std::string foreign = GetParam().path(*this);
  WriteJournal(PatchRaceConfig() + "run " + GetParam().place + " " + foreign + "\n");

  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_EQ(Victim(), "victim's own bytes");
  EXPECT_EQ(test::ReadText(dir.path() / "elsewhere" / "racesave.bin"), "victim's own bytes");
  EXPECT_TRUE(RaceConfigPutBack());
  ASSERT_EQ(ui.ids(), (std::vector{Message::JournalRefused, Message::SimFilesRestored}));
  EXPECT_EQ(ui.notices[0].text, foreign);
  EXPECT_EQ(ui.notices[1].text, "race.cfg");
  EXPECT_EQ(ui.notices[1].folder, SimShown());
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

std::string RaceConfigDos(const JournalTest& fixture) { return fixture.SimDos() + "race.cfg"; }
std::string CarDos(const JournalTest& fixture) { return fixture.SimDos() + "cars\\t_player.car"; }
std::string SaveDos(const JournalTest& fixture) {
  return fixture.SimDos() + "tracks\\daytona\\racesave.bin";
}
// One slot more than a field holds cars.
const std::string ManySlots = "314 " + std::string(2 * (4 * MaxEntries + 2), 'a');
std::string OtherSaveDos(const JournalTest& fixture) {
  return fixture.SimDos() + "tracks\\daytona\\racesave.biw";
}

INSTANTIATE_TEST_SUITE_P(
    Journal, ForeignPlaces,
    ::testing::Values(
        ForeignCase{"OutsideFile", [](const JournalTest& fixture) { return fixture.VictimDos(); }},
        ForeignCase{"UpFromTheSim",
                    [](const JournalTest& fixture) { return fixture.SimDos() + "..\\victim.txt"; }},
        ForeignCase{"UpFromTheCars",
                    [](const JournalTest& fixture) {
                      return fixture.SimDos() + "cars\\..\\..\\victim.txt";
                    }},
        ForeignCase{"Relative", [](const JournalTest&) { return std::string("..\\victim.txt"); }},
        ForeignCase{"OtherFileOfTheSim",
                    [](const JournalTest& fixture) { return fixture.SimDos() + "nascar.exe"; }},
        ForeignCase{"OtherFileOfATrack",
                    [](const JournalTest& fixture) {
                      return fixture.SimDos() + "tracks\\daytona\\daytona.dat";
                    }},
        ForeignCase{"TrackFolderLinkedOut",
                    [](const JournalTest& fixture) {
                      return fixture.SimDos() + "tracks\\linked\\racesave.bin";
                    }},
        // Places of the sim's own files that no launch patches: only the
        // record, the performance values and the grid's slots are put back.
        ForeignCase{"RaceConfigPartOfTheRecord", RaceConfigDos, "0 4142"},
        ForeignCase{"RaceConfigPastTheRecord", RaceConfigDos, "94 41424344"},
        ForeignCase{"CarBeforeThePerformance", CarDos, "24 0102030405060708"},
        ForeignCase{"CarAtTheLastOffset", CarDos,
                    "2147483647 0102030401020304010203040102030401020304010203040102030401020304"},
        ForeignCase{"SaveBeforeTheSlots", SaveDos, "0 0a0b"},
        ForeignCase{"SaveSlotsCutInTheMiddle", SaveDos, "314 0a0b0c0d"},
        ForeignCase{"SaveMoreSlotsThanCars", SaveDos, ManySlots.c_str()},
        ForeignCase{"SaveSlotsOfTheOtherBuild", OtherSaveDos, "314 0a0b"}),
    [](const auto& param) { return std::string(param.param.name); });

// A journal that this player's programs signed is put back, and the start
// names the sim folder it wrote in.
TEST_F(JournalTest, ASignedJournalIsPutBackInItsSimFolder) {
  WriteJournal(PatchRaceConfig() + PatchPlayerCar());
  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_TRUE(RaceConfigPutBack());
  EXPECT_TRUE(PlayerCarPutBack());
  ASSERT_EQ(ui.ids(), std::vector{Message::SimFilesRestored});
  EXPECT_EQ(ui.notices[0].text, "race.cfg, t_player.car");
  EXPECT_EQ(ui.notices[0].folder, SimShown());
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl.foreign"));
}

std::string Unsigned(const std::string& journal) {
  return journal.substr(0, journal.rfind("signed "));
}
std::string SignatureLine(const std::string& journal) {
  return journal.substr(journal.rfind("signed "));
}

struct TrustCase {
  const char* name;
  // The journal the start finds, made from the lines of one that this
  // player's programs would have signed.
  std::string (*journal)(const JournalTest&, const std::string& body);
};

class FromElsewhere : public JournalTest, public ::testing::WithParamInterface<TrustCase> {};

// A journal without this player's signature comes from elsewhere: nothing
// is put back, it is kept under its own name, and the start names the files
// and the sim folder it points at.
TEST_P(FromElsewhere, PutsNothingBackAndNamesTheSimFolder) {
  const std::string body = "stintor journal 2\n" + PatchRaceConfig() + PatchPlayerCar();
  const std::string journal = GetParam().journal(*this, body);
  test::WriteText(ws.util / "stintor.jnl", journal);
  const std::vector<std::uint8_t> patchedConfig = test::ReadBytes(ws.sim / "race.cfg");
  const std::vector<std::uint8_t> patchedCar = test::ReadBytes(ws.cars() / "t_player.car");

  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_EQ(test::ReadBytes(ws.sim / "race.cfg"), patchedConfig);
  EXPECT_EQ(test::ReadBytes(ws.cars() / "t_player.car"), patchedCar);
  ASSERT_EQ(ui.ids(), std::vector{Message::JournalForeign});
  EXPECT_EQ(ui.notices[0].text, "stintor.jnl.foreign");
  EXPECT_EQ(ui.notices[0].detail, "race.cfg, t_player.car");
  EXPECT_EQ(ui.notices[0].folder, SimShown());
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
  EXPECT_EQ(test::ReadText(ws.util / "stintor.jnl.foreign"), journal);
  // What it names was never this player's to put back: the launches go on.
  EXPECT_EQ(LaunchAllowed(*run), StepOutcome::Done);
}

INSTANTIATE_TEST_SUITE_P(
    Journal, FromElsewhere,
    ::testing::Values(TrustCase{"Unsigned",
                                [](const JournalTest&, const std::string& body) {
                                  return Unsigned(SealedJournalText(body));
                                }},
                      TrustCase{"AnotherPlayersKey",
                                [](const JournalTest& fixture, const std::string& body) {
                                  const test::ScopedEnv other(
                                      host::PlayerFolderVariable,
                                      (fixture.dir.path() / "other").c_str());
                                  return SealedJournalText(body);
                                }},
                      TrustCase{"ByteChangedAndCheckedAgain",
                                [](const JournalTest&, const std::string& body) {
                                  std::string changed = body;
                                  changed[changed.find("run 0 ") + 6] ^= 1;
                                  return Unsigned(SealedJournalText(changed)) +
                                         SignatureLine(SealedJournalText(body));
                                }},
                      TrustCase{"SignatureOfAnotherJournal",
                                [](const JournalTest&, const std::string& body) {
                                  const std::string other = body.substr(0, body.find("run 31 "));
                                  return Unsigned(SealedJournalText(body)) +
                                         SignatureLine(SealedJournalText(other));
                                }},
                      TrustCase{"KeyGoneSince",
                                [](const JournalTest& fixture, const std::string& body) {
                                  std::string journal = SealedJournalText(body);
                                  fs::remove(fixture.dir.path() / "player" / "journal.key");
                                  return journal;
                                }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(JournalTest, ASecondJournalFromElsewhereStopsTheStart) {
  test::WriteText(ws.util / "stintor.jnl.foreign", "the first one\n");
  const std::string journal =
      Unsigned(SealedJournalText("stintor journal 2\n" + PatchRaceConfig()));
  test::WriteText(ws.util / "stintor.jnl", journal);
  EXPECT_EQ(Claim(), StartupStatus::Failed);
  ASSERT_EQ(ui.ids(), std::vector{Message::JournalForeign});
  EXPECT_EQ(ui.notices[0].text, "stintor.jnl");
  EXPECT_EQ(test::ReadText(ws.util / "stintor.jnl"), journal);
  EXPECT_EQ(test::ReadText(ws.util / "stintor.jnl.foreign"), "the first one\n");
  EXPECT_FALSE(RaceConfigPutBack());
}

struct RefusalCase {
  const char* name;
  // Writes the journal's entry and plants the file it names; returns the
  // outside file that must keep its bytes.
  fs::path (*plant)(JournalTest&);
  Message said;
  std::string (*named)(const JournalTest&);
};

class NotPutBack : public JournalTest, public ::testing::WithParamInterface<RefusalCase> {};

// A place a launch patches whose file can no longer be patched in place is
// not put back, and the start says which file and why.
TEST_P(NotPutBack, IsNamedWithWhy) {
  const fs::path outside = GetParam().plant(*this);
  const std::vector<std::uint8_t> kept = test::ReadBytes(outside);
  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_EQ(test::ReadBytes(outside), kept);
  ASSERT_EQ(ui.ids(), std::vector{GetParam().said});
  EXPECT_EQ(ui.notices[0].text, GetParam().named(*this));
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

INSTANTIATE_TEST_SUITE_P(
    Journal, NotPutBack,
    ::testing::Values(RefusalCase{"CarWithASecondHardLink",
                                  [](JournalTest& fixture) {
                                    fixture.WriteJournal(fixture.PatchPlayerCar());
                                    fs::create_hard_link(fixture.ws.cars() / "t_player.car",
                                                         fixture.dir.path() / "o.car");
                                    return fixture.dir.path() / "o.car";
                                  },
                                  Message::JournalHardLinked, CarDos},
                      RefusalCase{"RaceConfigLinkedOut",
                                  [](JournalTest& fixture) {
                                    fixture.WriteJournal(fixture.PatchRaceConfig());
                                    fs::rename(fixture.ws.sim / "race.cfg",
                                               fixture.dir.path() / "o.cfg");
                                    fs::create_symlink(fixture.dir.path() / "o.cfg",
                                                       fixture.ws.sim / "race.cfg");
                                    return fixture.dir.path() / "o.cfg";
                                  },
                                  Message::JournalLinkedOut, RaceConfigDos},
                      RefusalCase{"SaveLinkedOut",
                                  [](JournalTest& fixture) {
                                    const fs::path save =
                                        fixture.ws.tracks() / "daytona" / "racesave.bin";
                                    test::WriteBytes(fixture.dir.path() / "o.bin",
                                                     std::vector<std::uint8_t>(400, 5));
                                    fs::remove(save);
                                    fs::create_symlink(fixture.dir.path() / "o.bin", save);
                                    fixture.WriteJournal("run 314 0a0b " + SaveDos(fixture) + "\n");
                                    return fixture.dir.path() / "o.bin";
                                  },
                                  Message::JournalLinkedOut, SaveDos},
                      RefusalCase{"CarShorterThanThePlace",
                                  [](JournalTest& fixture) {
                                    fixture.WriteJournal(fixture.PatchPlayerCar());
                                    fs::resize_file(fixture.ws.cars() / "t_player.car", 40);
                                    return fixture.ws.cars() / "t_player.car";
                                  },
                                  Message::JournalNotPutBack, CarDos}),
    [](const auto& param) { return std::string(param.param.name); });

struct DamageCase {
  const char* name;
  std::string (*damage)(const std::string& journal);
  const char* named;  // what the message can still name of it
};

class Damaged : public JournalTest, public ::testing::WithParamInterface<DamageCase> {};

// Nothing is put back from a journal that is not whole: it is set aside for
// the player, and no launch starts (it would begin a new journal) until the
// player has removed it.
TEST_P(Damaged, PutsNothingBackAndStopsTheLaunches) {
  const std::string whole =
      SealedJournalText("stintor journal 2\n" + PatchRaceConfig() + "run 24 0102030405060708 " +
                        SimDos() + "cars\\t_player.car\n");
  const std::string damaged = GetParam().damage(whole);
  test::WriteText(ws.util / "stintor.jnl", damaged);
  const std::vector<std::uint8_t> patched = test::ReadBytes(ws.sim / "race.cfg");

  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_EQ(test::ReadBytes(ws.sim / "race.cfg"), patched);
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
  EXPECT_EQ(test::ReadText(ws.util / "stintor.jnl.damaged"), damaged);
  ASSERT_EQ(ui.ids(), std::vector{Message::JournalDamaged});
  EXPECT_EQ(ui.notices[0].text, "stintor.jnl.damaged");
  EXPECT_EQ(ui.notices[0].detail, GetParam().named);

  ui.notices.clear();
  ASSERT_EQ(OpenWorkspace(*run), StartupStatus::Ok);
  ASSERT_EQ(LoadCurrentRace(*run), StartupStatus::Ok);
  EXPECT_EQ(LaunchQualifying(*run), LaunchOutcome::Failed);
  EXPECT_EQ(ui.ids(), std::vector{Message::JournalDamaged});
  EXPECT_EQ(test::ReadBytes(ws.sim / "race.cfg"), patched) << "nothing was patched";
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
  fs::remove(ws.util / "stintor.jnl.damaged");
  EXPECT_EQ(LaunchAllowed(*run), StepOutcome::Done);
}

constexpr const char* Both = "race.cfg, t_player.car";

std::string Reheaded(const std::string& journal) {
  std::string text = journal.substr(0, journal.rfind("check "));
  text.replace(text.find("journal"), 7, "journel");
  return SealedJournalText(text);
}

std::string HexSwapped(const std::string& journal) {
  std::string text = journal;
  const std::size_t hex = text.find(" 0102") + 1;
  std::swap(text[hex + 1], text[hex + 3]);
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Journal, Damaged,
    ::testing::Values(
        DamageCase{"HeadingLetterChanged",
                   [](const std::string& j) {
                     std::string text = j;
                     text[3] = 'X';
                     return text;
                   },
                   Both},
        DamageCase{"OtherHeadingResealed", Reheaded, Both},
        DamageCase{"CutInHalf",
                   [](const std::string& j) { return j.substr(0, j.find("t_player.car")); },
                   "race.cfg"},
        DamageCase{"CutAtALineEnd",
                   [](const std::string& j) { return j.substr(0, j.rfind("check ")); }, Both},
        DamageCase{"HexDigitsSwapped", HexSwapped, Both},
        DamageCase{"OffsetPastEveryFile",
                   [](const std::string& j) {
                     std::string text = j.substr(0, j.rfind("check "));
                     text.replace(text.find("run 24"), 6, "run 9223372036854775800");
                     return SealedJournalText(text);
                   },
                   Both},
        DamageCase{"OldVersion",
                   [](const std::string& j) {
                     std::string text = j.substr(0, j.rfind("check "));
                     text.replace(text.find("journal 2"), 9, "journal 1");
                     return text;
                   },
                   Both},
        DamageCase{"Empty", [](const std::string&) { return std::string(); }, ""},
        DamageCase{"PastTheSizeLimit",
                   [](const std::string& j) { return j + std::string(1 << 21, '#'); }, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(JournalTest, ASecondDamagedJournalIsLeftWhereItIsAndTheStartRefused) {
  test::WriteText(ws.util / "stintor.jnl.damaged", "the first one\n");
  test::WriteText(ws.util / "stintor.jnl", "not a journal\n");
  EXPECT_EQ(Claim(), StartupStatus::Failed);
  ASSERT_EQ(ui.ids(), std::vector{Message::JournalDamaged});
  EXPECT_EQ(ui.notices[0].text, "stintor.jnl");
  EXPECT_EQ(test::ReadText(ws.util / "stintor.jnl"), "not a journal\n");
  EXPECT_EQ(test::ReadText(ws.util / "stintor.jnl.damaged"), "the first one\n");
}

// A look that writes nothing (stintor_report --check) only says that a
// start is awaited.
TEST_F(JournalTest, ALookWritesNothing) {
  const std::string journal = SealedJournalText("stintor journal 2\n" + PatchRaceConfig() +
                                                "run 0 41414141 " + VictimDos() + "\n");
  test::WriteText(ws.util / "stintor.jnl", journal);
  test::WriteText(ws.util / "01stand.stn.tmp", "left");
  const std::vector<std::uint8_t> patched = test::ReadBytes(ws.sim / "race.cfg");
  ASSERT_EQ(Claim(ClaimMode::LookOnly), StartupStatus::Ok);
  EXPECT_EQ(ui.ids(), std::vector{Message::JournalWaiting});
  EXPECT_EQ(test::ReadText(ws.util / "stintor.jnl"), journal);
  EXPECT_EQ(test::ReadBytes(ws.sim / "race.cfg"), patched);
  EXPECT_EQ(Victim(), "victim's own bytes");
  EXPECT_TRUE(fs::exists(ws.util / "01stand.stn.tmp"));
}

struct MarkCase {
  const char* name;
  const char* mark;       // the journal's merged line
  const char* tempTable;  // planted, or nullptr
};

class ForeignMarks : public JournalTest, public ::testing::WithParamInterface<MarkCase> {};

// A mark counts only for the table its merge wrote and a race number at its
// race: anything else moves nothing and claims nothing.
TEST_P(ForeignMarks, MoveNothing) {
  test::WriteText(ws.util / "Stintor.pts", "the season so far\n");
  if (GetParam().tempTable != nullptr)
    test::WriteText(ws.util / "Stintor.tmp", GetParam().tempTable);
  WriteJournal(GetParam().mark);
  const std::vector<std::uint8_t> settings = test::ReadBytes(ws.util / "stinta.ini");
  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_TRUE(ui.notices.empty());
  EXPECT_EQ(test::ReadBytes(ws.util / "stinta.ini"), settings);
  EXPECT_EQ(test::ReadText(ws.util / "Stintor.pts"), "the season so far\n");
  EXPECT_FALSE(fs::exists(ws.util / "Stintor.tmp")) << "a temporary table of no merge goes";
  EXPECT_FALSE(fs::exists(ws.util / "01stand.stn"));
}

INSTANTIATE_TEST_SUITE_P(
    Journal, ForeignMarks,
    ::testing::Values(MarkCase{"RaceFarAhead", "merged 200 9 00000000 stintorw\n", nullptr},
                      MarkCase{"PlantedTempTable", "merged 1 8 00000000 stintorw\n", "planted\n"},
                      MarkCase{"RaceZeroPlanted", "merged 0 8 00000000 stintorw\n", "planted\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// A start removes what a killed write of the programs left, and nothing
// that only looks like it.
TEST_F(JournalTest, TheProgramsOwnTemporaryFilesGoAtTheStart) {
  const std::vector<std::string> own{"01stand.stn.tmp",     "03race.stn.tmp",  "12qual_r.stn.tmp",
                                     "season.html.tmp",     "stintor.jnl.tmp", "missing.txt.tmp",
                                     "Stintor.pts.bak.tmp", "Stintor.tmp",     "season.rpl.tmp"};
  const std::vector<std::string> others{"notes.tmp", "1stand.stn.tmp", "01stand.stn",
                                        "season.html.tmp.old", "256race.stn.tmp"};
  for (const std::string& name : own) test::WriteText(ws.util / name, "left");
  for (const std::string& name : others) test::WriteText(ws.util / name, "kept");
  ASSERT_EQ(Claim(), StartupStatus::Ok);
  for (const std::string& name : own) EXPECT_FALSE(fs::exists(ws.util / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(ws.util / name)) << name;
}

// Opening a FIFO for reading waits for a writer that never comes.
TEST_F(JournalTest, AFifoIsNeverWaitedOn) {
  ASSERT_EQ(::mkfifo((ws.util / "stintor.jnl").c_str(), 0600), 0);
  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_EQ(ui.ids(), std::vector{Message::JournalDamaged});
  fs::remove(ws.util / "stintor.jnl.damaged");

  // A journal naming a FIFO where a car file should be.
  fs::remove(ws.cars() / "car9.car");
  ASSERT_EQ(::mkfifo((ws.cars() / "car9.car").c_str(), 0600), 0);
  WriteJournal("run 31 " + std::string(64, '1') + " " + SimDos() + "cars\\car9.car\n");
  run = {};
  ui.notices.clear();
  ASSERT_EQ(Claim(), StartupStatus::Ok);
  EXPECT_TRUE(ui.notices.empty());

  fs::remove(ws.util / "stintor.cal");
  ASSERT_EQ(::mkfifo((ws.util / "stintor.cal").c_str(), 0600), 0);
  ASSERT_EQ(OpenWorkspace(*run), StartupStatus::Ok);
  EXPECT_EQ(LoadCurrentRace(*run), StartupStatus::Failed);
  EXPECT_EQ(ui.ids(), std::vector{Message::CalendarMissing});
}

struct SettingsLinkCase {
  const char* name;
  void (*plant)(const fs::path& settings, const fs::path& outside);
};

class SettingsLinks : public JournalTest, public ::testing::WithParamInterface<SettingsLinkCase> {};

// The start opens the settings file as the race-number patch will: one that
// patch would refuse would leave a merged race to be merged again.
TEST_P(SettingsLinks, AreRefusedAtTheStart) {
  const fs::path settings = ws.util / "stinta.ini";
  GetParam().plant(settings, dir.path() / "outside.ini");
  const std::vector<std::uint8_t> bytes = test::ReadBytes(settings);
  Engine engine{StintorwConfig, ui};
  EXPECT_EQ(OpenWorkspace(engine), StartupStatus::Failed);
  ASSERT_EQ(ui.ids(), std::vector{Message::SettingsUnopenable});
  EXPECT_EQ(ui.notices[0].detail, "it is a link out of the folder or has a second hard link");
  EXPECT_EQ(test::ReadBytes(settings), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Journal, SettingsLinks,
    ::testing::Values(SettingsLinkCase{"SecondHardLink",
                                       [](const fs::path& settings, const fs::path& outside) {
                                         fs::create_hard_link(settings, outside);
                                       }},
                      SettingsLinkCase{"LinkOutOfTheFolder",
                                       [](const fs::path& settings, const fs::path& outside) {
                                         fs::rename(settings, outside);
                                         fs::create_symlink(outside, settings);
                                       }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace stintor
