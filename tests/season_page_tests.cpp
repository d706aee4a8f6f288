// The season page: its texts escaped, its structure strict, its content
// from the stored races, and the qualifying report read back; the strict
// checker itself is shown to catch what it must.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chromium.h"
#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/qualifying.h"
#include "engine/scoring.h"
#include "engine/season_files.h"
#include "engine/season_table.h"
#include "engine/settings.h"
#include "html_check.h"
#include "platform/host/text_file.h"
#include "report/kept_replay.h"
#include "report/season_export.h"
#include "report/season_page.h"
#include "report/season_replay.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

TEST(HtmlText, MarkupAndControlsNeverReachThePage) {
  const std::pair<std::string, std::string> cases[] = {
      {"Al One", "Al One"},
      {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
      {"Bo & \"Two\" 'Jr'", "Bo &amp; &quot;Two&quot; &#39;Jr&#39;"},
      {"Ren\xe9", "Ren\xc3\xa9"},                                    // 1252 as UTF-8
      {"a\x01z\x7f\x81", "a\xef\xbf\xbdz\xef\xbf\xbd\xef\xbf\xbd"},  // controls, undefined
      {"tab\tstays", "tab\tstays"},
  };
  for (const auto& [text, html] : cases) {
    EXPECT_EQ(HtmlText(text, CodePage::Windows1252), html) << text;
  }
}

TEST(HtmlCheck, CatchesWhatAStrictValidatorWould) {
  const std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>"
      "<title>t</title></head><body>";
  const std::string tail = "</body></html>\n";
  EXPECT_EQ(test::HtmlProblems(head + "<p id=\"a\"><a href=\"#a\">x &amp; y</a></p>" + tail),
            std::vector<std::string>{});
  EXPECT_EQ(test::HtmlProblems(head + "<p><a href=\"seasons/01/season.html\">x</a></p>" + tail),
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
      "<a href=\"../season.html\">above</a>",
      "<a href=\"/etc/season.html\">from the root</a>",
      "<a href=\"file:season.html\">a scheme</a>",
      "<a href=\"seasons//season.html\">an empty name</a>",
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

using Line = test::ResultLine;
using test::StoredRaceText;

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
    test::WriteText(dir.path() / "01race.stn", StoredRaceText({{1, 2, 11, Marked, 200, 150},
                                                               {2, 1, 7, Player, 200, 50},
                                                               {3, 3, 22, "Bo Two", 198, 0}}));
    test::WriteText(dir.path() / "02race.stn",
                    StoredRaceText({{1, 1, 7, Player, 120, 120, "Running"},
                                    {2, 3, 22, "Bo Two", 120, 0, "Running"},
                                    {3, 2, 11, Marked, 90, 0, "Engine"}}));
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
    ScoreSeason();
  }

  // Both standings steps from no table on, and the page after them.
  void ScoreSeason() {
    fs::remove(dir.path() / "Stintor.pts");
    const auto calendar = ReadCalendarLines(engine);
    for (int race = 1; race <= 2; ++race) {
      engine.race = CalendarRace(race, ParseRaceLine(calendar->lines[race + 1]));
      engine.race.raceCount = calendar->raceCount;
      EXPECT_EQ(ScoreRace(engine), ScoreOutcome::Done);
    }
    page = SeasonPageHtml(engine, CodePage::Windows1252);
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

// The page reads each name in the sim's code page as the export does: the
// Windows sim's bytes 0x80 to 0x9F, the DOS sim's accented letters. A page
// whose names are plain ASCII is the same in both.
TEST_F(SeasonPage, NamesReadInTheSimsCodePageAsTheExportReadsThem) {
  EXPECT_EQ(SeasonPageHtml(engine, CodePage::Dos437), page);
  const struct {
    std::string name;  // as the sim wrote it
    std::string windows1252;
    std::string dos437;
  } names[] = {
      {"\x80nsel Rudd", "\xe2\x82\xacnsel Rudd", "\xc3\x87nsel Rudd"},
      {"Buck \x8a"
       "arlan",
       "Buck \xc5\xa0"
       "arlan",
       "Buck \xc3\xa8"
       "arlan"},
      {"Th\x81rlow", "Th\xef\xbf\xbdrlow", "Th\xc3\xbcrlow"},
      {"Bra\xa4nock", "Bra\xc2\xa4nock", "Bra\xc3\xb1nock"},
      {"V\x85ne", "V\xe2\x80\xa6ne", "V\xc3\xa0ne"},
      {"Ray Hale", "Ray Hale", "Ray Hale"},
  };
  for (std::size_t i = 0; i < std::size(names); i += 2) {
    const std::string& first = names[i].name;
    const std::string& second = names[i + 1].name;
    test::WriteText(dir.path() / "01race.stn", StoredRaceText({{1, 2, 11, first, 200, 150},
                                                               {2, 1, 7, Player, 200, 50},
                                                               {3, 3, 22, second, 198, 0}}));
    test::WriteText(dir.path() / "02race.stn", StoredRaceText({{1, 1, 7, Player, 120, 120},
                                                               {2, 3, 22, second, 120, 0},
                                                               {3, 2, 11, first, 90, 0}}));
    ScoreSeason();
    const std::optional<SeasonReplay> replay = ReplaySeason(engine, 2);
    ASSERT_TRUE(replay);
    for (const CodePage codePage : {CodePage::Windows1252, CodePage::Dos437}) {
      page = SeasonPageHtml(engine, codePage);
      const std::string standings = SeasonCsvFiles(*replay, codePage).front().text;
      const std::vector<std::string> rows = Rows("standings");
      for (const auto* n : {&names[i], &names[i + 1]}) {
        const std::string& shown = codePage == CodePage::Dos437 ? n->dos437 : n->windows1252;
        EXPECT_NE(standings.find("," + shown + ","), std::string::npos) << shown;
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const std::string& row) {
                                  return row.find("|" + shown + "|") != std::string::npos;
                                }),
                  1)
            << shown;
      }
    }
  }
}

