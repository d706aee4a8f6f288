/*
 * Renders a season as one HTML page and writes it to disk after a race is scored. SeasonPageHtml
 * owns the document: it opens the page, passes one HtmlWriter through the section functions in
 * page order and takes the finished string. Each Close ends the innermost open element, so a
 * section function has to close exactly what it opened, on its early exits too. Names from the
 * season's data go out through Text, the page's own wording through Words. The per-race row
 * indexes are built once and shared by the overview and the leaders. WriteSeasonPage reads the
 * view, renders it and stores the results; PageWriter calls it from RaceScored.
 */
#include "report/season_page.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/corrections.h"
#include "engine/scoring.h"
#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/files.h"
#include "report/html_writer.h"
#include "report/kept_replay.h"
#include "report/season_chart.h"
#include "report/season_replay.h"
#include "report/season_style.h"
#include "report/season_view.h"
#include "report/signed_number.h"
#include "report/standings_gaps.h"

namespace stintor {
namespace {

// The most rows one leader card shows. A tie across the limit is cut by standings order: of six
// drivers with two wins each, the sixth in the standings is left out.
constexpr std::size_t LeaderRows = 5;

std::string Num(std::int64_t value) { return std::to_string(value); }

// A code point for HtmlWriter::Character, shown where a cell has no figure: the leader's gap, a
// race a driver has no row in, an unchanged place.
constexpr unsigned EnDash = 8211;

void NumCell(HtmlWriter& w, std::int64_t value) { w.Open("td").Number(value).Close(); }

// Writes one header row. textColumn counts from 0 and names the one column that gets the "driver"
// class: LeadersSection passes 0 for Driver, CalendarSection 1 for Event.
void Head(HtmlWriter& w, std::initializer_list<const char*> names, std::size_t textColumn = 2) {
  w.Open("tr");
  std::size_t column = 0;
  for (const char* name : names) {
    w.Open("th");
    if (column++ == textColumn) w.Attr("class", "driver");
    w.Words(name).Close();
  }
  w.Close();
}

// Leaves the row open: the caller adds its cells and then closes it.
void RowStart(HtmlWriter& w, bool player) {
  w.Open("tr");
  if (player) w.Attr("class", "player");
}

// An empty player name means that no player is known, and then no row is marked, not even one
// whose own name is empty. Otherwise the names must match exactly, case included.
bool IsPlayer(const std::string& name, const std::string& player) {
  return !player.empty() && name == player;
}

// Adds both bonuses into one figure, so 5 for a led lap and 5 for the most laps led show as +10.
// No bonus gives an empty string, which callers test before they add a title.
std::string BonusText(const RaceRow& row) {
  const int bonus = row.ledLapBonus + row.mostLedBonus;
  return bonus == 0 ? "" : SignedNumber(bonus);
}

// Call it only for a row whose BonusText is not empty: with neither bonus set it would still
// answer "most laps led".
std::string BonusTitle(const RaceRow& row) {
  if (row.ledLapBonus > 0 && row.mostLedBonus > 0) return "led a lap, most laps led";
  return row.ledLapBonus > 0 ? "led a lap" : "most laps led";
}

// ---- Sections ----

std::string Ordinal(std::size_t n) {
  // The last two digits are tested before the last one, because 11, 12 and 13 take "th" although
  // they end in 1, 2 and 3. So 21 gives 21st, but 112 has 12 as its last two digits and gives
  // 112th.
  const std::size_t tens = n % 100;
  const std::size_t ones = n % 10;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                       : ones == 1                ? "st"
                       : ones == 2                ? "nd"
                       : ones == 3                ? "rd"
                                                  : "th";
  return std::to_string(n) + suffix;
}

// The points rule the season is scored by, in words, from the rule itself.
void PointsRuleText(HtmlWriter& w, const PointsRule& rule) {
  w.Open("div").Attr("class", "rules").Attr("id", "points-rule");
  w.Open("h3").Words("How the points are given").Close();
  w.Open("p").Words("Points by finishing position (the order of the race's result lines): ");
  // The table is indexed from 0 and places count from 1, so pointsTable[0] is printed as the
  // points for 1st.
  for (std::size_t k = 0; k < rule.pointsTable.size(); ++k) {
    w.Words(k == 0 ? "" : ", ").Words(Ordinal(k + 1)).Words(" ").Number(rule.pointsTable[k]);
  }
  w.Words(".").Close();
  w.Open("p")
      .Words("Bonuses: ")
      .Words(SignedNumber(rule.ledLapBonus))
      .Words(" for leading a lap, ")
      .Words(SignedNumber(rule.mostLedBonus))
      .Words(" for leading the most laps");
  // With no unreached rows the exception does not exist, and the whole parenthesis is dropped.
  if (rule.mostLedUnreachedRows > 0) {
    w.Words(" (every driver tied on the most laps led scores it, but for the last ")
        .Words(rule.mostLedUnreachedRows == 1 ? std::string("one") : Num(rule.mostLedUnreachedRows))
        .Words(" of the field in laps-led order, unless he alone led the most)");
  }
  w.Words(".").Close();
  w.Open("p")
      .Words(
          "On equal points, a race's result keeps its drivers in laps-led order, then in "
          "the order of its lines; the standings keep them in the order they came into the season "
          "table (the first race's result, then each newcomer after them). A correction of the "
          "corrections file adds to or takes from a driver's points in its race.")
      .Close();
  w.Close();
}

// The season's corrections of a driver: their sum, and their reasons.
struct DriverCorrections {
  // The sum over all of the driver's corrections in the season; additions and deductions can
  // cancel out to 0.
  std::int64_t points = 0;
  // One entry per correction, joined by "; ", shown as the title of the driver's cell in the
  // standings.
  std::string reasons;
};

// Writes one cell of the move column. Attributes come before the content in each case, since they
// belong to the opening tag. Only Up and Down use gap.places; the other two moves have no distance
// to show.
void MoveCell(HtmlWriter& w, const StandingGap& gap) {
  w.Open("td");
  switch (gap.move) {
    case StandingMove::Up:
      w.Attr("class", "move up").Attr("title", "up " + Num(gap.places));
      w.Character(9650).Number(gap.places);
      break;
    case StandingMove::Down:
      w.Attr("class", "move down").Attr("title", "down " + Num(gap.places));
      w.Character(9660).Number(gap.places);
      break;
    case StandingMove::Same:
      w.Attr("class", "move").Attr("title", "same place").Character(EnDash);
      break;
    case StandingMove::New:
      w.Attr("class", "move new").Attr("title", "new in the standings").Words("new");
      break;
  }
  w.Close();
}

// Takes pointers so that the same list serves the whole season, under the standings, and a single
// race, under its result. Entries follow the order of the races given and, within a race, the
// order of its corrections. Callers leave out races without corrections, so the list is not
// written empty.
void CorrectionsList(HtmlWriter& w, const std::vector<const ReplayedRace*>& races,
                     const char* cls) {
  w.Open("ul").Attr("class", cls);
  for (const ReplayedRace* race : races) {
    for (const Correction& c : race->corrections) {
      w.Open("li")
          .Words("Race No ")
          .Text(race->raceNumberText)
          .Words(", ")
          .Text(c.driverName)
          .Words(" ")
          .Words(SignedNumber(c.points))
          .Words(" points: ")
          .Text(c.reason)
          .Close();
    }
  }
  w.Close();
}

void StandingsSection(HtmlWriter& w, const SeasonView& season) {
  const StandingsReport& s = season.standings;
  w.Open("section").Attr("id", "standings");
  w.Open("h2").Words("Standings").Close();
  // Before the first race there is no table to show, but the points rule still is. This exit
  // closes the section itself, as the normal end of the function does.
  if (season.lastRace == 0) {
    w.Open("p").Attr("class", "note").Words("No race scored yet.").Close();
    PointsRuleText(w, SeasonPointsRule);
    w.Close();
    return;
  }
  w.Open("p")
      .Attr("class", "note")
      .Words("Season standings after Race No ")
      .Text(s.raceNumberText)
      .Words(" at '")
      .Text(s.eventName)
      .Words("' ('")
      .Text(s.trackName)
      .Words("' track)")
      .Close();
  // The move is since the standings of the race before, when there was one.
  const std::vector<SeasonRow> none;
  // The last entry of races is the race the standings belong to, so the one before it sits at size
  // - 2: with three races that is races[1]. With fewer than two the reference binds to the empty
  // vector above, which therefore has to live as long as it does.
  const std::vector<SeasonRow>& before =
      season.races.size() >= 2 ? season.races[season.races.size() - 2].race.standings : none;
  // Holds one gap for each standings row in the same order; the loop below reads gaps[k] beside
  // s.rows[k].
  const std::vector<StandingGap> gaps = StandingsGaps(s.rows, before);
  std::vector<const ReplayedRace*> corrected;
  // The keys are views of the names inside season's corrections, not copies. They stay valid
  // because season is const here and outlives the map.
  std::unordered_map<std::string_view, DriverCorrections> corrections;
  for (const RaceView& race : season.races) {
    if (race.race.corrections.empty()) continue;
    corrected.push_back(&race.race);
    for (const Correction& c : race.race.corrections) {
      // The first correction of a driver creates an entry with 0 points and no reasons, and later
      // ones add to it. A driver given 10 in one race and docked 5 in another ends with 5 points
      // and two reasons.
      DriverCorrections& driver = corrections[c.driverName];
      driver.points += c.points;
      if (!driver.reasons.empty()) driver.reasons += "; ";
      driver.reasons +=
          "Race No " + race.race.raceNumberText + " " + SignedNumber(c.points) + ": " + c.reason;
    }
  }
  w.Open("div").Attr("class", "scroll");
  w.Open("table").Attr("class", "standings");
  w.Open("thead").Open("tr");
  w.Open("th").Words("Pos.").Close();
  w.Open("th").Attr("title", "since the race before").Words("move").Close();
  w.Open("th").Words("#num").Close();
  w.Open("th").Attr("class", "driver").Words("Driver").Close();
  w.Open("th").Words("points").Close();
  w.Open("th").Attr("title", "points behind the leader").Words("to 1st").Close();
  w.Open("th").Attr("title", "points behind the driver ahead").Words("to next").Close();
  // The column exists only when some race has a correction. The row loop makes the same test, and
  // the two must agree or the cells shift against their headings.
  if (!corrected.empty()) {
    w.Open("th").AttrWords("title", "the season's corrections").Words("corr.").Close();
  }
  // These nine headings must keep the same order as the nine values each row writes below.
  for (const char* head :
       {"starts", "wins", "poles", "lcompl", "lled", "top5", "top10", "best", "worst"}) {
    w.Open("th").Words(head).Close();
  }
  w.Close().Close();
  w.Open("tbody");
  for (std::size_t k = 0; k < s.rows.size(); ++k) {
    const SeasonRow& row = s.rows[k];
    const StandingGap& gap = gaps[k];
    RowStart(w, IsPlayer(row.driverName, season.player));
    NumCell(w, static_cast<std::int64_t>(k) + 1);
    // With no earlier standings to compare against, the cell stays blank instead of marking every
    // driver as new.
    if (before.empty()) {
      w.Open("td").Attr("class", "move").Close();
    } else {
      MoveCell(w, gap);
    }
    w.Element("td", CarNumberField(row.carNumber, "%d"));
    w.Open("td").Attr("class", "driver").Text(row.driverName).Close();
    NumCell(w, row.points);
    w.Open("td");
    if (k == 0) {
      w.Character(EnDash);
    } else {
      w.Number(gap.behindLeader);
    }
    w.Close().Open("td");
    // The gap to the driver ahead is optional, and a row without one gets a dash. It is tested by
    // itself rather than by the row number, as the gap to the leader is.
    if (gap.behindAhead) {
      w.Number(*gap.behindAhead);
    } else {
      w.Character(EnDash);
    }
    w.Close();
    if (!corrected.empty()) {
      // Looks the driver up without adding an entry. A driver with no correction gets an empty
      // cell, while one whose corrections cancel out still shows the sum and its reasons.
      const auto c = corrections.find(row.driverName);
      w.Open("td").Attr("class", "correction");
      if (c != corrections.end()) {
        w.Attr("title", c->second.reasons).Words(SignedNumber(c->second.points));
      }
      w.Close();
    }
    for (const std::int64_t count :
         {std::int64_t{row.starts}, std::int64_t{row.wins}, std::int64_t{row.poles},
          std::int64_t{row.lapsCompleted}, std::int64_t{row.lapsLed}, std::int64_t{row.top5},
          std::int64_t{row.top10}, std::int64_t{row.bestFinish}, std::int64_t{row.worstFinish}}) {
      NumCell(w, count);
    }
    w.Close();
  }
  w.Close().Close().Close();
  if (!corrected.empty()) {
    w.Open("h3").Attr("id", "corrections").Words("Corrections").Close();
    CorrectionsList(w, corrected, "corrections");
  }
  PointsRuleText(w, SeasonPointsRule);
  w.Close();
}

void NoRaceYet(HtmlWriter& w) {
  w.Open("p").Attr("class", "note").Words("No race scored yet.").Close();
}

// Only places the two charts: their labels and series come ready made in season.charts, and both
// use the same race labels. Until a race is there, each section keeps its heading and shows a
// note, so the menu's links still lead somewhere.
void ChartsSection(HtmlWriter& w, const SeasonView& season) {
  const bool any = !season.races.empty();
  w.Open("section").Attr("id", "points");
  w.Open("h2").Words("Points after each race").Close();
  w.Open("p")
      .Attr("class", "note")
      .Words("The ")
      .Number(static_cast<std::int64_t>(ChartLeaders))
      .Words(
          " leaders of the standings and you, scored race by race from the stored race "
          "results.")
      .Close();
  if (any) {
    PointsChart(w, season.charts.raceLabels, season.charts.points);
  } else {
    NoRaceYet(w);
  }
  w.Close();
  w.Open("section").Attr("id", "positions");
  w.Open("h2").Words("Finishing positions").Close();
  if (any) {
    PositionsChart(w, season.charts.raceLabels, season.charts.positions);
  } else {
    NoRaceYet(w);
  }
  w.Close();
}

// Each race's rows by driver name, race 1 first.
using RaceRowIndexes = std::vector<RowIndex<RaceRow>>;

// The column headings come from season.races and the cells from raceRows, so both must hold the
// same races in the same order. SeasonPageHtml builds raceRows from season.races for this.
void OverviewSection(HtmlWriter& w, const SeasonView& season, const RaceRowIndexes& raceRows) {
  w.Open("section").Attr("id", "overview");
  w.Open("h2").Words("Championship overview").Close();
  w.Open("p")
      .Attr("class", "note")
      .Words("Finishing position and points of each race; ")
      .Open("sup")
      .Words("+5")
      .Close()
      .Words(" led a lap, ")
      .Open("sup")
      .Words("+10")
      .Close()
      .Words(" led a lap and the most laps (a +5 without a lap led is the most-laps-led bonus).")
      .Close();
  w.Open("div").Attr("class", "scroll");
  w.Open("table").Attr("class", "overview");
  w.Open("thead").Open("tr");
  w.Open("th").Words("Pos.").Close();
  w.Open("th").Attr("class", "driver").Words("Driver").Close();
  for (const RaceView& race : season.races) {
    const std::string& nn = race.race.raceNumberText;
    // Links to the id that RaceArticle gives the race, "race-" and the same number text; a change
    // to one needs the other.
    w.Open("th").Open("a").Attr("href", "#race-" + nn).Text(nn).Close().Close();
  }
  w.Open("th").Words("Total").Close();
  w.Close().Close();
  w.Open("tbody");
  int position = 0;
  for (const SeasonRow& driver : season.standings.rows) {
    RowStart(w, IsPlayer(driver.driverName, season.player));
    NumCell(w, ++position);
    w.Open("td").Attr("class", "driver").Text(driver.driverName).Close();
    for (const RowIndex<RaceRow>& race : raceRows) {
      const RaceRow* row = race.Find(driver.driverName);
      w.Open("td");
      // A driver without a row in this race still needs a cell, or the later races would slide one
      // column to the left. The cell is closed here because continue skips the Close below.
      if (row == nullptr) {
        w.Character(EnDash).Close();
        continue;
      }
      w.Open("b").Number(row->finishPos).Close();
      w.Words(" ").Open("small").Number(row->points).Close();
      const std::string bonus = BonusText(*row);
      if (!bonus.empty()) w.Open("sup").Attr("title", BonusTitle(*row)).Words(bonus).Close();
      w.Close();
    }
    // Taken from the standings row, not added up from the cells before it. The two can differ
    // while the corrections file holds entries that the season table does not.
    w.Open("td").Attr("class", "total").Number(driver.points).Close();
    w.Close();
  }
  w.Close().Close().Close().Close();
}

using Count = std::int32_t SeasonRow::*;

// Ranks the drivers by one count and leaves out those with 0. It sorts pointers into the
// standings, so no row is copied. The stable sort keeps equal drivers in standings order: wins of
// 3, 1 and 3 for the first three drivers list the first, the third, then the second.
void LeaderCard(HtmlWriter& w, const SeasonView& season, const char* title, Count field) {
  std::vector<const SeasonRow*> rows;
  for (const SeasonRow& row : season.standings.rows) {
    if (row.*field > 0) rows.push_back(&row);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const SeasonRow* a, const SeasonRow* b) { return a->*field > b->*field; });
  w.Open("div").Attr("class", "card");
  w.Open("h3").Words(title).Close();
  if (rows.empty()) {
    w.Open("p").Attr("class", "note").Words("None yet.").Close();
    w.Close();
    return;
  }
  w.Open("table").Open("tbody");
  for (std::size_t k = 0; k < rows.size() && k < LeaderRows; ++k) {
    RowStart(w, IsPlayer(rows[k]->driverName, season.player));
    w.Open("td").Attr("class", "driver").Text(rows[k]->driverName).Close();
    NumCell(w, rows[k]->*field);
    w.Close();
  }
  w.Close().Close().Close();
}

void LeadersSection(HtmlWriter& w, const SeasonView& season, const RaceRowIndexes& raceRows) {
  w.Open("section").Attr("id", "leaders");
  w.Open("h2").Words("Season leaders").Close();
  w.Open("div").Attr("class", "cards");
  LeaderCard(w, season, "Wins", &SeasonRow::wins);
  LeaderCard(w, season, "Poles", &SeasonRow::poles);
  LeaderCard(w, season, "Laps led", &SeasonRow::lapsLed);
  LeaderCard(w, season, "Top 5", &SeasonRow::top5);
  LeaderCard(w, season, "Top 10", &SeasonRow::top10);
  w.Close();

  struct Average {
    const SeasonRow* driver;
    int races = 0;
    double average = 0;
  };
  std::vector<Average> averages;
  for (const SeasonRow& driver : season.standings.rows) {
    Average a{&driver};
    long sum = 0;
    for (const RowIndex<RaceRow>& race : raceRows) {
      const RaceRow* row = race.Find(driver.driverName);
      // Only races with a finishing position above 0 count, both in the sum and in the number of
      // races. A driver with finishes of 1 and 4 and no row in a third race averages 5 / 2.
      if (row == nullptr || row->finishPos <= 0) continue;
      ++a.races;
      sum += row->finishPos;
    }
    // Keeps drivers without a counted finish out of the table and avoids dividing by 0.
    if (a.races == 0) continue;
    // The cast makes this a floating-point division; with whole numbers 5 / 2 would give 2 instead
    // of 2.5.
    a.average = static_cast<double>(sum) / a.races;
    averages.push_back(a);
  }
  // The lowest average comes first, and equal averages stay in standings order.
  std::stable_sort(averages.begin(), averages.end(),
                   [](const Average& a, const Average& b) { return a.average < b.average; });
  w.Open("h3").Attr("id", "average").Words("Average finish").Close();
  w.Open("div").Attr("class", "scroll");
  w.Open("table").Attr("class", "average");
  w.Open("thead");
  Head(w, {"Driver", "races", "average", "best", "worst"}, 0);
  w.Close().Open("tbody");
  for (const Average& a : averages) {
    RowStart(w, IsPlayer(a.driver->driverName, season.player));
    w.Open("td").Attr("class", "driver").Text(a.driver->driverName).Close();
    NumCell(w, a.races);
    w.Element("td", DecimalText(a.average, 2));
    // Best and worst are the standings row's own figures, whereas the races and the average beside
    // them were worked out from the race rows above.
    NumCell(w, a.driver->bestFinish);
    NumCell(w, a.driver->worstFinish);
    w.Close();
  }
  w.Close().Close().Close().Close();
}

// A race's table, cell by cell, written twice from the same cells: as a
// table on screen and, for print, as columns of plain text, which a
// browser prints many times faster than thousands of table cells.
struct RaceCell {
  // Not explicit, so the braced lists in the table builders can turn a plain string into a cell.
  RaceCell(std::string cellText, const char* cellClass = nullptr, std::string cellTitle = {})
      : text(std::move(cellText)), cls(cellClass), title(std::move(cellTitle)) {}
  std::string text;   // the cell's text, as the printed columns show it
  bool pole = false;  // on screen, the driver's mark of the pole
  // Null writes no class attribute. Only the pointer is kept, so it has to outlive the table; the
  // callers pass string literals.
  const char* cls = nullptr;
  // The cell's tooltip on screen; empty writes no title attribute, and the printed columns do not
  // show it.
  std::string title;
};

struct RaceColumn {
  const char* head;
  const char* cls = nullptr;  // a column of text, left-aligned: "driver" or "text"
};

// Each row holds its cells in the order of columns. The player list needs one entry per row,
// pushed together with it, because PutRaceTable reads player[r] for each row without a check.
struct RaceTable {
  const char* cls;
  std::vector<RaceColumn> columns;
  std::vector<std::vector<RaceCell>> rows;
  std::vector<bool> player;  // by row
};

// Writes the screen table first and then the same cells as preformatted text. The table's cls
// serves as the class of the first and as the data-table attribute of the second.
void PutRaceTable(HtmlWriter& w, const RaceTable& table) {
  w.Open("div").Attr("class", "scroll");
  w.Open("table").Attr("class", table.cls);
  w.Open("thead").Open("tr");
  for (const RaceColumn& column : table.columns) {
    w.Open("th");
    if (column.cls != nullptr) w.Attr("class", column.cls);
    w.Words(column.head).Close();
  }
  w.Close().Close();
  w.Open("tbody");
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    RowStart(w, table.player[r]);
    for (const RaceCell& cell : table.rows[r]) {
      w.Open("td");
      if (cell.cls != nullptr) w.Attr("class", cell.cls);
      if (!cell.title.empty()) w.Attr("title", cell.title);
      w.Text(cell.text);
      // The mark is added beside the text, not into it, so it neither widens the printed column
      // nor appears in it.
      if (cell.pole) {
        w.Open("span").Attr("class", "pole").Attr("title", "started first").Words("pole").Close();
      }
      w.Close();
    }
    w.Close();
  }
  w.Close().Close().Close();
  // The printed columns, each as wide as its widest text.
  std::vector<std::size_t> widths;
  // Starts each column at the width of its heading, so a heading longer than all its values still
  // fits.
  for (const RaceColumn& column : table.columns)
    widths.push_back(std::string_view(column.head).size());
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      // Sizes are in bytes, taken before the writer converts the text. The two code pages used
      // here store one character per byte, so bytes count characters; in UTF-8 an accented name
      // would count too many and its column would drift.
      widths[c] = std::max(widths[c], row[c].text.size());
    }
  }
  // Builds one printed line from a function that gives the text of column c. Text columns are
  // padded on the right and number columns on the left: under the heading "Pos." the value 7
  // becomes three blanks and a 7. Two blanks separate the columns, and blanks at the end of the
  // line are cut.
  auto putLine = [&](auto textOf) {
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::string_view text = textOf(c);
      // The sizes are unsigned, so the min keeps the difference at 0 or more instead of letting it
      // wrap to a huge count of blanks.
      const std::string pad(widths[c] - std::min(widths[c], text.size()), ' ');
      if (c > 0) line += "  ";
      if (table.columns[c].cls != nullptr) {
        line += text;
        line += pad;
      } else {
        line += pad;
        line += text;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    w.Text(line).LineBreak();
  };
  w.Open("pre").Attr("class", "print").Attr("data-table", table.cls);
  putLine([&](std::size_t c) { return std::string_view(table.columns[c].head); });
  for (const auto& row : table.rows) {
    // A row with fewer cells than columns prints blanks for the rest.
    putLine([&](std::size_t c) { return c < row.size() ? std::string_view(row[c].text) : ""; });
  }
  w.Close();
}

