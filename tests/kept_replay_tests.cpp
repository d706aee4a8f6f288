// season.rpl as a file: what it holds reads back as written, a file with
// any field not as written is not taken, and a race's digest changes with
// everything its standings are made from. That a page is the same with a
// kept replay or without is held by season_page_tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/build_config.h"
#include "report/kept_replay.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

class KeptFile : public ::testing::Test {
 protected:
  KeptFile() { engine.paths.utilityDir = test::Dos(dir.path()); }

  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

void ExpectSame(const KeptReplay& read, const KeptReplay& written) {
  ASSERT_EQ(read.races.size(), written.races.size());
  for (std::size_t r = 0; r < read.races.size(); ++r) {
    EXPECT_EQ(read.races[r].digest, written.races[r].digest) << r;
    ASSERT_EQ(read.races[r].standings.size(), written.races[r].standings.size()) << r;
    for (std::size_t i = 0; i < read.races[r].standings.size(); ++i) {
      EXPECT_EQ(read.races[r].standings[i].points, written.races[r].standings[i].points);
      EXPECT_EQ(read.races[r].standings[i].driverName, written.races[r].standings[i].driverName);
    }
  }
  EXPECT_EQ(read.hasTable, written.hasTable);
  EXPECT_EQ(read.tableText, written.tableText);
}

// Names and a table that look like the file's own lines are bytes counted
// like any other.
TEST_F(KeptFile, WhatIsWrittenReadsBack) {
  EXPECT_FALSE(ReadKeptReplay(engine)) << "no file";
  const KeptReplay full = [] {
    KeptReplay kept;
    kept.races.push_back({0xffffffffffffffffULL, {{-25, "7 Up"}, {0, ""}, {12, "two\nlines"}}});
    kept.races.push_back({0, {}});
    kept.races.push_back({SeasonStartDigest, {{2147483647, std::string(255, 'n')}}});
    kept.hasTable = true;
    kept.tableText = "185  11 Al One\nrace 1 2\ntable 0 0\ncheck 0\n";
    return kept;
  }();
  const KeptReplay empty;
  for (const KeptReplay* kept : {&full, &empty}) {
    ASSERT_TRUE(WriteKeptReplay(engine, *kept));
    EXPECT_EQ(test::ReadText(dir.path() / "season.rpl"), KeptReplayText(*kept));
    const std::optional<KeptReplay> read = ReadKeptReplay(engine);
    ASSERT_TRUE(read);
    ExpectSame(*read, *kept);
  }
}

// Each body is sealed with this build's heading and a check line that
// fits, so only the field at fault stops it.
TEST_F(KeptFile, AFieldNotAsWrittenTakesNothing) {
  std::string races255;
  for (int i = 0; i < 255; ++i) races255 += "race 1 0\n";
  const std::string table = "table 1 3\nabc\n";
  const struct {
    const char* what;
    std::string body;
    bool taken;
  } cases[] = {
      {"as written", "race 00000000000000ff 1\n-5 6 Al One\n" + table, true},
      {"255 races", races255 + table, true},
      {"256 races", races255 + "race 1 0\n" + table, false},
      {"a digest that is not hexadecimal", "race xyz 0\n" + table, false},
      {"more standings than a table's rows", "race 1 101\n" + table, false},
      {"a name shorter than its length", "race 1 1\n-5 9 Al One\n" + table, false},
      {"a name longer than its length", "race 1 1\n-5 2 Al One\n" + table, false},
      {"points that are not a number", "race 1 1\nx 6 Al One\n" + table, false},
      {"no table", "race 1 0\n", false},
      {"a table of another kind", "table 2 0\n\n", false},
      {"text without a table", "table 0 3\nabc\n", false},
      {"a table longer than its text", "table 1 9\nabc\n", false},
      {"bytes after the table", table + "x\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteText(dir.path() / "season.rpl", SealedKeptReplay(c.body));
    EXPECT_EQ(ReadKeptReplay(engine).has_value(), c.taken);
  }
  const std::string sealed = SealedKeptReplay(table);
  test::WriteText(dir.path() / "season.rpl", sealed.substr(0, sealed.size() - 1));
  EXPECT_FALSE(ReadKeptReplay(engine)) << "the check line cut";
}

// A kept race is taken only while its digest is the same, so every figure
// that its standings add up must change it, and so must every race before.
TEST(RaceDigest, ChangesWithEverythingTheStandingsAreMadeFrom) {
  std::vector<RaceRow> base(2);
  base[0].driverName = "Al One";
  base[1].driverName = "Bo Two";
  for (RaceRow& row : base) {
    row.carNumber = 11;
    row.points = 175;
    row.starts = 1;
    row.finishPos = 1;
    row.bestFinish = 1;
    row.worstFinish = 1;
  }
  const std::uint64_t before = RaceDigest(SeasonStartDigest, 1, true, base);
  const std::uint64_t digest = RaceDigest(before, 2, true, base);
  EXPECT_EQ(RaceDigest(before, 2, true, base), digest) << "the same race, the same digest";

  using Change = std::function<void(RaceRow&)>;
  const std::pair<const char*, Change> fields[] = {
      {"driverName", [](RaceRow& r) { r.driverName = "Al Onf"; }},
      {"carNumber", [](RaceRow& r) { ++r.carNumber; }},
      {"points", [](RaceRow& r) { ++r.points; }},
      {"starts", [](RaceRow& r) { ++r.starts; }},
      {"wins", [](RaceRow& r) { ++r.wins; }},
      {"poles", [](RaceRow& r) { ++r.poles; }},
      {"top5", [](RaceRow& r) { ++r.top5; }},
      {"top10", [](RaceRow& r) { ++r.top10; }},
      {"bestFinish", [](RaceRow& r) { ++r.bestFinish; }},
      {"worstFinish", [](RaceRow& r) { ++r.worstFinish; }},
      {"lapsCompleted", [](RaceRow& r) { ++r.lapsCompleted; }},
      {"lapsLed", [](RaceRow& r) { ++r.lapsLed; }},
      {"finishPos", [](RaceRow& r) { ++r.finishPos; }},
      {"ledLapBonus", [](RaceRow& r) { ++r.ledLapBonus; }},
      {"mostLedBonus", [](RaceRow& r) { ++r.mostLedBonus; }},
  };
  for (const auto& [field, change] : fields) {
    for (std::size_t i = 0; i < base.size(); ++i) {
      std::vector<RaceRow> rows = base;
      change(rows[i]);
      EXPECT_NE(RaceDigest(before, 2, true, rows), digest) << field << " of row " << i;
    }
  }
  std::vector<RaceRow> swapped = {base[1], base[0]};
  EXPECT_NE(RaceDigest(before, 2, true, swapped), digest) << "the rows' order";
  EXPECT_NE(RaceDigest(before, 2, true, std::span(base).first(1)), digest) << "a row fewer";
  EXPECT_NE(RaceDigest(before, 3, true, base), digest) << "the race number";
  EXPECT_NE(RaceDigest(before, 2, false, {}), RaceDigest(before, 2, true, {})) << "no result";
  EXPECT_NE(RaceDigest(RaceDigest(SeasonStartDigest, 1, false, {}), 2, true, base), digest)
      << "a race before";
}

}  // namespace
}  // namespace stintor