TEST_F(SeasonPage, TheStandingsWithEveryColumnAndThePlayerMarked) {
  // Race 1: 185 (won, led most), 175 (led), 165; race 2: 185, 170, 165.
  // The move since race 1's standings, the points behind the leader and
  // behind the driver ahead.
  EXPECT_EQ(Rows("standings"),
            (std::vector<std::string>{
                "Pos.|move|#num|Driver|points|to 1st|to next|starts|wins|poles|lcompl|lled|top5|"
                "top10|best|worst|",
                "player:1|&#9650;1|7|Pat Player|360|&#8211;|&#8211;|2|1|2|320|170|2|2|1|2|",
                "2|&#9660;1|11|Al &lt;b&gt;One&lt;/b&gt; &amp; Co|350|10|10|2|1|0|290|150|2|2|1|3|",
                "3|&#8211;|22|Bo Two|335|25|15|2|0|0|318|0|2|2|2|3|",
            }));
  EXPECT_NE(page.find("Season standings after Race No 02 at 'Pine Crest' ('pinecrst' track)"),
            std::string::npos);
  EXPECT_NE(page.find("<header><h1>Stintor season</h1><p>After Race No 02 of 3: Pine Crest at "
                      "pinecrst &#183; you drive as Pat Player</p></header>"),
            std::string::npos);
  EXPECT_EQ(page.find("class=\"champion\""), std::string::npos);
  // The points rule under the table, from the rule the races are scored by.
  const std::string rule =
      "Points by finishing position (the order of the race's result lines): 1st " +
      std::to_string(SeasonPointsRule.pointsTable[0]) + ", 2nd " +
      std::to_string(SeasonPointsRule.pointsTable[1]) + ", 3rd ";
  EXPECT_NE(page.find(rule), std::string::npos);
  EXPECT_NE(page.find(", 11th 130, 12th 127, 13th 124, "), std::string::npos);
  EXPECT_NE(page.find(", 40th " + std::to_string(SeasonPointsRule.pointsTable[39]) + ".</p>"),
            std::string::npos);
  EXPECT_NE(page.find("Bonuses: +5 for leading a lap, +5 for leading the most laps (every driver "
                      "tied on the most laps led scores it, but for the last one of the field in "
                      "laps-led order, unless he alone led the most)."),
            std::string::npos);
}