void PutQualifyingTable(HtmlWriter& w, const RaceView& race, const std::string& player) {
  if (!race.qualifying) {
    w.Open("p")
        .Attr("class", "note")
        .Words("No qualifying report (")
        .Text(race.race.raceNumberText + "qual_r.stn")
        .Words(").")
        .Close();
    return;
  }
  const QualifyingReport& q = *race.qualifying;
  RaceTable table{"qualifying", {{"Pos."}, {"Driver", "driver"}}, {}, {}};
  // The speed column depends on the report. The row loop tests bySpeed again at the same place,
  // which keeps the times under their heading.
  if (q.bySpeed) table.columns.push_back({"qual_speed"});
  table.columns.push_back({"qual_time"});
  int position = 0;
  // The position shown is simply the row's place in the report, counted from 1.
  for (const QualifyingReportRow& row : q.rows) {
    std::vector<RaceCell> cells = {{Num(++position)}, {row.driverName, "driver"}};
    if (q.bySpeed) cells.push_back({Fixed3(row.qualSpeed)});
    cells.push_back({Fixed3(row.gridSeconds)});
    table.rows.push_back(std::move(cells));
    table.player.push_back(IsPlayer(row.driverName, player));
  }
  PutRaceTable(w, table);
}

void PutResultTable(HtmlWriter& w, const RaceView& race, const std::string& player) {
  if (!race.race.resultFound) {
    w.Open("p")
        .Attr("class", "note")
        .Words("No stored race result (")
        .Text(race.race.raceNumberText)
        .Words("race.stn).")
        .Close();
    return;
  }
  RaceTable table{"result",
                  {{"Fin."},
                   {"start"},
                   {"#num"},
                   {"Driver", "driver"},
                   {"laps"},
                   {"led"},
                   {"status", "text"},
                   {"points"},
                   {"bonus"},
                   {"corr."}},
                  {},
                  {}};
  // Yields pointers to the race's own rows in finishing order, so raceRows itself is not
  // reordered.
  for (const RaceRow* in : InFinishingOrder(race.race.raceRows)) {
    const RaceRow& row = *in;
    RaceCell driver{row.driverName, "driver"};
    driver.pole = row.poles > 0;
    const std::string bonus = BonusText(row);
    std::string reasons;
    // A driver can have several corrections in one race; their reasons are joined by "; ", as in
    // the standings.
    for (const Correction& c : race.race.corrections) {
      if (c.driverName == row.driverName) {
        reasons += (reasons.empty() ? "" : "; ") + SignedNumber(c.points) + ": " + c.reason;
      }
    }
    // The ten cells follow the ten columns declared above. A correction of 0 leaves its cell
    // without text, though any reasons gathered above remain in the title.
    table.rows.push_back(
        {{Num(row.finishPos)},
         {Num(row.startPos)},
         {CarNumberField(row.carNumber, "%d")},
         std::move(driver),
         {Num(row.lapsCompleted)},
         {Num(row.lapsLed)},
         {row.status, "text"},
         {Num(row.points)},
         {bonus, "bonus", bonus.empty() ? "" : BonusTitle(row)},
         {row.correction == 0 ? "" : SignedNumber(row.correction), "correction", reasons}});
    table.player.push_back(IsPlayer(row.driverName, player));
  }
  PutRaceTable(w, table);
  // The braces make a list of just this race, so CorrectionsList prints its corrections alone.
  if (!race.race.corrections.empty()) CorrectionsList(w, {&race.race}, "corrections");
}

