// The season page: its texts escaped, its structure strict, its content
// from the stored races, and the qualifying report read back; the strict
// checker itself is shown to catch what it must.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "build_config.h"
#include "calendar.h"
#include "html_check.h"
#include "qualifying.h"
#include "scoring.h"
#include "season_page.h"
#include "season_replay.h"
#include "settings.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

TEST(HtmlText, MarkupAndControlsNeverReachThePage) {
  const std::pair<std::string, std::string> cases[] = {
      {"Al One", "Al One"},
      {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
      {"Bo & \"Two\" 'Jr'", "Bo &amp; &quot;Two&quot; &#39;Jr&#39;"},
      {"Ren\xe9", "Ren\xc3\xa9"},                                    // Latin-1 as UTF-8
      {"a\x01z\x7f\x85", "a\xef\xbf\xbdz\xef\xbf\xbd\xef\xbf\xbd"},  // controls
      {"tab\tstays", "tab\tstays"},
  };
  for (const auto& [text, html] : cases) EXPECT_EQ(HtmlText(text), html) << text;
}

TEST(HtmlCheck, CatchesWhatAStrictValidatorWould) {
  const std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>"
      "<title>t</title></head><body>";
  const std::string tail = "</body></html>\n";
  EXPECT_EQ(test::HtmlProblems(head + "<p id=\"a\"><a href=\"#a\">x &amp; y</a></p>" + tail),
            std::vector<std::string>{});
  const char* faults[] = {
      "<p>unclosed",
      "<div></p></div>",
      "<p>a < b</p>",
      "<p>Bo & Co</p>",
      "<p>&nbsp;</p>",
      "<p class=x>unquoted</p>",
      "<p class=\"a\" class=\"b\">twice</p>",
      "<script>alert(1)</script>",
      "<p onclick=\"x\">event</p>",
      "<a href=\"http://example.com/\">away</a>",
      "<a href=\"#nowhere\">missing id</a>",
      "<p id=\"a\"></p><p id=\"a\"></p>",
      "<table><td>no row</td></table>",
      "<table><tr><td>no body</td></tr></table>",
      "<ul><p>not an item</p></ul>",
      "<p><div>block in p</div></p>",
      "<circle r=\"1\"/>",
      "<div/>",
      "<P>upper case</P>",
  };
  for (const char* fault : faults) {
    EXPECT_FALSE(test::HtmlProblems(head + fault + tail).empty()) << fault;
  }
  EXPECT_FALSE(test::HtmlProblems("<html></html>").empty()) << "no doctype";
}

struct Line {
  int finish;
  int start;
  int car;
  std::string name;
  int laps;
  int led;
};

std::string StoredRace(const std::vector<Line>& lines) {
  std::string text = "h1\nh2\nh3\nh4\nh5\nh6\nh7\n";
  for (const Line& l : lines) {
    text += test::ColumnsLine({{0, std::to_string(l.finish)},
                               {3, std::to_string(l.start)},
                               {8, std::to_string(l.car)},
                               {13, l.name},
                               {40, std::to_string(l.laps)},
                               {44, std::to_string(l.led)}});
  }
  return text;
}

constexpr const char* Player = "Pat Player";
// A name that holds markup; the car file's room lets it through.
constexpr const char* Marked = "Al <b>One</b> & Co";

// Two races of three scored through the engine's standings steps; race 1
// has its qualifying report, race 2 none.
class SeasonPage : public ::testing::Test {
 protected:
  SeasonPage() {
    test::WriteText(dir.path() / "stintor.cal", test::CalendarText({{"Ashford 250", "ashford"},
                                                                    {"Pine Crest", "pinecrst"},
                                                                    {"Red Mesa", "redmesa"}}));
    test::WriteText(dir.path() / "01race.stn", StoredRace({{1, 2, 11, Marked, 200, 150},
                                                           {2, 1, 7, Player, 200, 50},
                                                           {3, 3, 22, "Bo Two", 198, 0}}));
    test::WriteText(dir.path() / "02race.stn", StoredRace({{1, 1, 7, Player, 120, 120},
                                                           {2, 3, 22, "Bo Two", 120, 0},
                                                           {3, 2, 11, Marked, 90, 0}}));
    test::WriteText(dir.path() / "01qual_r.stn",
                    "          Qualifying order in Race No 01 at ashford track\n\n"
                    "Pos.  Driver                                qual_speed    qual_time\n" +
                        std::string(69, '-') +
                        "\n"
                        "1      Pat Player                              172.400       31.323\n"
                        "2      Al <b>One</b> & Co                       99.500       54.270\n"
                        "3      Bo Two                                  171.000       31.579\n");
    engine.paths.utilityDir = test::Dos(dir.path());
    engine.entries.playerName = Player;
    const auto calendar = ReadCalendarLines(engine);
    for (int race = 1; race <= 2; ++race) {
      engine.race = CalendarRace(race, ParseRaceLine(calendar->lines[race + 1]));
      EXPECT_EQ(ScoreRace(engine), ScoreDone);
    }
    page = SeasonPageHtml(engine);
  }

  // The rows of the table with the given class, as text cells joined by '|'.
  std::vector<std::string> Rows(const std::string& tableClass) const {
    const std::size_t start = page.find("<table class=\"" + tableClass + "\">");
    const std::size_t end = page.find("</table>", start);
    std::vector<std::string> rows;
    if (start == std::string::npos) return rows;
    const std::string table = page.substr(start, end - start);
    const std::regex row("<tr( class=\"([a-z]+)\")?>(.*?)</tr>");
    const std::regex cell("<t[dh][^>]*>(.*?)</t[dh]>");
    for (auto r = std::sregex_iterator(table.begin(), table.end(), row);
         r != std::sregex_iterator(); ++r) {
      std::string text = (*r)[2] == "player" ? "player:" : "";
      const std::string cells = (*r)[3];
      for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell);
           c != std::sregex_iterator(); ++c) {
        text += (*c)[1].str() + "|";
      }
      rows.push_back(text);
    }
    return rows;
  }

  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
  std::string page;
};