// A correction of each race, shown with its reason in its race and in the
// standings, whose points hold it.
TEST_F(SeasonPage, CorrectionsWithTheirReasons) {
  test::WriteText(dir.path() / "stintor.cor",
                  "02 | Bo Two | -20 | rough driving at the restart\n"
                  "01 | Pat Player | 5 | a lap counted <twice>\n");
  ScoreSeason();
  EXPECT_EQ(test::HtmlProblems(page), std::vector<std::string>{});
  const std::vector<std::string> standings = Rows("standings");
  ASSERT_EQ(standings.size(), 4u);
  EXPECT_EQ(standings[0],
            "Pos.|move|#num|Driver|points|to 1st|to next|corr.|starts|wins|poles|lcompl|lled|top5|"
            "top10|best|worst|");
  EXPECT_EQ(standings[1],
            "player:1|&#9650;1|7|Pat Player|365|&#8211;|&#8211;|+5|2|1|2|320|170|2|2|1|2|");
  EXPECT_EQ(standings[3], "3|&#8211;|22|Bo Two|315|50|35|-20|2|0|0|318|0|2|2|2|3|");
  EXPECT_NE(page.find("<td class=\"correction\" title=\"Race No 02 -20: rough driving at the "
                      "restart\">-20</td>"),
            std::string::npos);
  EXPECT_NE(page.find("<li>Race No 01, Pat Player +5 points: a lap counted &lt;twice&gt;</li>"),
            std::string::npos);
  // Race 2's result, the latest race first: Bo Two's correction in his row.
  const std::vector<std::string> result = Rows("result");
  ASSERT_GE(result.size(), 3u);
  EXPECT_EQ(result[2], "2|3|22|Bo Two|120|0|Running|150||-20|");
}