// A race's part of the page, from that race alone.
void RaceArticle(HtmlWriter& w, const RaceView& race, const std::string& player) {
  const ReplayedRace& r = race.race;
  // The id is the target of the race links in the overview's headings and in the calendar, which
  // build it from the same number text.
  w.Open("article").Attr("class", "race").Attr("id", "race-" + r.raceNumberText);
  w.Open("h3")
      .Words("Race No ")
      .Text(r.raceNumberText)
      .Words(": ")
      .Text(r.calendar.eventName)
      .Words(" at ")
      .Text(r.calendar.trackName)
      .Close();
  w.Open("p").Attr("class", "note").Number(r.calendar.carCount).Words(" cars").Close();
  w.Open("div").Attr("class", "races");
  w.Open("div").Open("h4").Words("Qualifying").Close();
  PutQualifyingTable(w, race, player);
  // Ends the qualifying block before the result's begins; both sit side by side in the "races"
  // element, which the last line closes along with the article.
  w.Close().Open("div").Open("h4").Words("Race result").Close();
  PutResultTable(w, race, player);
  w.Close().Close().Close();
}

// The largest part of a long season's page: the races, the last first.
void RacesSection(HtmlWriter& w, const SeasonView& season) {
  w.Open("section").Attr("id", "races");
  w.Open("h2").Words("Races").Close();
  for (auto it = season.races.rbegin(); it != season.races.rend(); ++it) {
    RaceArticle(w, *it, season.player);
  }
  w.Close();
}