TEST_F(SeasonPage, IsStrictHtmlWithNothingToRunOrFetch) {
  EXPECT_EQ(test::HtmlProblems(page), std::vector<std::string>{});
  EXPECT_EQ(page.find("<b>One</b>"), std::string::npos) << "a name became markup";
  EXPECT_NE(page.find("Al &lt;b&gt;One&lt;/b&gt; &amp; Co"), std::string::npos);
}

TEST_F(SeasonPage, TheStandingsWithEveryColumnAndThePlayerMarked) {
  // Race 1: 185 (won, led most), 175 (led), 165; race 2: 185, 170, 165.
  EXPECT_EQ(Rows("standings"),
            (std::vector<std::string>{
                "Pos.|#num|Driver|points|starts|wins|poles|lcompl|lled|top5|top10|best|worst|",
                "player:1|7|Pat Player|360|2|1|2|320|170|2|2|1|2|",
                "2|11|Al &lt;b&gt;One&lt;/b&gt; &amp; Co|350|2|1|0|290|150|2|2|1|3|",
                "3|22|Bo Two|335|2|0|0|318|0|2|2|2|3|",
            }));
  EXPECT_NE(page.find("Season standings after Race No 02 at 'Pine Crest' ('pinecrst' track)"),
            std::string::npos);
}

TEST_F(SeasonPage, EachRaceWithItsQualifyingAndResult) {
  const std::vector<std::string> result = Rows("result");
  // Race 2 stands first, the latest race on top; its rows in finishing order.
  ASSERT_GE(result.size(), 4u);
  EXPECT_EQ(result[1],
            "player:1|7|Pat Player<span class=\"pole\" title=\"started first\">pole</span>|120|"
            "120|185|+10|");
  EXPECT_EQ(result[2], "2|22|Bo Two|120|0|170||");
  EXPECT_NE(page.find("No qualifying report (02qual_r.stn)"), std::string::npos);
  EXPECT_EQ(
      Rows("qualifying"),
      (std::vector<std::string>{
          "Pos.|Driver|qual_speed|qual_time|", "player:1|Pat Player|172.400|31.323|",
          "2|Al &lt;b&gt;One&lt;/b&gt; &amp; Co|99.500|54.270|", "3|Bo Two|171.000|31.579|"}));
}