// A correction written after its race was scored is in the races' points
// but not yet in the table's standings: the page says so at its top, naming
// whose, until the table holds it; a table that holds them all says nothing.
TEST_F(SeasonPage, SaysWhenTheTableDoesNotHoldTheCorrectionsYet) {
  const std::string bo = "02 | Bo Two | -20 | rough driving at the restart\n";
  const std::string pat = "01 | Pat Player | 5 | a lap counted twice\n";
  const struct {
    const char* what;
    std::string scoredWith;  // stintor.cor at the standings steps
    std::string pageWith;    // stintor.cor when the page is written
    const char* named;       // nullptr: no note
  } cases[] = {
      {"both held", bo + pat, bo + pat, nullptr},
      {"both written later", "", bo + pat, "Pat Player, Bo Two"},
      {"one written later", bo, bo + pat, "Pat Player"},
      {"a later one for a race not scored", bo, bo + "03 | Bo Two | -5 | later\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteText(dir.path() / "stintor.cor", c.scoredWith);
    ScoreSeason();
    test::WriteText(dir.path() / "stintor.cor", c.pageWith);
    page = SeasonPageHtml(engine, CodePage::Windows1252);
    EXPECT_EQ(test::HtmlProblems(page), std::vector<std::string>{});
    const std::string note =
        "pinecrst &#183; you drive as Pat Player</p><p class=\"note\"><strong>stintor.cor holds "
        "corrections that the season table Stintor.pts does not hold yet</strong> (" +
        std::string(c.named == nullptr ? "" : c.named) +
        "): the standings and the overview's totals are the table's, without them; each race's "
        "points, the charts and the corrections are with them. <b>stintor_report "
        "--rebuild</b> takes them in.</p></header>";
    if (c.named != nullptr) {
      EXPECT_NE(page.find(note), std::string::npos) << page.substr(0, page.find("<nav>"));
    } else {
      EXPECT_NE(page.find("you drive as Pat Player</p></header>"), std::string::npos);
    }
  }
}

TEST_F(SeasonPage, EachRaceWithItsQualifyingAndResult) {
  const std::vector<std::string> result = Rows("result");
  // Race 2 stands first, the latest race on top; its rows in finishing order.
  ASSERT_GE(result.size(), 4u);
  EXPECT_EQ(result[0], "Fin.|start|#num|Driver|laps|led|status|points|bonus|corr.|");
  EXPECT_EQ(result[1],
            "player:1|1|7|Pat Player<span class=\"pole\" title=\"started first\">pole</span>|120|"
            "120|Running|185|+10||");
  EXPECT_EQ(result[2], "2|3|22|Bo Two|120|0|Running|170|||");
  // Printed, the same cells as columns of text.
  const std::size_t pre = page.find("<pre class=\"print\" data-table=\"result\">");
  ASSERT_NE(pre, std::string::npos);
  std::istringstream printed(page.substr(pre, page.find("</pre>", pre) - pre));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(printed, line);) {
    std::istringstream words(line.substr(line.find('>') + 1));
    lines.emplace_back(std::istream_iterator<std::string>(words),
                       std::istream_iterator<std::string>());
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (std::vector<std::string>{"Fin.", "start", "#num", "Driver", "laps", "led",
                                                "status", "points", "bonus", "corr."}));
  EXPECT_EQ(lines[1], (std::vector<std::string>{"1", "1", "7", "Pat", "Player", "120", "120",
                                                "Running", "185", "+10"}));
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

// The past seasons of the utility folder, each linked to its page where
// its folder holds one.
TEST_F(SeasonPage, LinksThePastSeasons) {
  EXPECT_EQ(page.find("id=\"past-seasons\""), std::string::npos) << "no past season yet";
  fs::create_directories(dir.path() / "seasons" / "01");
  test::WriteText(dir.path() / "seasons" / "01" / "season.html", "the first season's page\n");
  fs::create_directories(dir.path() / "seasons" / "02");
  fs::create_directories(dir.path() / "seasons" / "notes");
  const std::string linked = SeasonPageHtml(engine, CodePage::Windows1252);
  EXPECT_EQ(test::HtmlProblems(linked), std::vector<std::string>{});
  EXPECT_NE(linked.find("<a href=\"#past-seasons\">Past seasons</a></nav>"), std::string::npos);
  EXPECT_NE(linked.find("<section id=\"past-seasons\"><h2>Past seasons</h2><ul "
                        "class=\"past-seasons\"><li><a href=\"seasons/01/season.html\">Season "
                        "1</a> (seasons\\01)</li><li>Season 2 (seasons\\02, no season "
                        "page)</li></ul></section>"),
            std::string::npos);
}

// Figures no race gives, from a damaged or hand-made result, still make a
// page of a few axis lines.
TEST_F(SeasonPage, FarOffFiguresKeepThePageWhole) {
  test::WriteText(dir.path() / "02race.stn",
                  StoredRaceText({{2000000000, 1, 7, Player, 2000000000, 2000000000},
                                  {-5, 3, 22, "Bo Two", 0, 0}}));
  const std::string far = SeasonPageHtml(engine, CodePage::Windows1252);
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

// A whole season of two races of a full field, every name as long as a
// result line holds, the player among them: the widest page a season
// makes, after its last race.
class FullFieldSeason : public ::testing::Test {
 protected:
  FullFieldSeason() {
    test::WriteText(dir.path() / "stintor.cal",
                    test::CalendarText({{"Ashford 250", "ashford"}, {"Pine Crest", "pinecrst"}}));
    std::string qualifying =
        "          Qualifying order in Race No 01 at ashford track\n\n"
        "Pos.  Driver                                qual_speed    qual_time\n" +
        std::string(69, '-') + "\n";
    for (int race = 1; race <= 2; ++race) {
      std::vector<Line> lines;
      for (int i = 0; i < MaxEntries; ++i) {
        const int driver = (i + 3 * race) % MaxEntries;
        lines.push_back({i + 1, (i + race) % MaxEntries + 1, driver + 1, Name(driver), 200 - i,
                         i < 3 ? 40 - 10 * i : 0});
        if (race == 1) {
          char line[120];
          std::snprintf(line, sizeof line, "%-2d     %-25s              %7.3f       %6.3f\n", i + 1,
                        Name(i).c_str(), 180.0 - 0.2 * i, 31.0 + 0.05 * i);
          qualifying += line;
        }
      }
      test::WriteText(dir.path() / (RaceNumberText(race) + "race.stn"), StoredRaceText(lines));
    }
    test::WriteText(dir.path() / "01qual_r.stn", qualifying);
    engine.paths.utilityDir = test::Dos(dir.path());
    engine.entries.playerName = Name(7);
    const auto calendar = ReadCalendarLines(engine);
    for (int race = 1; race <= 2; ++race) {
      engine.race = CalendarRace(race, ParseRaceLine(calendar->lines[race + 1]));
      EXPECT_EQ(ScoreRace(engine), ScoreOutcome::Done);
    }
    EXPECT_TRUE(WriteSeasonPage(engine, CodePage::Windows1252));
  }

  static std::string Name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Maximilian Driver-Long %02d", i);
    return name;
  }

  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

TEST_F(FullFieldSeason, AfterTheLastRaceTheChampionIsNamed) {
  const std::string page = test::ReadText(dir.path() / "season.html");
  EXPECT_EQ(test::HtmlProblems(page), std::vector<std::string>{});
  const StandingsReport standings = StandingsReportRows(engine);
  ASSERT_FALSE(standings.rows.empty());
  const SeasonRow& champion = standings.rows.front();
  EXPECT_NE(
      page.find("<title>Stintor season complete: champion " + champion.driverName + "</title>"),
      std::string::npos);
  EXPECT_NE(page.find("<header><h1>Stintor season</h1><p class=\"champion\">Champion: " +
                      champion.driverName + ", " + std::to_string(champion.points) +
                      " points</p><p>The season is complete: all 2 races run, the last Race No "
                      "02: Pine Crest at pinecrst"),
            std::string::npos);
  EXPECT_EQ(page.find("After Race No"), std::string::npos);
  EXPECT_EQ(page.find("Race No 02 of 2"), std::string::npos);
}

// What the layout test reads of the page in the browser, one fact a line
// handed to report(): the page's width against the window's, the standings' and each race
// table's scrolled width against its box, each chart label's size in pixels and whether it lies
// inside its chart, where a wide table's driver cell stands when the table
// is scrolled to its end, and any element outside a scrolled box that
// sticks out of the window.
constexpr const char* MeasureLayout = R"js(
(() => {
  const lines = [];
  const root = document.documentElement;
  lines.push(['page', root.scrollWidth, root.clientWidth].join(' '));
  for (const box of document.querySelectorAll('#standings .scroll, .race .scroll')) {
    lines.push(['table', box.querySelector('table').className, box.scrollWidth,
                box.clientWidth].join(' '));
  }
  for (const text of document.querySelectorAll('svg.chart text')) {
    if (getComputedStyle(text).display === 'none') continue;
    const size = parseFloat(getComputedStyle(text).fontSize) * text.getScreenCTM().a;
    const r = text.getBoundingClientRect();
    const chart = text.ownerSVGElement.getBoundingClientRect();
    const inside = r.left >= chart.left - 0.5 && r.right <= chart.right + 0.5 &&
                   r.top >= chart.top - 0.5 && r.bottom <= chart.bottom + 0.5;
    lines.push(['label', size.toFixed(1), inside ? 'inside' : 'cut-off', text.textContent].join(' '));
  }
  for (const box of document.querySelectorAll('.scroll')) {
    const cell = box.querySelector('tbody td.driver');
    if (cell === null || box.scrollWidth <= box.clientWidth) continue;
    box.scrollLeft = box.scrollWidth;
    const left = cell.getBoundingClientRect().left - box.getBoundingClientRect().left;
    lines.push(['sticky', box.querySelector('table').className, Math.round(left)].join(' '));
  }
  for (const element of document.querySelectorAll('body *')) {
    if (element.closest('.scroll, svg, pre') !== null) continue;
    const r = element.getBoundingClientRect();
    if (r.width > 0 && (r.left < -0.5 || r.right > root.clientWidth + 0.5)) {
      lines.push(['outside', element.tagName, element.className].join(' '));
    }
  }
  report(lines.join('\n'));
})();
)js";

struct Layout {
  int pageWidth = 0;
  int windowWidth = 0;
  std::vector<std::string> tables;  // "class scrollWidth clientWidth"
  std::vector<std::pair<double, std::string>> labels;
  std::vector<std::string> sticky;  // "class left"
  std::vector<std::string> outside;
};

std::optional<Layout> MeasuredLayout(const fs::path& page, int width) {
  const std::optional<std::string> measured = test::MeasureInChromium(page, width, MeasureLayout);
  if (!measured) return std::nullopt;
  Layout layout;
  std::istringstream lines(*measured);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (what == "page") {
      std::istringstream(rest) >> layout.pageWidth >> layout.windowWidth;
    } else if (what == "table") {
      layout.tables.push_back(rest);
    } else if (what == "label") {
      layout.labels.emplace_back(std::stod(rest), rest.substr(rest.find(' ') + 1));
    } else if (what == "sticky") {
      layout.sticky.push_back(rest);
    } else if (what == "outside") {
      layout.outside.push_back(rest);
    }
  }
  return layout;
}