void CalendarSection(HtmlWriter& w, const SeasonView& season) {
  w.Open("section").Attr("id", "calendar");
  w.Open("h2").Words("Calendar").Close();
  w.Open("div").Attr("class", "scroll");
  w.Open("table").Attr("class", "calendar");
  w.Open("thead");
  Head(w, {"No", "Event", "Track", "cars", "status"}, 1);
  w.Close().Open("tbody");
  const auto& calendar = season.calendar;
  for (std::size_t i = 0; i < calendar.size(); ++i) {
    // Calendar index i is race i + 1. With lastRace at 3, races 1 to 3 link to their articles,
    // race 4 is "next" and the later ones have an empty status.
    const int number = static_cast<int>(i) + 1;
    const bool run = number <= season.lastRace;
    const bool next = number == season.lastRace + 1;
    const std::string nn = RaceNumberText(number);
    w.Open("tr");
    if (next) w.Attr("class", "next");
    w.Element("td", nn);
    w.Open("td").Attr("class", "text").Text(calendar[i].eventName).Close();
    w.Open("td").Attr("class", "text").Text(calendar[i].trackName).Close();
    NumCell(w, calendar[i].carCount);
    w.Open("td");
    if (run) {
      w.Open("a").Attr("href", "#race-" + nn).Words("run").Close();
    } else if (next) {
      w.Words("next");
    }
    w.Close().Close();
  }
  w.Close().Close().Close();
  if (season.lastRace >= static_cast<int>(calendar.size())) {
    w.Open("p").Attr("class", "note").Words("The season is over.").Close();
  }
  w.Close();
}

