// The page as a function of the season's view alone: a view made in
// memory, with markup in every text a season's files can hold, gives a
// strict page in which none of it is markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html_check.h"
#include "report/season_page.h"
#include "report/season_view.h"

namespace stintor {
namespace {

// Builds a season of two calendar entries with only the first race run, so lastRace is 1 and races
// holds one view. Each hostile text ends in its own capital letter, which lets a test tell which
// one reached the page.
SeasonView HostileSeason() {
  // Holds the five characters that matter to HTML in text and quoted attributes; the i tag is
  // never closed.
  const std::string bad = "<i>'&\"";
  SeasonView season;
  season.page = CodePage::Dos437;
  season.player = bad + "P";
  season.lastRace = 1;
  season.standings.raceNumberText = "01";
  season.standings.eventName = bad + "E";
  season.standings.trackName = bad + "T";
  CalendarEntry calendar;
  calendar.eventName = season.standings.eventName;
  calendar.trackName = season.standings.trackName;
  calendar.carCount = 2;
  season.calendar = {calendar, calendar};
  RaceRow first;
  first.driverName = season.player;
  first.points = 185;
  first.starts = 1;
  first.finishPos = 1;
  first.startPos = 1;
  first.poles = 1;
  first.ledLapBonus = 5;
  first.correction = -5;
  first.status = bad + "S";
  // Copied after first is complete, so the status, points and bonus carry over and only the
  // differences are set below.
  RaceRow second = first;
  second.driverName = bad + "D";
  second.finishPos = 2;
  second.poles = 0;
  second.correction = 0;
  RaceView race;
  race.race.raceNumber = 1;
  race.race.raceNumberText = "01";
  race.race.calendar = calendar;
  race.race.resultFound = true;
  race.race.raceRows = {first, second};
  race.race.standings = {first, second};
  // The only place the R text enters the view; the -5 matches first.correction.
  race.race.corrections = {{1, 1, first.driverName, -5, bad + "R"}};
  race.qualifying = QualifyingReport{"01", calendar.trackName, true, {{second.driverName, 1, 2}}};
  season.races = {race};
  season.standings.rows = race.race.standings;
  season.charts.raceLabels = {"01"};
  season.charts.points = {{first.driverName, true, {185.0}}, {second.driverName, false, {180.0}}};
  season.charts.positions = {{first.driverName, true, {1.0}}, {second.driverName, false, {2.0}}};
  // The N text enters only here, so finding it depends on past seasons being shown.
  season.pastSeasons = {{1, bad + "N", "seasons/01/season.html"}};
  season.correctionsNotInTable = {second.driverName};
  season.correctionsFile = "stintor.cor";
  season.tableFile = "points.stn";
  return season;
}

TEST(SeasonView, EveryTextOfTheSeasonStaysText) {
  const std::string html = SeasonPageHtml(HostileSeason());
  // Comparing with an empty list makes a failure print the problems themselves.
  EXPECT_EQ(test::HtmlProblems(html), std::vector<std::string>{});
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  // Each of them written, escaped, where the page shows it.
  for (const char* shown : {"P", "E", "T", "S", "D", "R", "N"}) {
    // Matches text escaped exactly once: a second pass would turn &lt; into &amp;lt; and fail. One
    // occurrence per letter is enough.
    EXPECT_NE(html.find(std::string("&lt;i&gt;&#39;&amp;&quot;") + shown), std::string::npos)
        << shown;
  }
}

TEST(SeasonView, ThePageIsTheSameForTheSameView) {
  // The view is built twice, so equal pages cannot rest on sharing one object.
  EXPECT_EQ(SeasonPageHtml(HostileSeason()), SeasonPageHtml(HostileSeason()));
}

}  // namespace
}  // namespace stintor