TEST_F(FullFieldSeason, EveryColumnInViewOnADesktopAndAPhoneLayoutThatScrollsUnderTheDriver) {
  if (!test::ChromiumInstalled()) {
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs Debian's "
                    "chromium): the page's layout is not measured";
  }
  const fs::path page = dir.path() / "season.html";
  {
    SCOPED_TRACE("1280 pixels wide");
    const std::optional<Layout> desktop = MeasuredLayout(page, 1280);
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->windowWidth, 1280);
    EXPECT_LE(desktop->pageWidth, desktop->windowWidth);
    // The standings, two races' results and race 1's qualifying, each whole in its box.
    ASSERT_EQ(desktop->tables.size(), 4u);
    for (const std::string& table : desktop->tables) {
      std::istringstream words(table);
      std::string cls;
      int scrolled = 0;
      int box = 0;
      words >> cls >> scrolled >> box;
      EXPECT_LE(scrolled, box) << table << ": an inner scroll bar";
    }
    EXPECT_EQ(desktop->outside, std::vector<std::string>{});
  }
  SCOPED_TRACE("390 pixels wide");
  const std::optional<Layout> phone = MeasuredLayout(page, 390);
  ASSERT_TRUE(phone);
  EXPECT_EQ(phone->windowWidth, 390);
  EXPECT_LE(phone->pageWidth, phone->windowWidth) << "the page scrolls sideways";
  EXPECT_EQ(phone->outside, std::vector<std::string>{});
  ASSERT_FALSE(phone->labels.empty());
  for (const auto& [size, label] : phone->labels) {
    EXPECT_GE(size, 10.0) << label;
    EXPECT_TRUE(label.starts_with("inside")) << size << " " << label;
  }
  // The standings and the race tables scroll; their driver column stays in
  // view, at the box's left edge once the table scrolls past it.
  ASSERT_GE(phone->sticky.size(), 3u);
  EXPECT_EQ(phone->sticky[0], "standings 0");
  for (const std::string& sticky : phone->sticky) {
    EXPECT_GE(std::stoi(sticky.substr(sticky.find(' '))), 0) << sticky;
  }
}