void PastSeasonsSection(HtmlWriter& w, const SeasonView& season) {
  // The menu makes the same test, so its link to this section is written exactly when the section
  // is.
  if (season.pastSeasons.empty()) return;
  w.Open("section").Attr("id", "past-seasons");
  w.Open("h2").Words("Past seasons").Close();
  w.Open("ul").Attr("class", "past-seasons");
  for (const PastSeasonPage& past : season.pastSeasons) {
    w.Open("li");
    // A past season without a page has an empty href and is named without a link. The Close after
    // the number repeats this test, since an unmatched one would end the list item instead.
    if (!past.href.empty()) w.Open("a").Attr("href", past.href);
    w.Words("Season ").Number(past.number);
    if (!past.href.empty()) w.Close();
    w.Words(" (").Text(past.name);
    if (past.href.empty()) w.Words(", no season page");
    w.Words(")").Close();
  }
  w.Close().Close();
}

// Until a rebuild the page would mix two seasons without a word: the
// standings from the table, the races from their results with the
// corrections.
void CorrectionsNotInTableNote(HtmlWriter& w, const SeasonView& season) {
  if (season.correctionsNotInTable.empty()) return;
  w.Open("p").Attr("class", "note");
  w.Open("strong")
      .Text(season.correctionsFile)
      .Words(" holds corrections that the season table ")
      .Text(season.tableFile)
      .Words(" does not hold yet")
      .Close();
  w.Words(" (");
  bool first = true;
  for (const std::string& name : season.correctionsNotInTable) {
    // Puts the comma before each name but the first, so none trails at the end.
    if (!first) w.Words(", ");
    first = false;
    w.Text(name);
  }
  w.Words(
      "): the standings and the overview's totals are the table's, without them; each race's "
      "points, the charts and the corrections are with them. ");
  w.Open("b").Words("stintor_report --rebuild").Close();
  w.Words(" takes them in.").Close();
}

