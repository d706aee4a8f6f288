// The next season through the engine's own calls: which folders are past
// seasons, the number the next one takes, what a start makes of each mark a
// run may leave. stintor_report --new-season's files, refusals and faults
// are held by report_tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/new_season.h"
#include "engine/settings.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

// A season of three races played to its end: both programs' settings
// files, race 1's result, the table and the page.
class NewSeason : public ::testing::Test {
 protected:
  NewSeason() : ws(dir.path()) {
    ws.WriteCalendar({{}, {}, {}});
    fs::create_directories(ws.sim);
    ws.WriteSettings("stinta.ini", 4, ws.StartFileDos());
    ws.WriteSettings("stintor.ini", 2, ws.StartFileDos());
    for (const char* file : {"01race.stn", "Stintor.pts", "season.html"}) {
      test::WriteText(ws.util / file, std::string("the season's ") + file);
    }
    engine.paths.utilityDir = test::Dos(ws.util);
  }

  std::vector<int> PastNumbers() const {
    std::vector<int> numbers;
    for (const PastSeason& past : PastSeasons(engine)) numbers.push_back(past.number);
    return numbers;
  }

  test::TempDir dir;
  test::Workspace ws;
  test::RecordingUi ui;
  Engine engine{StintorReportConfig, ui};
};

// A past season's folder is named by its number as a race number is
// spelt, from 01 to 9999; they are listed by number, not by name.
TEST_F(NewSeason, PastSeasonsAreTheFoldersNamedByTheirNumber) {
  EXPECT_TRUE(PastSeasons(engine).empty()) << "no seasons folder";
  for (const char* name : {"100", "01", "9999", "99", "1", "001", "0", "00", "10000", "notes"}) {
    fs::create_directories(ws.util / "seasons" / name);
  }
  test::WriteText(ws.util / "seasons" / "03", "a file");
  EXPECT_EQ(PastNumbers(), (std::vector<int>{1, 99, 100, 9999}));
  const std::vector<PastSeason> past = PastSeasons(engine);
  EXPECT_EQ(past[2].name, "seasons\\100");
  EXPECT_EQ(past[2].folder, test::Dos(ws.util) + "\\seasons\\100");
}

// The season kept takes the number after the highest name there, a file's
// too; the result names the furthest race of the settings files and the
// files kept, and both settings files start again at race 1.
TEST_F(NewSeason, TheSeasonKeptTakesTheNumberAfterTheHighest) {
  fs::create_directories(ws.util / "seasons" / "02");
  test::WriteText(ws.util / "seasons" / "07", "the player's");
  const NewSeasonResult result = StartNewSeason(engine, false);
  ASSERT_EQ(result.outcome, NewSeasonOutcome::Started) << result.file;
  EXPECT_EQ(result.archive, "seasons\\08");
  EXPECT_EQ(result.raceNumber, 4);
  EXPECT_EQ(result.raceCount, 3);
  EXPECT_EQ(result.kept, (std::vector<std::string>{"01race.stn", "Stintor.pts", "season.html"}));
  for (const std::string& file : result.kept) {
    EXPECT_TRUE(fs::exists(ws.util / "seasons" / "08" / file)) << file;
    EXPECT_FALSE(fs::exists(ws.util / file)) << file;
  }
  for (const char* settings : {"stinta.ini", "stintor.ini"}) {
    EXPECT_EQ(test::ReadBytes(ws.util / settings).at(0), 1 + RaceNumberOffset) << settings;
  }
  EXPECT_EQ(test::ReadText(ws.util / "seasons" / "07"), "the player's");
  EXPECT_EQ(PastNumbers(), (std::vector<int>{2, 8}));
  EXPECT_FALSE(NewSeasonWaits(engine));
  EXPECT_TRUE(ui.notices.empty());
}

// A start finishes the steps that a mark names; a mark that does not name
// a past season's folder as a run writes it moves nothing and stops every
// program until the player looks.
TEST_F(NewSeason, AStartFinishesTheMarkThatARunLeftOrStops) {
  const std::string heading = "stintor new season\n";
  const struct {
    const char* what;
    std::string mark;
    NewSeasonLeft left;
    const char* folder = "";  // where the season went, for a mark finished
  } cases[] = {
      {"the first past season", heading + "seasons\\01\n", NewSeasonLeft::Finished, "01"},
      {"a number of three digits", heading + "seasons\\100\n", NewSeasonLeft::Finished, "100"},
      {"a number spelt with a zero too many", heading + "seasons\\001\n", NewSeasonLeft::Stuck},
      {"season 0", heading + "seasons\\00\n", NewSeasonLeft::Stuck},
      {"past the last number", heading + "seasons\\10000\n", NewSeasonLeft::Stuck},
      {"another folder", heading + "notes\\01\n", NewSeasonLeft::Stuck},
      {"no line feed at its end", heading + "seasons\\01", NewSeasonLeft::Stuck},
      {"a line after it", heading + "seasons\\01\nseasons\\02\n", NewSeasonLeft::Stuck},
      {"another heading", "stintor new season 2\nseasons\\01\n", NewSeasonLeft::Stuck},
      {"empty", "", NewSeasonLeft::Stuck},
  };
  const fs::path mark = ws.util / "stintor.new";
  EXPECT_FALSE(NewSeasonWaits(engine));
  EXPECT_EQ(FinishNewSeason(engine), NewSeasonLeft::Nothing);
  EXPECT_TRUE(ui.notices.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteText(mark, c.mark);
    ui.notices.clear();
    EXPECT_TRUE(NewSeasonWaits(engine));
    EXPECT_EQ(FinishNewSeason(engine), c.left);
    ASSERT_EQ(ui.notices.size(), 1U);
    if (c.left == NewSeasonLeft::Finished) {
      EXPECT_EQ(ui.notices[0].id, Message::NewSeasonFinished);
      EXPECT_EQ(ui.notices[0].text, std::string("seasons\\") + c.folder);
      EXPECT_TRUE(fs::exists(ws.util / "seasons" / c.folder / "01race.stn"));
      EXPECT_FALSE(fs::exists(mark));
      EXPECT_FALSE(NewSeasonWaits(engine));
      // The next case starts from the season as it was.
      fs::remove_all(ws.util / "seasons");
      for (const char* file : {"01race.stn", "Stintor.pts", "season.html"}) {
        test::WriteText(ws.util / file, std::string("the season's ") + file);
      }
      ws.WriteSettings("stinta.ini", 4, ws.StartFileDos());
      ws.WriteSettings("stintor.ini", 2, ws.StartFileDos());
      continue;
    }
    EXPECT_EQ(ui.notices[0].id, Message::NewSeasonStuck);
    EXPECT_EQ(ui.notices[0].text, "stintor.new");
    EXPECT_EQ(test::ReadText(mark), c.mark);
    EXPECT_TRUE(fs::exists(ws.util / "01race.stn"));
    EXPECT_FALSE(fs::exists(ws.util / "seasons"));
    EXPECT_TRUE(NewSeasonWaits(engine));
  }
}

}  // namespace
}  // namespace stintor