TEST_F(SeasonPage, TheOverviewLeadersChartsAndCalendar) {
  const std::vector<std::string> overview = Rows("overview");
  ASSERT_EQ(overview.size(), 4u);
  EXPECT_EQ(overview[1],
            "player:1|Pat Player|<b>2</b> <small>175</small><sup title=\"led a lap\">+5</sup>|"
            "<b>1</b> <small>185</small><sup title=\"led a lap, most laps led\">+10</sup>|360|");
  // Both charts have one point per race for the three drivers.
  for (const char* chart : {"points-chart", "positions-chart"}) {
    const std::size_t at = page.find(std::string("id=\"") + chart + "\"");
    ASSERT_NE(at, std::string::npos) << chart;
    const std::string svg = page.substr(at, page.find("</svg>", at) - at);
    EXPECT_NE(svg.find("data-races=\"2\""), std::string::npos) << chart;
    std::size_t circles = 0;
    for (std::size_t c = svg.find("<circle "); c != std::string::npos;
         c = svg.find("<circle ", c + 1)) {
      ++circles;
    }
    EXPECT_EQ(circles, 6u) << chart;
  }
  EXPECT_NE(page.find("<h3>Laps led</h3><table><tbody><tr class=\"player\"><td "
                      "class=\"driver\">Pat Player</td><td>170</td></tr>"),
            std::string::npos);
  EXPECT_EQ(Rows("calendar")[3], "03|Red Mesa|redmesa|3|next|");
  EXPECT_EQ(Rows("average")[1], "player:Pat Player|2|1.50|1|2|");
}

// Figures no race gives, from a damaged or hand-made result, still make a
// page of a few axis lines.
TEST_F(SeasonPage, FarOffFiguresKeepThePageWhole) {
  test::WriteText(dir.path() / "02race.stn",
                  StoredRace({{2000000000, 1, 7, Player, 2000000000, 2000000000},
                              {-5, 3, 22, "Bo Two", 0, 0}}));
  const std::string far = SeasonPageHtml(engine);
  EXPECT_EQ(test::HtmlProblems(far), std::vector<std::string>{});
  for (const char* chart : {"points-chart", "positions-chart"}) {
    const std::size_t at = far.find(std::string("id=\"") + chart + "\"");
    const std::string svg = far.substr(at, far.find("</svg>", at) - at);
    std::size_t lines = 0;
    for (std::size_t c = svg.find("class=\"grid\""); c != std::string::npos;
         c = svg.find("class=\"grid\"", c + 1)) {
      ++lines;
    }
    EXPECT_LE(lines, 12u) << chart;
  }
}

// The report read back as BuildStartingGrid writes it, in both modes; a
// name longer than its field moves the figures right.
TEST(QualifyingReportRead, BothModesAndALongName) {
  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintaBConfig, ui};
  engine.paths.utilityDir = test::Dos(dir.path());
  engine.race.raceNumberText = "03";
  const std::string rule(53, '-');
  test::WriteText(dir.path() / "03qual_r.stn",
                  "\t\tQualifying order in Race No 03 at redmesa track\n\n"
                  "Pos.  Driver                                qual_time\n" +
                      rule +
                      "\n"
                      "1      Pat Player                               62.480\n"
                      "2      Archibald Montgomery Smythe                   63.012\n"
                      "a line that holds no row\n");
  const std::optional<QualifyingReport> report = ReadQualifyingReport(engine);
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->bySpeed);
  ASSERT_EQ(report->rows.size(), 2u);
  EXPECT_EQ(report->rows[1].driverName, "Archibald Montgomery Smythe");
  EXPECT_FLOAT_EQ(report->rows[1].gridSeconds, 63.012F);
  EXPECT_FLOAT_EQ(report->rows[0].gridSeconds, 62.480F);

  test::WriteText(dir.path() / "03qual_r.stn", "not a report\n");
  EXPECT_FALSE(ReadQualifyingReport(engine));
  fs::remove(dir.path() / "03qual_r.stn");
  EXPECT_FALSE(ReadQualifyingReport(engine));
}

}  // namespace
}  // namespace stintor