// A season of five races played step by step, each step's page written
// with its replay kept; race 3 has no stored result, and two drivers'
// names contain one another.
class KeptSeason {
 public:
  KeptSeason() {
    test::WriteText(dir.path() / "stintor.cal", test::CalendarText({{"Ashford 250", "ashford"},
                                                                    {"Pine Crest", "pinecrst"},
                                                                    {"Red Mesa", "redmesa"},
                                                                    {"Lake View", "lakeview"},
                                                                    {"Old Mill", "oldmill"}}));
    const std::vector<Line> races[] = {
        {{1, 2, 11, "Ray Hale", 200, 150},
         {2, 1, 7, Player, 200, 50},
         {3, 3, 22, "Bo Two", 198, 0}},
        {{1, 1, 7, Player, 120, 120},
         {2, 3, 31, "Ray Halewood", 120, 0},
         {3, 2, 11, "Ray Hale", 90, 0}},
        {},
        {{1, 3, 31, "Ray Halewood", 150, 90},
         {2, 1, 22, "Bo Two", 150, 60},
         {3, 2, 7, Player, 149, 0}},
        {{1, 1, 11, "Ray Hale", 180, 180}, {2, 2, 7, Player, 180, 0}, {3, 4, 40, "Cy New", 170, 0}},
    };
    for (int race = 1; race <= 5; ++race) {
      if (race != 3) WriteResult(race, races[race - 1]);
    }
    engine.paths.utilityDir = test::Dos(dir.path());
    engine.entries.playerName = Player;
  }