// Has to be the very first thing on the page, as browsers fall back to quirks mode without it. It
// goes out through Markup because its angle brackets must reach the file as they are.
constexpr FixedMarkup Doctype = "<!DOCTYPE html>\n";

}  // namespace

std::string SeasonPageHtml(const SeasonView& season) {
  const std::string& nn = season.standings.raceNumberText;
  const auto races = static_cast<std::int64_t>(season.calendar.size());
  // The season is complete once the calendar's last race is scored.
  const bool complete =
      season.lastRace > 0 && std::cmp_greater_equal(season.lastRace, season.calendar.size());
  // The leader counts as champion only once the season is complete; until then, or with empty
  // standings, this is null and each use below tests it.
  const SeasonRow* champion =
      complete && !season.standings.rows.empty() ? &season.standings.rows.front() : nullptr;
  HtmlWriter w(season.page);
  auto lastEvent = [&] {
    w.Text(season.standings.eventName).Words(" at ").Text(season.standings.trackName);
  };
  // Room for the races' tables at once, rather than copy after copy.
  constexpr std::size_t PageRoom = std::size_t{64} << 10;
  // An estimate that grows with the season: ten races reserve 64 + 10 * 16 = 224 KiB.
  constexpr std::size_t RaceRoom = std::size_t{16} << 10;
  w.Reserve(PageRoom + RaceRoom * season.races.size());
  w.Markup(Doctype);
  w.Open("html").Attr("lang", "en");
  w.Open("head");
  w.Open("meta").Attr("charset", "utf-8").SelfClose();
  w.Open("meta")
      .Attr("name", "viewport")
      .Attr("content", "width=device-width, initial-scale=1")
      .SelfClose();
  w.Open("title").Words("Stintor season ");
  if (complete) {
    w.Words("complete");
    if (champion != nullptr) w.Words(": champion ").Text(champion->driverName);
  } else {
    w.Words("after Race No ").Text(nn);
  }
  w.Close();
  // The style sheet is embedded in the page, so the file needs no second one beside it.
  w.Open("style").Markup(SeasonPageStyle).Close();
  w.Close();
  w.Open("body");
  w.Open("header");
  w.Open("h1").Words("Stintor season").Close();
  if (champion != nullptr) {
    w.Open("p")
        .Attr("class", "champion")
        .Words("Champion: ")
        .Text(champion->driverName)
        .Words(", ")
        .Number(champion->points)
        .Words(" points")
        .Close();
  }
  w.Open("p");
  if (complete) {
    w.Words("The season is complete: all ").Number(races).Words(" races run, the last Race No ");
    w.Text(nn).Words(": ");
    lastEvent();
  } else if (season.lastRace == 0) {
    w.Words("No race of ").Number(races).Words(" scored yet");
  } else {
    w.Words("After Race No ").Text(nn).Words(" of ").Number(races).Words(": ");
    lastEvent();
  }
  if (!season.player.empty())
    w.Words(" ").Character(183).Words(" you drive as ").Text(season.player);
  w.Close();
  CorrectionsNotInTableNote(w, season);
  w.Close();
  w.Open("nav");
  // Each id must match the id of a section written below. Only the first entry spells out
  // std::pair, which gives the list its element type for the rest.
  for (const auto& [id, title] : {std::pair{"#standings", "Standings"},
                                  {"#points", "Points"},
                                  {"#positions", "Positions"},
                                  {"#overview", "Overview"},
                                  {"#leaders", "Leaders"},
                                  {"#races", "Races"},
                                  {"#calendar", "Calendar"}}) {
    w.Open("a").Attr("href", id).Words(title).Close();
  }
  if (!season.pastSeasons.empty()) {
    w.Open("a").Attr("href", "#past-seasons").Words("Past seasons").Close();
  }
  w.Close();
  w.Open("main");
  StandingsSection(w, season);
  ChartsSection(w, season);
  // Lets the overview and the leaders find a driver's row by name in each race. One index per
  // race, in the order of season.races, which OverviewSection relies on for its columns.
  RaceRowIndexes raceRows;
  raceRows.reserve(season.races.size());
  for (const RaceView& race : season.races) raceRows.emplace_back(race.race.raceRows);
  OverviewSection(w, season, raceRows);
  LeadersSection(w, season, raceRows);
  RacesSection(w, season);
  CalendarSection(w, season);
  PastSeasonsSection(w, season);
  w.Close();
  w.Open("footer")
      .Words("Written by Stintor after the standings of Race No ")
      .Text(nn)
      .Words(
          ". Printed, the page leaves out its menu bar and the championship overview, whose "
          "figures each race's result holds; each race's qualifying and result print as columns "
          "of text.")
      .Close();
  w.Close().Close();
  w.LineBreak();
  return w.Take();
}

