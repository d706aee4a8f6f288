// The season table's audit: a table recomputed from two races in memory
// against the table a folder might hold, each fault said as it is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/season_files.h"
#include "engine/season_table.h"
#include "engine/settings.h"
#include "platform/host/text_file.h"
#include "report/table_audit.h"

namespace stintor {
namespace {

RaceRow Row(const char* name, int car, int points, int finish) {
  RaceRow row;
  row.driverName = name;
  row.carNumber = car;
  row.points = points;
  row.starts = 1;
  row.finishPos = finish;
  row.bestFinish = finish;
  row.worstFinish = finish;
  // A win follows from the finish, but the top 5 and top 10 below are set to 1 whatever it is.
  // That holds for the places 1 and 2 used here; a finish of 6 would need other figures.
  row.wins = finish == 1 ? 1 : 0;
  row.top5 = 1;
  row.top10 = 1;
  row.lapsCompleted = 100;
  return row;
}

std::vector<std::string> Lines(const std::string& text) {
  host::TextReader reader = host::TextReader::FromBytes(host::ToDosText(text));
  return SeasonTableLines(reader);
}

ReplayedRace Race(int number, std::vector<RaceRow> rows) {
  ReplayedRace race;
  race.raceNumber = number;
  race.raceNumberText = RaceNumberText(number);
  race.resultFound = true;
  race.raceRows = std::move(rows);
  return race;
}

struct Season {
  SeasonReplay replay;
  std::string afterFirst;  // the table's text after race 1
};

// The order matters: race 1 is scored with no earlier table, and its lines are what race 2 is
// merged into. Both drivers end on 185 + 170 = 355 points.
Season TwoRaces() {
  Season season;
  season.replay.races = {Race(1, {Row("Al One", 1, 185, 1), Row("Bo Two", 2, 170, 2)}),
                         Race(2, {Row("Bo Two", 2, 185, 1), Row("Al One", 1, 170, 2)})};
  season.afterFirst = SeasonTableText(season.replay.races[0].raceRows, std::nullopt);
  season.replay.tableText =
      SeasonTableText(season.replay.races[1].raceRows, Lines(season.afterFirst));
  // Recorded after the table is computed, so it changes no points: Al One's 170 for race 2 counts
  // as already lowered by 5.
  season.replay.races[1].corrections = {{1, 2, "Al One", -5, "jumped the start"}};
  return season;
}

TEST(TableAudit, TheRecomputedTableMatchesWithItsCorrectionsCounted) {
  const Season season = TwoRaces();
  const TableAudit audit = AuditTable(host::ToDosText(season.replay.tableText), season.replay, 2);
  EXPECT_EQ(audit.differences, std::vector<std::string>{});
  EXPECT_EQ(audit.racesTwice, std::vector<std::string>{});
  EXPECT_EQ(audit.corrections, 1U);
}

TEST(TableAudit, EachFaultOfATableSaid) {
  const Season season = TwoRaces();
  const std::vector<std::string> recomputed = Lines(season.replay.tableText);
  const std::string twice = SeasonTableText(season.replay.races[1].raceRows, recomputed);
  struct Case {
    const char* what;
    std::string table;
    std::vector<std::string> differences;
    std::vector<std::string> racesTwice;
  };
  // Both drivers have 355 points, so the searched text runs on to the name to hit the right line.
  // A text that is not found makes replace throw instead of leaving the table unedited.
  auto edited = [&](const char* from, const char* to) {
    std::string table = season.replay.tableText;
    table.replace(table.find(from), std::string_view(from).size(), to);
    return table;
  };
  // Race 2 merged again gives Al One 355 + 170 = 525 and Bo Two 355 + 185 = 540; wins differ for
  // Bo Two alone, who won that race. The 360 is 355 without the -5, so the correction explains it,
  // while 300 fits no correction and is a plain difference.
  const Case cases[] = {
      {"race 2 merged twice",
       twice,
       {"Al One: points 525, recomputed 355 (-5 of it from stintor.cor)",
        "Al One: lcompl 300, recomputed 200", "Al One: starts 3, recomputed 2",
        "Al One: top5 3, recomputed 2", "Al One: top10 3, recomputed 2",
        "Bo Two: points 540, recomputed 355", "Bo Two: lcompl 300, recomputed 200",
        "Bo Two: starts 3, recomputed 2", "Bo Two: wins 2, recomputed 1",
        "Bo Two: top5 3, recomputed 2", "Bo Two: top10 3, recomputed 2"},
       {"02"}},
      {"a correction not in the table yet",
       edited("355  1  Al One", "360  1  Al One"),
       {"Al One: points 360, recomputed 355 with his corrections of stintor.cor (-5), which the "
        "table does not hold yet: --rebuild takes them in"},
       {}},
      {"a hand edit",
       edited("355  2  Bo Two", "300  2  Bo Two"),
       {"Bo Two: points 300, recomputed 355"},
       {}},
      {"a driver left out", recomputed[0], {"Bo Two is missing"}, {}},
      {"the lines swapped",
       recomputed[1] + recomputed[0],
       {"the same figures, but the lines differ from line 1 on (their order or spacing)"},
       {}},
  };
  for (const Case& c : cases) {
    const TableAudit audit = AuditTable(host::ToDosText(c.table), season.replay, 2);
    EXPECT_EQ(audit.differences, c.differences) << c.what;
    EXPECT_EQ(audit.racesTwice, c.racesTwice) << c.what;
  }
}

// With no race replayed a blank table is right, and a single line in it is already a difference.
TEST(TableAudit, NoRaceScoredWantsAnEmptyTable) {
  const SeasonReplay none;
  EXPECT_EQ(AuditTable("", none, 0).differences, std::vector<std::string>{});
  EXPECT_FALSE(AuditTable("Al One\r\n", none, 0).differences.empty());
}

}  // namespace
}  // namespace stintor