  void WriteResult(int race, const std::vector<Line>& lines) {
    test::WriteText(dir.path() / (RaceNumberText(race) + "race.stn"), StoredRaceText(lines));
  }

  void UseRace(int race) {
    const auto calendar = ReadCalendarLines(engine);
    engine.race = CalendarRace(race, ParseRaceLine(calendar->lines[race + 1]));
  }

  // The standings step: the race merged into the table and the page written.
  void Step(int race) {
    UseRace(race);
    if (ScoreRace(engine) == ScoreOutcome::Done) {
      EXPECT_TRUE(WriteSeasonPage(engine, CodePage::Windows1252)) << race;
    }
  }

  // The page with the whole season replayed, no kept replay at hand.
  std::string FullReplayPage() {
    const fs::path aside = dir.path() / "aside";
    std::error_code ec;
    fs::rename(Kept(), aside, ec);
    const std::string full = SeasonPageHtml(engine, CodePage::Windows1252);
    fs::rename(aside, Kept(), ec);
    return full;
  }

  fs::path Kept() const { return dir.path() / "season.rpl"; }

  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

// FNV-1a as the kept replay's check line gives it, for a file changed on
// purpose that is whole again.
std::string WithCheckLine(const std::string& text) {
  std::uint64_t sum = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    sum ^= static_cast<std::uint8_t>(c);
    sum *= 0x100000001b3ULL;
  }
  char line[32];
  std::snprintf(line, sizeof line, "check %016llx\n", static_cast<unsigned long long>(sum));
  return text + line;
}

std::string WithoutCheckLine(const std::string& text) {
  return text.substr(0, text.rfind("check "));
}

TEST(KeptReplay, EachStepKeepsItsRaceAndWritesThePageOfTheWholeSeason) {
  KeptSeason season;
  for (int race = 1; race <= 5; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    season.Step(race);
    if (race == 3) continue;  // no stored result, no page
    EXPECT_EQ(test::ReadText(season.dir.path() / "season.html"), season.FullReplayPage());
    const std::optional<KeptReplay> kept = ReadKeptReplay(season.engine);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->races.size(), static_cast<std::size_t>(race));
    // This season's table was made by the same merges as the replay's.
    EXPECT_EQ(host::ToDosText(kept->tableText), test::ReadText(season.dir.path() / "Stintor.pts"));
  }
  // A page for an earlier race takes the kept races it needs as they are.
  season.UseRace(4);
  EXPECT_EQ(SeasonPageHtml(season.engine, CodePage::Windows1252), season.FullReplayPage());
}