// Only renders: the null says that no replay is wanted back for keeping, and nothing is written to
// disk here.
std::string SeasonPageHtml(const Engine& engine, CodePage page) {
  return SeasonPageHtml(ReadSeasonView(engine, page, nullptr));
}

// Returns true only when the page itself was written whole. The result of storing the replay does
// not count, and when ReadSeasonView leaves keep empty that step is skipped.
bool WriteSeasonPage(const Engine& engine, CodePage page) {
  std::optional<KeptReplay> keep;
  const std::string html = SeasonPageHtml(ReadSeasonView(engine, page, &keep));
  // Before the page, so that a page on disk always has its replay kept.
  // Only the next step's speed depends on it: a replay that could not be
  // kept is made again then.
  if (keep) WriteKeptReplay(engine, *keep);
  return host::WriteWholeFile(SeasonFilePath(engine, SeasonFile::SeasonPage), host::Bytes(html)) ==
         host::WriteOutcome::Written;
}

namespace {

class PageWriter : public ReportWriter {
 public:
  explicit PageWriter(CodePage page) : page_(page) {}
  // Rewrites the whole page for the season as it now stands. On failure it shows a message naming
  // the page's file and returns false to the caller.
  bool RaceScored(Engine& engine) override {
    if (WriteSeasonPage(engine, page_)) return true;
    engine.ui.Show(
        {Message::SeasonPageNotWritten, SeasonFileName(engine, SeasonFile::SeasonPage), {}});
    return false;
  }

 private:
  // The only state, fixed at construction: the code page the season's names are read in.
  CodePage page_;
};

}  // namespace

ReportWriter& SeasonPageWriter(CodePage page) {
  // Both writers are built on the first call and live until the program ends, so the returned
  // reference stays valid and repeated calls share the same object. A page other than Dos437 gets
  // the Windows1252 writer, so a further code page would need its own here.
  static PageWriter dos437(CodePage::Dos437);
  static PageWriter windows1252(CodePage::Windows1252);
  return page == CodePage::Dos437 ? dos437 : windows1252;
}

}  // namespace stintor