// A kept replay is taken by any build with the same points rule and the
// same version of the scoring and the merge. This season's kept standings
// and table are pinned with that version: a change to the scoring or the
// merge that changes them must raise KeptReplayVersion (kept_replay.h),
// then pin the new figures here, so that no player's replay made by the
// old code is taken.
TEST(KeptReplay, WhatItHoldsIsPinnedWithItsVersion) {
  KeptSeason season;
  for (int race = 1; race <= 5; ++race) season.Step(race);
  const std::string text = WithoutCheckLine(test::ReadText(season.Kept()));
  const std::size_t firstLine = text.find('\n') + 1;
  std::uint64_t sum = 0xcbf29ce484222325ULL;
  for (const char c : text.substr(firstLine)) {
    sum ^= static_cast<std::uint8_t>(c);
    sum *= 0x100000001b3ULL;
  }
  EXPECT_EQ(text.substr(0, firstLine), "stintor replay 2 ed3e742726a57c25\n");
  EXPECT_EQ(std::pair(KeptReplayVersion, sum), std::pair(1U, std::uint64_t{0x325f5429c372f919ULL}));
}

// Whatever befell the kept replay between two steps, the next page is the
// page of the season replayed from race 1.
TEST(KeptReplay, NoKeptReplayChangesAByteOfThePage) {
  using Change = std::function<void(KeptSeason&)>;
  const auto rewrite = [](KeptSeason& s, const std::function<std::string(std::string)>& edit) {
    test::WriteText(s.Kept(), edit(test::ReadText(s.Kept())));
  };
  const std::pair<const char*, Change> cases[] = {
      {"as the last step left it", [](KeptSeason&) {}},
      {"removed", [](KeptSeason& s) { fs::remove(s.Kept()); }},
      {"a byte changed",
       [&](KeptSeason& s) {
         rewrite(s, [](std::string text) {
           text[text.size() / 2] ^= 1;
           return text;
         });
       }},
      {"cut short",
       [&](KeptSeason& s) {
         rewrite(s, [](std::string text) { return text.substr(0, text.size() / 2); });
       }},
      {"empty",
       [&](KeptSeason& s) { rewrite(s, [](const std::string&) { return std::string(); }); }},
      {"made by other code",
       [&](KeptSeason& s) {
         rewrite(s, [](const std::string& text) {
           std::string body = WithoutCheckLine(text);
           body.replace(body.find(' ', 15) + 1, 8, "00000000");
           return WithCheckLine(body);
         });
       }},
      {"a race's digest changed, whole again",
       [&](KeptSeason& s) {
         rewrite(s, [](const std::string& text) {
           std::string body = WithoutCheckLine(text);
           const std::size_t digest = body.find("race ") + 5;
           body[digest] = body[digest] == '0' ? '1' : '0';
           return WithCheckLine(body);
         });
       }},
      {"race 1's result changed after it was kept",
       [](KeptSeason& s) {
         s.WriteResult(1, {{1, 1, 7, Player, 200, 200}, {2, 2, 11, "Ray Hale", 200, 0}});
       }},
      {"race 2's result gone after it was kept",
       [](KeptSeason& s) { fs::remove(s.dir.path() / "02race.stn"); }},
      {"a folder in its place",
       [](KeptSeason& s) {
         fs::remove(s.Kept());
         fs::create_directory(s.Kept());
       }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    KeptSeason season;
    for (int race = 1; race <= 3; ++race) season.Step(race);
    change(season);
    for (int race = 4; race <= 5; ++race) {
      season.Step(race);
      EXPECT_EQ(test::ReadText(season.dir.path() / "season.html"), season.FullReplayPage())
          << "race " << race;
    }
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
