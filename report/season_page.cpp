#include "report/season_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/calendar.h"
#include "engine/corrections.h"
#include "engine/new_season.h"
#include "engine/qualifying.h"
#include "engine/scoring.h"
#include "engine/season_files.h"
#include "engine/season_table.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "report/code_page.h"
#include "report/kept_replay.h"
#include "report/season_replay.h"
#include "report/standings_gaps.h"

namespace stintor {
namespace {

// Drivers drawn in the charts besides the player: the leaders.
constexpr std::size_t ChartLeaders = 5;
constexpr std::size_t LeaderRows = 5;

const std::array<const char*, 6> SeriesColors = {"#1f5fa8", "#2e8b3a", "#7b3fa0",
                                                 "#d07a12", "#6b4f2a", "#168a8a"};
constexpr const char* PlayerColor = "#c8102e";

constexpr std::string_view Style = R"(
:root { color-scheme: light; --ink: #1c2430; --muted: #5b6573; --line: #d5dbe3;
  --band: #f3f6fa; --accent: #1f5fa8; --player: #fff1c2; }
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif;
  color: var(--ink); background: #fff; }
header { background: #14365e; color: #fff; padding: 18px 16px 14px; }
header h1 { margin: 0; font-size: 1.6em; letter-spacing: .02em; }
header p { margin: 4px 0 0; color: #d8e4f2; }
nav { background: #eef2f7; border-bottom: 1px solid var(--line); padding: 6px 12px;
  position: sticky; top: 0; }
nav a { display: inline-block; margin: 2px 10px 2px 0; color: var(--accent);
  text-decoration: none; font-weight: 600; }
main { max-width: 1260px; margin: 0 auto; padding: 8px 14px 32px; }
section { margin-top: 22px; }
h2 { font-size: 1.25em; border-bottom: 2px solid var(--accent); padding-bottom: 3px; margin: 0 0 10px; }
h3 { font-size: 1.05em; margin: 18px 0 6px; }
p.note { color: var(--muted); margin: 4px 0 8px; }
.scroll { overflow-x: auto; -webkit-overflow-scrolling: touch; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 3px 6px; text-align: right; white-space: nowrap; border-bottom: 1px solid var(--line); }
th { background: var(--band); font-weight: 600; }
td.driver, th.driver, td.text, th.text { text-align: left; }
/* A wide table scrolls under its driver column, which stays in place. */
td.driver, th.driver { position: sticky; left: 0; background: #fff; }
th.driver { background: var(--band); }
tbody tr:nth-child(even) td.driver { background: #fafbfd; }
tbody tr:nth-child(even) { background: #fafbfd; }
tr.player, tbody tr.player:nth-child(even), tr.player td.driver,
tbody tr.player:nth-child(even) td.driver { background: var(--player); font-weight: 700; }
tr.player td.driver::after { content: " \25C0  you"; color: #8a5a00; font-weight: 600; }
td.bonus { color: #8a5a00; }
td.move { text-align: center; color: var(--muted); }
td.move.up { color: #1d7a34; }
td.move.down { color: #b0202e; }
td.correction { color: #b0202e; }
ul.corrections, ul.past-seasons { margin: 6px 0 10px; padding-left: 20px; }
.rules p { margin: 4px 0; color: var(--muted); font-size: .9em; }
.pole { font-size: .75em; background: #14365e; color: #fff; border-radius: 3px; padding: 0 4px;
  margin-left: 4px; vertical-align: 1px; }
table.overview td { text-align: center; }
table.overview td.driver { text-align: left; }
table.overview td.total { font-weight: 700; text-align: right; }
table.overview b { display: inline-block; min-width: 1.6em; }
table.overview small { color: var(--muted); }
table.overview sup { color: #8a5a00; }
figure { margin: 0; }
svg.chart { width: 100%; max-width: 760px; height: auto; display: block; }
svg.chart text { font: 12px system-ui, "DejaVu Sans", sans-serif; fill: var(--muted); }
p.champion { font-size: 1.25em; font-weight: 700; color: #fff; }
svg.chart .grid { stroke: #e3e8ee; }
svg.chart .axis { stroke: #8892a0; }
ul.legend { list-style: none; padding: 0; margin: 6px 0 0; display: flex; flex-wrap: wrap; gap: 4px 16px; }
ul.legend li { display: flex; align-items: center; gap: 6px; }
ul.legend svg { width: 26px; height: 10px; }
.cards { display: grid; grid-template-columns: repeat(auto-fill, minmax(200px, 1fr)); gap: 12px; }
.card { border: 1px solid var(--line); border-radius: 6px; padding: 8px 10px; }
.card h3 { margin: 0 0 4px; }
.card table { width: 100%; }
.card td.driver { white-space: normal; position: static; }
.races { display: flex; flex-wrap: wrap; align-items: flex-start; gap: 8px 24px; }
.races > div { flex: 0 1 auto; min-width: 0; max-width: 100%; }
pre.print { display: none; margin: 0 0 8px; font: 7.5pt/1.2 "DejaVu Sans Mono", monospace; }
tr.next { background: #e4f0ff; font-weight: 600; }
footer { color: var(--muted); font-size: .85em; text-align: center; padding: 12px; }
@media (max-width: 600px) {
  body { font-size: 14px; }
  th, td { padding: 3px 5px; }
  header h1 { font-size: 1.3em; }
  /* The charts are drawn at less than half their size: labels of 22 units
     are 10.5 pixels on a phone 390 pixels wide. */
  svg.chart text { font-size: 22px; }
  svg.chart text.minor, svg.chart text.y-title { display: none; }
}
@media print {
  nav { display: none; }
  header { background: none; color: #000; padding: 0; }
  header p, p.champion { color: #000; }
  body { font-size: 10pt; }
  .scroll { overflow: visible; }
  tr.player, tr.player td.driver { background: #eee; }
  td.driver, th.driver { position: static; }
  .races { display: block; }
  .race .scroll, #overview { display: none; }
  pre.print { display: block; }
}
)";

void AppendHtmlText(std::string& out, std::string_view text, CodePage page) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        AppendUtf8(out, CodePoint(byte, page));
    }
  }
}

std::string Fixed(double value, int decimals) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, decimals);
  return std::string(text.data(), result.ptr);
}

std::string Num(std::int64_t value) { return std::to_string(value); }

// Appends the pieces in order, without a temporary string for each join.
void Put(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) out += piece;
}

void PutCell(std::string& out, std::string_view html, const char* cls = nullptr) {
  if (cls == nullptr) {
    Put(out, {"<td>", html, "</td>"});
  } else {
    Put(out, {"<td class=\"", cls, "\">", html, "</td>"});
  }
}

std::string Cell(std::string_view html, const char* cls = nullptr) {
  std::string cell;
  PutCell(cell, html, cls);
  return cell;
}

// A whole number's cell.
void PutNumCell(std::string& out, std::int64_t value, const char* cls = nullptr) {
  std::array<char, 24> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  PutCell(out, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())), cls);
}

void PutTextCell(std::string& out, std::string_view text, CodePage page,
                 const char* cls = nullptr) {
  out += cls == nullptr ? "<td>" : "<td class=\"";
  if (cls != nullptr) Put(out, {cls, "\">"});
  AppendHtmlText(out, text, page);
  out += "</td>";
}

std::string Head(std::initializer_list<const char*> names, std::size_t textColumn = 2) {
  std::string row = "<tr>";
  std::size_t column = 0;
  for (const char* name : names) {
    row += column++ == textColumn ? "<th class=\"driver\">" : "<th>";
    row += name;
    row += "</th>";
  }
  return row + "</tr>";
}

std::string RowStart(bool player, const char* cls = nullptr) {
  if (player) return "<tr class=\"player\">";
  return cls == nullptr ? "<tr>" : std::string("<tr class=\"") + cls + "\">";
}

void PutRowStart(std::string& out, bool player) {
  out += player ? "<tr class=\"player\">" : "<tr>";
}

bool IsPlayer(const std::string& name, const std::string& player) {
  return !player.empty() && name == player;
}

// Rows by driver name: the first row of each name, as a search from the
// top finds it.
template <typename Row>
class RowIndex {
 public:
  explicit RowIndex(std::span<const Row> rows) {
    rows_.reserve(rows.size());
    for (const Row& row : rows) rows_.emplace(row.driverName, &row);
  }
  const Row* Find(const std::string& name) const {
    const auto at = rows_.find(name);
    return at == rows_.end() ? nullptr : at->second;
  }

 private:
  std::unordered_map<std::string_view, const Row*> rows_;
};

// What the page knows of one race of the season.
struct PageRace {
  const ReplayedRace* replayed;
  std::optional<QualifyingReport> qualifying;
  // The scored rows in finishing order.
  std::vector<const RaceRow*> finishOrder;
  RowIndex<RaceRow> raceRows;
  RowIndex<SeasonRow> standings;
};

// A past season kept beside this one (engine/new_season.h), as the page
// links it: its page's address from the utility folder, which holds this
// page; empty when its folder holds no page.
struct PastSeasonPage {
  int number = 0;
  std::string name;  // "seasons\01"
  std::string href;  // "seasons/01/season.html"
};

struct Season {
  std::vector<PastSeasonPage> pastSeasons;
  StandingsReport standings;
  std::string player;
  SeasonReplay replay;
  std::vector<PageRace> races;
  int lastRace = 0;
  // The drivers whose corrections the table does not hold yet, in
  // standings order: a correction written after its race was scored.
  std::vector<std::string> correctionsNotInTable;
  CodePage page = CodePage::Windows1252;  // the sim's, which its names are read in
};

const SeasonRow* RowOf(std::span<const SeasonRow> rows, const std::string& name) {
  const auto at = std::find_if(rows.begin(), rows.end(),
                               [&](const SeasonRow& row) { return row.driverName == name; });
  return at == rows.end() ? nullptr : &*at;
}

std::string BonusText(const RaceRow& row) {
  const int bonus = row.ledLapBonus + row.mostLedBonus;
  return bonus == 0 ? "" : "+" + Num(bonus);
}

std::string BonusTitle(const RaceRow& row) {
  if (row.ledLapBonus > 0 && row.mostLedBonus > 0) return "led a lap, most laps led";
  return row.ledLapBonus > 0 ? "led a lap" : "most laps led";
}

// ---- Charts ----

struct Series {
  std::string name;
  bool player = false;
  const char* color = "";
  std::vector<std::optional<double>> values;  // one per race
};

struct Axis {
  double low = 0;
  double high = 1;
  std::vector<double> ticks;
  bool inverted = false;  // the low value at the top
};

double NiceStep(double span, int ticks) {
  const double raw = span / ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (raw <= m * magnitude) return m * magnitude;
  }
  return 10 * magnitude;
}

constexpr double ChartWidth = 760;
constexpr double ChartHeight = 340;
constexpr double Right = 16;
constexpr double Top = 22;
constexpr double Bottom = 44;
// A digit of a label at the size a phone's style gives the labels (22
// units, 10.5 pixels on a screen 390 pixels wide), and the room between
// two race labels there.
constexpr double DigitWidth = 14;
constexpr double LabelGap = 8;

std::string Coord(double value) { return Fixed(value, 1); }

std::string LineChart(const char* id, const char* label, const char* yTitle,
                      const std::vector<std::string>& raceLabels, const std::vector<Series>& series,
                      const Axis& axis, CodePage page) {
  const std::size_t n = raceLabels.size();
  // Room on the left for the widest figure of the axis.
  std::size_t digits = 1;
  for (const double v : axis.ticks) digits = std::max(digits, Num(std::llround(v)).size());
  const double left = 20 + DigitWidth * static_cast<double>(digits);
  const double plotWidth = ChartWidth - left - Right;
  const double plotHeight = ChartHeight - Top - Bottom;
  // The first and the last race stand off the axes.
  constexpr double Inset = 24;
  // On a phone only every step-th race is labelled, so labels never meet.
  std::size_t labelStep = 1;
  if (n > 1) {
    const double spacing = (plotWidth - 2 * Inset) / static_cast<double>(n - 1);
    const double labelWidth = DigitWidth * static_cast<double>(raceLabels.back().size()) + LabelGap;
    labelStep = static_cast<std::size_t>(std::max(1.0, std::ceil(labelWidth / spacing)));
  }
  auto x = [&](std::size_t i) {
    if (n <= 1) return left + plotWidth / 2;
    return left + Inset +
           (plotWidth - 2 * Inset) * static_cast<double>(i) / static_cast<double>(n - 1);
  };
  auto y = [&](double v) {
    double share = (v - axis.low) / (axis.high - axis.low);
    if (axis.inverted) share = 1 - share;
    return Top + plotHeight * (1 - share);
  };
  std::string svg = std::string("<svg class=\"chart\" id=\"") + id +
                    "\" viewBox=\"0 0 760 340\" role=\"img\" aria-label=\"" + label +
                    "\" data-races=\"" + Num(static_cast<std::int64_t>(n)) +
                    "\" xmlns=\"http://www.w3.org/2000/svg\">";
  for (const double v : axis.ticks) {
    const std::string yy = Coord(y(v));
    Put(svg, {"<line class=\"grid\" x1=\"", Coord(left), "\" y1=\"", yy, "\" x2=\"",
              Coord(ChartWidth - Right), "\" y2=\"", yy, "\"/>"});
    Put(svg, {"<text x=\"", Coord(left - 6), "\" y=\"", Coord(y(v) + 4), "\" text-anchor=\"end\">",
              Num(std::llround(v)), "</text>"});
  }
  svg += "<line class=\"axis\" x1=\"" + Coord(left) + "\" y1=\"" + Coord(Top) + "\" x2=\"" +
         Coord(left) + "\" y2=\"" + Coord(ChartHeight - Bottom) + "\"/>";
  svg += "<line class=\"axis\" x1=\"" + Coord(left) + "\" y1=\"" + Coord(ChartHeight - Bottom) +
         "\" x2=\"" + Coord(ChartWidth - Right) + "\" y2=\"" + Coord(ChartHeight - Bottom) + "\"/>";
  for (std::size_t i = 0; i < n; ++i) {
    Put(svg, {"<text class=\"race-tick", i % labelStep == 0 ? "" : " minor", "\" x=\"", Coord(x(i)),
              "\" y=\"", Coord(ChartHeight - Bottom + 16), "\" text-anchor=\"middle\">",
              raceLabels[i], "</text>"});
  }
  svg += "<text x=\"" + Coord(left + plotWidth / 2) + "\" y=\"" + Coord(ChartHeight - 8) +
         "\" text-anchor=\"middle\">Race</text>";
  svg += "<text class=\"y-title\" transform=\"translate(14 " + Coord(Top + plotHeight / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + yTitle + "</text>";
  // The player's line last, so it lies on top.
  std::vector<const Series*> order;
  order.reserve(series.size());
  for (const Series& s : series) order.push_back(&s);
  std::stable_partition(order.begin(), order.end(), [](const Series* s) { return !s->player; });
  for (const Series* s : order) {
    const std::string width = s->player ? "3.5" : "2";
    std::string group = "<g data-driver=\"" + HtmlText(s->name, page) + "\">";
    std::string points;
    auto flush = [&] {
      if (!points.empty()) {
        Put(group, {"<polyline fill=\"none\" stroke=\"", s->color, "\" stroke-width=\"", width,
                    "\" stroke-linejoin=\"round\" points=\"", points, "\"/>"});
      }
      points.clear();
    };
    for (std::size_t i = 0; i < s->values.size(); ++i) {
      if (!s->values[i]) {
        flush();
        continue;
      }
      if (!points.empty()) points += ' ';
      points += Coord(x(i)) + "," + Coord(y(*s->values[i]));
    }
    flush();
    for (std::size_t i = 0; i < s->values.size(); ++i) {
      if (!s->values[i]) continue;
      group += "<circle cx=\"" + Coord(x(i)) + "\" cy=\"" + Coord(y(*s->values[i])) + "\" r=\"" +
               (s->player ? "4.5" : "3.5") + "\" fill=\"" + s->color + "\"><title>" +
               HtmlText(s->name, page) + ", race " + raceLabels[i] + ": " +
               Num(std::llround(*s->values[i])) + "</title></circle>";
    }
    svg += group + "</g>";
  }
  svg += "</svg>";
  std::string legend = "<ul class=\"legend\">";
  for (const Series& s : series) {
    legend += std::string(
                  "<li><svg viewBox=\"0 0 26 10\" aria-hidden=\"true\" "
                  "xmlns=\"http://www.w3.org/2000/svg\"><line x1=\"1\" y1=\"5\" x2=\"25\" "
                  "y2=\"5\" stroke=\"") +
              s.color + "\" stroke-width=\"" + (s.player ? "4" : "2.5") + "\"/></svg>" +
              HtmlText(s.name, page) + (s.player ? " (you)" : "") + "</li>";
  }
  legend += "</ul>";
  return "<figure>" + svg + legend + "</figure>";
}

// The leaders of the standings and the player, who is drawn in his colour.
std::vector<std::string> ChartDrivers(const Season& season) {
  std::vector<std::string> names;
  for (const SeasonRow& row : season.standings.rows) {
    if (names.size() == ChartLeaders) break;
    names.push_back(row.driverName);
  }
  const bool inStandings = RowOf(season.standings.rows, season.player) != nullptr;
  if (inStandings && std::find(names.begin(), names.end(), season.player) == names.end()) {
    names.push_back(season.player);
  }
  return names;
}

std::vector<Series> ChartSeries(const Season& season, bool positions) {
  std::vector<Series> series;
  std::size_t colour = 0;
  for (const std::string& name : ChartDrivers(season)) {
    Series s;
    s.name = name;
    s.player = IsPlayer(name, season.player);
    s.color = s.player ? PlayerColor : SeriesColors[colour++ % SeriesColors.size()];
    for (const PageRace& race : season.races) {
      std::optional<double> value;
      if (positions) {
        const RaceRow* row = race.raceRows.Find(name);
        if (row != nullptr && row->finishPos > 0) value = row->finishPos;
      } else if (const SeasonRow* row = race.standings.Find(name)) {
        value = row->points;
      }
      s.values.push_back(value);
    }
    series.push_back(std::move(s));
  }
  return series;
}

std::vector<std::string> RaceLabels(const Season& season) {
  std::vector<std::string> labels;
  for (const PageRace& race : season.races) labels.push_back(race.replayed->raceNumberText);
  return labels;
}

std::string PointsChart(const Season& season) {
  const std::vector<Series> series = ChartSeries(season, false);
  double top = 0;
  for (const Series& s : series) {
    for (const auto& v : s.values) top = std::max(top, v.value_or(0));
  }
  Axis axis;
  const double step = NiceStep(std::max(top, 10.0), 6);
  axis.high = std::ceil(std::max(top, 1.0) / step) * step;
  for (double v = 0; v <= axis.high + step / 2; v += step) axis.ticks.push_back(v);
  return LineChart("points-chart", "Points after each race", "Points", RaceLabels(season), series,
                   axis, season.page);
}

std::string PositionsChart(const Season& season) {
  const std::vector<Series> series = ChartSeries(season, true);
  double last = 1;
  for (const Series& s : series) {
    for (const auto& v : s.values) last = std::max(last, v.value_or(1));
  }
  // Position 1 at the top; ticks at 1 and every fifth place.
  Axis axis;
  axis.inverted = true;
  axis.low = 1;
  // A damaged result's far-off position widens the steps, not their number.
  const double step = last <= 10 ? 1 : std::max(5.0, NiceStep(last, 6));
  axis.high = std::max(2.0, std::ceil(last / step) * step);
  axis.ticks.push_back(1);
  for (double v = step == 1 ? 2 : step; v <= axis.high; v += step) axis.ticks.push_back(v);
  return LineChart("positions-chart", "Finishing position in each race", "Position",
                   RaceLabels(season), series, axis, season.page);
}

// ---- Sections ----

// A correction's points with their sign.
std::string Signed(std::int64_t points) { return (points > 0 ? "+" : "") + Num(points); }

std::string Ordinal(std::size_t n) {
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
std::string PointsRuleText(const PointsRule& rule) {
  std::string html =
      "<div class=\"rules\" id=\"points-rule\"><h3>How the points are given</h3><p>Points by "
      "finishing position (the order of the race's result lines): ";
  for (std::size_t k = 0; k < rule.pointsTable.size(); ++k) {
    Put(html, {k == 0 ? "" : ", ", Ordinal(k + 1), " ", Num(rule.pointsTable[k])});
  }
  html += ".</p><p>Bonuses: " + Signed(rule.ledLapBonus) + " for leading a lap, " +
          Signed(rule.mostLedBonus) + " for leading the most laps";
  if (rule.mostLedUnreachedRows > 0) {
    html += " (every driver tied on the most laps led scores it, but for the last " +
            (rule.mostLedUnreachedRows == 1 ? std::string("one") : Num(rule.mostLedUnreachedRows)) +
            " of the field in laps-led order, unless he alone led the most)";
  }
  html +=
      ".</p><p>On equal points, a race's result keeps its drivers in laps-led order, then in "
      "the order of its lines; the standings keep them in the order they came into the season "
      "table (the first race's result, then each newcomer after them). A correction of the "
      "corrections file adds to or takes from a driver's points in its race.</p></div>";
  return html;
}

// The season's corrections of a driver: their sum, and their reasons.
struct DriverCorrections {
  std::int64_t points = 0;
  std::string reasons;
};

std::string MoveCell(const StandingGap& gap) {
  switch (gap.move) {
    case StandingMove::Up:
      return "<td class=\"move up\" title=\"up " + Num(gap.places) + "\">&#9650;" +
             Num(gap.places) + "</td>";
    case StandingMove::Down:
      return "<td class=\"move down\" title=\"down " + Num(gap.places) + "\">&#9660;" +
             Num(gap.places) + "</td>";
    case StandingMove::Same:
      return "<td class=\"move\" title=\"same place\">&#8211;</td>";
    case StandingMove::New:
      return "<td class=\"move new\" title=\"new in the standings\">new</td>";
  }
  return "<td></td>";
}

std::string CorrectionsList(const std::vector<const ReplayedRace*>& races, const char* cls,
                            CodePage page) {
  std::string html = std::string("<ul class=\"") + cls + "\">";
  for (const ReplayedRace* race : races) {
    for (const Correction& c : race->corrections) {
      Put(html, {"<li>Race No ", race->raceNumberText, ", ", HtmlText(c.driverName, page), " ",
                 Signed(c.points), " points: ", HtmlText(c.reason, page), "</li>"});
    }
  }
  return html + "</ul>";
}

std::string StandingsSection(const Season& season) {
  const StandingsReport& s = season.standings;
  std::string html = "<section id=\"standings\"><h2>Standings</h2>";
  if (season.lastRace == 0) {
    return html + "<p class=\"note\">No race scored yet.</p>" + PointsRuleText(SeasonPointsRule) +
           "</section>";
  }
  html += "<p class=\"note\">Season standings after Race No " +
          HtmlText(s.raceNumberText, season.page) + " at '" + HtmlText(s.eventName, season.page) +
          "' ('" + HtmlText(s.trackName, season.page) + "' track)</p>";
  // The move is since the standings of the race before, when there was one.
  const std::vector<SeasonRow> none;
  const std::vector<SeasonRow>& before =
      season.races.size() >= 2 ? season.races[season.races.size() - 2].replayed->standings : none;
  const std::vector<StandingGap> gaps = StandingsGaps(s.rows, before);
  std::vector<const ReplayedRace*> corrected;
  std::unordered_map<std::string_view, DriverCorrections> corrections;
  for (const PageRace& race : season.races) {
    if (race.replayed->corrections.empty()) continue;
    corrected.push_back(race.replayed);
    for (const Correction& c : race.replayed->corrections) {
      DriverCorrections& driver = corrections[c.driverName];
      driver.points += c.points;
      Put(driver.reasons,
          {driver.reasons.empty() ? "" : "; ", "Race No ", race.replayed->raceNumberText, " ",
           Signed(c.points), ": ", HtmlText(c.reason, season.page)});
    }
  }
  html +=
      "<div class=\"scroll\"><table class=\"standings\"><thead><tr><th>Pos.</th><th "
      "title=\"since the race before\">move</th><th>#num</th><th "
      "class=\"driver\">Driver</th><th>points</th><th title=\"points behind the "
      "leader\">to 1st</th><th title=\"points behind the driver ahead\">to next</th>";
  if (!corrected.empty()) html += "<th title=\"the season's corrections\">corr.</th>";
  html +=
      "<th>starts</th><th>wins</th><th>poles</th><th>lcompl</th><th>lled</th><th>top5</th><th>"
      "top10</th><th>best</th><th>worst</th></tr></thead><tbody>";
  for (std::size_t k = 0; k < s.rows.size(); ++k) {
    const SeasonRow& row = s.rows[k];
    const StandingGap& gap = gaps[k];
    html += RowStart(IsPlayer(row.driverName, season.player));
    html += Cell(Num(static_cast<std::int64_t>(k) + 1));
    html += before.empty() ? "<td class=\"move\"></td>" : MoveCell(gap);
    html += Cell(HtmlText(CarNumberField(row.carNumber, "%d"), season.page)) +
            Cell(HtmlText(row.driverName, season.page), "driver") + Cell(Num(row.points)) +
            Cell(k == 0 ? "&#8211;" : Num(gap.behindLeader)) +
            Cell(gap.behindAhead ? Num(*gap.behindAhead) : "&#8211;");
    if (!corrected.empty()) {
      const auto c = corrections.find(row.driverName);
      html += c == corrections.end() ? "<td class=\"correction\"></td>"
                                     : "<td class=\"correction\" title=\"" + c->second.reasons +
                                           "\">" + Signed(c->second.points) + "</td>";
    }
    html += Cell(Num(row.starts)) + Cell(Num(row.wins)) + Cell(Num(row.poles)) +
            Cell(Num(row.lapsCompleted)) + Cell(Num(row.lapsLed)) + Cell(Num(row.top5)) +
            Cell(Num(row.top10)) + Cell(Num(row.bestFinish)) + Cell(Num(row.worstFinish));
    html += "</tr>";
  }
  html += "</tbody></table></div>";
  if (!corrected.empty()) {
    html += "<h3 id=\"corrections\">Corrections</h3>" +
            CorrectionsList(corrected, "corrections", season.page);
  }
  return html + PointsRuleText(SeasonPointsRule) + "</section>";
}

std::string ChartsSection(const Season& season) {
  const bool any = !season.races.empty();
  const std::string none = "<p class=\"note\">No race scored yet.</p>";
  return "<section id=\"points\"><h2>Points after each race</h2><p class=\"note\">The " +
         Num(static_cast<std::int64_t>(ChartLeaders)) +
         " leaders of the standings and you, scored race by race from the stored race "
         "results.</p>" +
         (any ? PointsChart(season) : none) +
         "</section><section id=\"positions\"><h2>Finishing positions</h2>" +
         (any ? PositionsChart(season) : none) + "</section>";
}

std::string OverviewSection(const Season& season) {
  std::string html =
      "<section id=\"overview\"><h2>Championship overview</h2><p class=\"note\">Finishing "
      "position and points of each race; <sup>+5</sup> led a lap, <sup>+10</sup> led a lap and "
      "the most laps (a +5 without a lap led is the most-laps-led bonus).</p>"
      "<div class=\"scroll\"><table class=\"overview\"><thead><tr><th>Pos.</th>"
      "<th class=\"driver\">Driver</th>";
  for (const PageRace& race : season.races) {
    const std::string& nn = race.replayed->raceNumberText;
    Put(html, {"<th><a href=\"#race-", nn, "\">", nn, "</a></th>"});
  }
  html += "<th>Total</th></tr></thead><tbody>";
  int position = 0;
  for (const SeasonRow& driver : season.standings.rows) {
    PutRowStart(html, IsPlayer(driver.driverName, season.player));
    PutNumCell(html, ++position);
    PutTextCell(html, driver.driverName, season.page, "driver");
    for (const PageRace& race : season.races) {
      const RaceRow* row = race.raceRows.Find(driver.driverName);
      if (row == nullptr) {
        html += "<td>&#8211;</td>";
        continue;
      }
      Put(html, {"<td><b>", Num(row->finishPos), "</b> <small>", Num(row->points), "</small>"});
      const std::string bonus = BonusText(*row);
      if (!bonus.empty()) Put(html, {"<sup title=\"", BonusTitle(*row), "\">", bonus, "</sup>"});
      html += "</td>";
    }
    PutNumCell(html, driver.points, "total");
    html += "</tr>";
  }
  html += "</tbody></table></div></section>";
  return html;
}

using Count = std::int32_t SeasonRow::*;

std::string LeaderCard(const Season& season, const char* title, Count field) {
  std::vector<const SeasonRow*> rows;
  for (const SeasonRow& row : season.standings.rows) {
    if (row.*field > 0) rows.push_back(&row);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const SeasonRow* a, const SeasonRow* b) { return a->*field > b->*field; });
  std::string html = std::string("<div class=\"card\"><h3>") + title + "</h3>";
  if (rows.empty()) return html + "<p class=\"note\">None yet.</p></div>";
  html += "<table><tbody>";
  for (std::size_t k = 0; k < rows.size() && k < LeaderRows; ++k) {
    html += RowStart(IsPlayer(rows[k]->driverName, season.player)) +
            Cell(HtmlText(rows[k]->driverName, season.page), "driver") +
            Cell(Num(rows[k]->*field)) + "</tr>";
  }
  return html + "</tbody></table></div>";
}

std::string LeadersSection(const Season& season) {
  std::string html = "<section id=\"leaders\"><h2>Season leaders</h2><div class=\"cards\">";
  html += LeaderCard(season, "Wins", &SeasonRow::wins);
  html += LeaderCard(season, "Poles", &SeasonRow::poles);
  html += LeaderCard(season, "Laps led", &SeasonRow::lapsLed);
  html += LeaderCard(season, "Top 5", &SeasonRow::top5);
  html += LeaderCard(season, "Top 10", &SeasonRow::top10);
  html += "</div>";

  struct Average {
    const SeasonRow* driver;
    int races = 0;
    double average = 0;
  };
  std::vector<Average> averages;
  for (const SeasonRow& driver : season.standings.rows) {
    Average a{&driver};
    long sum = 0;
    for (const PageRace& race : season.races) {
      const RaceRow* row = race.raceRows.Find(driver.driverName);
      if (row == nullptr || row->finishPos <= 0) continue;
      ++a.races;
      sum += row->finishPos;
    }
    if (a.races == 0) continue;
    a.average = static_cast<double>(sum) / a.races;
    averages.push_back(a);
  }
  std::stable_sort(averages.begin(), averages.end(),
                   [](const Average& a, const Average& b) { return a.average < b.average; });
  html +=
      "<h3 id=\"average\">Average finish</h3><div class=\"scroll\"><table "
      "class=\"average\"><thead>" +
      Head({"Driver", "races", "average", "best", "worst"}, 0) + "</thead><tbody>";
  for (const Average& a : averages) {
    html += RowStart(IsPlayer(a.driver->driverName, season.player)) +
            Cell(HtmlText(a.driver->driverName, season.page), "driver") + Cell(Num(a.races)) +
            Cell(Fixed(a.average, 2)) + Cell(Num(a.driver->bestFinish)) +
            Cell(Num(a.driver->worstFinish)) + "</tr>";
  }
  return html + "</tbody></table></div></section>";
}

// A race's table, cell by cell, written twice from the same cells: as a
// table on screen and, for print, as columns of plain text, which a
// browser prints many times faster than thousands of table cells.
struct RaceCell {
  RaceCell(std::string cellText, const char* cellClass = nullptr, std::string cellTitle = {})
      : text(std::move(cellText)), cls(cellClass), title(std::move(cellTitle)) {}
  std::string text;  // the cell's text, as the printed columns show it
  std::string html;  // the table's cell content, when it holds more than the text
  const char* cls = nullptr;
  std::string title;
};

struct RaceColumn {
  const char* head;
  const char* cls = nullptr;  // a column of text, left-aligned: "driver" or "text"
};

struct RaceTable {
  const char* cls;
  std::vector<RaceColumn> columns;
  std::vector<std::vector<RaceCell>> rows;
  std::vector<bool> player;  // by row
};

void PutRaceTable(std::string& html, const RaceTable& table, CodePage page) {
  Put(html, {"<div class=\"scroll\"><table class=\"", table.cls, "\"><thead><tr>"});
  for (const RaceColumn& column : table.columns) {
    if (column.cls == nullptr) {
      Put(html, {"<th>", column.head, "</th>"});
    } else {
      Put(html, {"<th class=\"", column.cls, "\">", column.head, "</th>"});
    }
  }
  html += "</tr></thead><tbody>";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    PutRowStart(html, table.player[r]);
    for (const RaceCell& cell : table.rows[r]) {
      html += "<td";
      if (cell.cls != nullptr) Put(html, {" class=\"", cell.cls, "\""});
      if (!cell.title.empty()) Put(html, {" title=\"", cell.title, "\""});
      html += ">";
      if (cell.html.empty()) {
        AppendHtmlText(html, cell.text, page);
      } else {
        html += cell.html;
      }
      html += "</td>";
    }
    html += "</tr>";
  }
  html += "</tbody></table></div>";
  // The printed columns, each as wide as its widest text.
  std::vector<std::size_t> widths;
  for (const RaceColumn& column : table.columns)
    widths.push_back(std::string_view(column.head).size());
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], row[c].text.size());
    }
  }
  auto putLine = [&](auto textOf) {
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::string_view text = textOf(c);
      const std::string pad(widths[c] - std::min(widths[c], text.size()), ' ');
      if (c > 0) line += "  ";
      if (table.columns[c].cls != nullptr) {
        Put(line, {text, pad});
      } else {
        Put(line, {pad, text});
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    AppendHtmlText(html, line, page);
    html += '\n';
  };
  Put(html, {"<pre class=\"print\" data-table=\"", table.cls, "\">"});
  putLine([&](std::size_t c) { return std::string_view(table.columns[c].head); });
  for (const auto& row : table.rows) {
    putLine([&](std::size_t c) { return c < row.size() ? std::string_view(row[c].text) : ""; });
  }
  html += "</pre>";
}

void PutQualifyingTable(std::string& html, const PageRace& race, const std::string& player,
                        CodePage page) {
  const std::string name = race.replayed->raceNumberText + "qual_r.stn";
  if (!race.qualifying) {
    Put(html, {"<p class=\"note\">No qualifying report (", HtmlText(name, page), ").</p>"});
    return;
  }
  const QualifyingReport& q = *race.qualifying;
  RaceTable table{"qualifying", {{"Pos."}, {"Driver", "driver"}}, {}, {}};
  if (q.bySpeed) table.columns.push_back({"qual_speed"});
  table.columns.push_back({"qual_time"});
  int position = 0;
  for (const QualifyingReportRow& row : q.rows) {
    std::vector<RaceCell> cells = {{Num(++position)}, {row.driverName, "driver"}};
    if (q.bySpeed) cells.push_back({Fixed3(row.qualSpeed)});
    cells.push_back({Fixed3(row.gridSeconds)});
    table.rows.push_back(std::move(cells));
    table.player.push_back(IsPlayer(row.driverName, player));
  }
  PutRaceTable(html, table, page);
}

void PutResultTable(std::string& html, const PageRace& race, const std::string& player,
                    CodePage page) {
  if (!race.replayed->resultFound) {
    Put(html, {"<p class=\"note\">No stored race result (",
               HtmlText(race.replayed->raceNumberText, page), "race.stn).</p>"});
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
  for (const RaceRow* in : race.finishOrder) {
    const RaceRow& row = *in;
    RaceCell driver{row.driverName, "driver"};
    if (row.poles > 0) {
      driver.html = HtmlText(row.driverName, page) +
                    "<span class=\"pole\" title=\"started first\">pole</span>";
    }
    const std::string bonus = BonusText(row);
    std::string reasons;
    for (const Correction& c : race.replayed->corrections) {
      if (c.driverName == row.driverName) {
        Put(reasons,
            {reasons.empty() ? "" : "; ", Signed(c.points), ": ", HtmlText(c.reason, page)});
      }
    }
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
         {row.correction == 0 ? "" : Signed(row.correction), "correction", reasons}});
    table.player.push_back(IsPlayer(row.driverName, player));
  }
  PutRaceTable(html, table, page);
  if (!race.replayed->corrections.empty()) {
    html += CorrectionsList({race.replayed}, "corrections", page);
  }
}

// The largest part of a long season's page, written in place.
void PutRacesSection(std::string& html, const Season& season) {
  html += "<section id=\"races\"><h2>Races</h2>";
  for (auto it = season.races.rbegin(); it != season.races.rend(); ++it) {
    const PageRace& race = *it;
    const ReplayedRace& r = *race.replayed;
    Put(html, {"<article class=\"race\" id=\"race-", r.raceNumberText, "\"><h3>Race No ",
               r.raceNumberText, ": ", HtmlText(r.calendar.eventName, season.page), " at ",
               HtmlText(r.calendar.trackName, season.page), "</h3><p class=\"note\">",
               Num(r.calendar.carCount), " cars</p><div class=\"races\"><div><h4>Qualifying</h4>"});
    PutQualifyingTable(html, race, season.player, season.page);
    html += "</div><div><h4>Race result</h4>";
    PutResultTable(html, race, season.player, season.page);
    html += "</div></div></article>";
  }
  html += "</section>";
}

std::string CalendarSection(const Season& season) {
  std::string html =
      "<section id=\"calendar\"><h2>Calendar</h2><div class=\"scroll\"><table "
      "class=\"calendar\"><thead>" +
      Head({"No", "Event", "Track", "cars", "status"}, 1) + "</thead><tbody>";
  const auto& calendar = season.replay.calendar;
  for (std::size_t i = 0; i < calendar.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const bool run = number <= season.lastRace;
    const bool next = number == season.lastRace + 1;
    const std::string nn = RaceNumberText(number);
    html += next ? "<tr class=\"next\">" : "<tr>";
    html += Cell(nn) + Cell(HtmlText(calendar[i].eventName, season.page), "text") +
            Cell(HtmlText(calendar[i].trackName, season.page), "text") +
            Cell(Num(calendar[i].carCount));
    html += Cell(run ? "<a href=\"#race-" + nn + "\">run</a>" : (next ? "next" : ""));
    html += "</tr>";
  }
  html += "</tbody></table></div>";
  if (season.lastRace >= static_cast<int>(calendar.size())) {
    html += "<p class=\"note\">The season is over.</p>";
  }
  return html + "</section>";
}

std::string PastSeasonsSection(const Season& season) {
  if (season.pastSeasons.empty()) return {};
  std::string html =
      "<section id=\"past-seasons\"><h2>Past seasons</h2><ul class=\"past-seasons\">";
  for (const PastSeasonPage& past : season.pastSeasons) {
    const std::string title = "Season " + Num(past.number);
    html += "<li>";
    html += past.href.empty()
                ? title
                : "<a href=\"" + HtmlText(past.href, season.page) + "\">" + title + "</a>";
    html += " (" + HtmlText(past.name, season.page) +
            (past.href.empty() ? ", no season page" : "") + ")</li>";
  }
  return html + "</ul></section>";
}

// The standings come from the table, each race from its stored result with
// every correction of stintor.cor: a corrected driver whose points differ
// between the two has a correction the table does not hold yet.
std::vector<std::string> CorrectionsNotInTable(const Season& season) {
  std::vector<std::string> drivers;
  if (season.replay.races.empty()) return drivers;
  std::unordered_set<std::string_view> corrected;
  for (const ReplayedRace& race : season.replay.races) {
    for (const Correction& c : race.corrections) corrected.insert(c.driverName);
  }
  const std::vector<SeasonRow>& replayed = season.replay.races.back().standings;
  for (const SeasonRow& row : season.standings.rows) {
    if (corrected.count(row.driverName) == 0) continue;
    const SeasonRow* want = RowOf(replayed, row.driverName);
    if (want != nullptr && want->points != row.points) drivers.push_back(row.driverName);
  }
  return drivers;
}

// Reads every race's files of the utility folder, which is looked up once.
Season GatherSeason(const Engine& engine, std::optional<KeptReplay>* keep, CodePage codePage) {
  const host::FolderScope step;
  Season season;
  season.page = codePage;
  season.standings = StandingsReportRows(engine);
  season.player = engine.entries.playerName;
  const std::string pageName = SeasonFileName(engine, SeasonFile::SeasonPage);
  for (const PastSeason& past : PastSeasons(engine)) {
    PastSeasonPage page{past.number, past.name, {}};
    if (host::Exists(past.folder + "\\" + pageName)) {
      page.href = past.name + "/" + pageName;
      std::replace(page.href.begin(), page.href.end(), '\\', '/');
    }
    season.pastSeasons.push_back(std::move(page));
  }
  season.lastRace = engine.race.raceNumber;
  const std::optional<KeptReplay> kept = ReadKeptReplay(engine);
  season.replay =
      ResumeSeason(engine, season.lastRace, kept ? &*kept : nullptr, keep).value_or(SeasonReplay{});
  for (const ReplayedRace& r : season.replay.races) {
    PageRace race{&r, std::nullopt, InFinishingOrder(r.raceRows), RowIndex<RaceRow>(r.raceRows),
                  RowIndex<SeasonRow>(r.standings)};
    if (r.raceNumber == engine.race.raceNumber && engine.gridBuilt) {
      race.qualifying = QualifyingReportRows(engine);
    } else {
      race.qualifying = ReadQualifyingReport(engine, CalendarRace(r.raceNumber, r.calendar));
    }
    season.races.push_back(std::move(race));
  }
  season.correctionsNotInTable = CorrectionsNotInTable(season);
  return season;
}

}  // namespace

std::string HtmlText(std::string_view text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  AppendHtmlText(out, text, page);
  return out;
}

namespace {

// Until a rebuild the page would mix two seasons without a word: the
// standings from the table, the races from their results with the
// corrections.
std::string CorrectionsNotInTableNote(const Engine& engine, const Season& season) {
  if (season.correctionsNotInTable.empty()) return {};
  std::string names;
  for (const std::string& name : season.correctionsNotInTable) {
    Put(names, {names.empty() ? "" : ", ", HtmlText(name, season.page)});
  }
  const std::string table = SeasonFileName(engine, SeasonFile::PointsTable);
  return "<p class=\"note\"><strong>" + SeasonFileName(engine, SeasonFile::Corrections) +
         " holds corrections that the season table " + table + " does not hold yet</strong> (" +
         names +
         "): the standings and the overview's totals are the table's, without them; each race's "
         "points, the charts and the corrections are with them. <b>stintor_report "
         "--rebuild</b> takes them in.</p>";
}

std::string PageHtml(const Engine& engine, std::optional<KeptReplay>* keep, CodePage page) {
  const Season season = GatherSeason(engine, keep, page);
  const std::string& nn = season.standings.raceNumberText;
  const std::string races = Num(static_cast<std::int64_t>(season.replay.calendar.size()));
  const std::string lastEvent = HtmlText(season.standings.eventName, page) + " at " +
                                HtmlText(season.standings.trackName, page);
  // The season is complete once the calendar's last race is scored.
  const bool complete =
      season.lastRace > 0 && std::cmp_greater_equal(season.lastRace, season.replay.calendar.size());
  const SeasonRow* champion =
      complete && !season.standings.rows.empty() ? &season.standings.rows.front() : nullptr;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/><meta "
      "name=\"viewport\" content=\"width=device-width, initial-scale=1\"/><title>Stintor season ";
  html += complete ? "complete" + (champion == nullptr
                                       ? std::string()
                                       : ": champion " + HtmlText(champion->driverName, page))
                   : "after Race No " + HtmlText(nn, page);
  html += "</title><style>" + std::string(Style) +
          "</style></head><body><header><h1>Stintor season</h1>";
  if (champion != nullptr) {
    Put(html, {"<p class=\"champion\">Champion: ", HtmlText(champion->driverName, page), ", ",
               Num(champion->points), " points</p>"});
  }
  html += "<p>";
  if (complete) {
    html += "The season is complete: all " + races + " races run, the last Race No " +
            HtmlText(nn, page) + ": " + lastEvent;
  } else {
    html += season.lastRace == 0
                ? "No race of " + races + " scored yet"
                : "After Race No " + HtmlText(nn, page) + " of " + races + ": " + lastEvent;
  }
  if (!season.player.empty()) html += " &#183; you drive as " + HtmlText(season.player, page);
  html += "</p>" + CorrectionsNotInTableNote(engine, season) + "</header>";
  html +=
      "<nav><a href=\"#standings\">Standings</a><a href=\"#points\">Points</a><a "
      "href=\"#positions\">Positions</a><a href=\"#overview\">Overview</a><a "
      "href=\"#leaders\">Leaders</a><a href=\"#races\">Races</a><a "
      "href=\"#calendar\">Calendar</a>";
  if (!season.pastSeasons.empty()) html += "<a href=\"#past-seasons\">Past seasons</a>";
  html += "</nav><main>";
  // Room for the races' tables at once, rather than copy after copy.
  constexpr std::size_t PageRoom = std::size_t{64} << 10;
  constexpr std::size_t RaceRoom = std::size_t{16} << 10;
  html.reserve(html.size() + PageRoom + RaceRoom * season.races.size());
  html += StandingsSection(season);
  html += ChartsSection(season);
  html += OverviewSection(season);
  html += LeadersSection(season);
  PutRacesSection(html, season);
  html += CalendarSection(season);
  html += PastSeasonsSection(season);
  html += "</main><footer>Written by Stintor after the standings of Race No " + HtmlText(nn, page) +
          ". Printed, the page leaves out its menu bar and the championship overview, whose "
          "figures each race's result holds; each race's qualifying and result print as columns "
          "of text.</footer></body></html>\n";
  return html;
}

}  // namespace

std::string SeasonPageHtml(const Engine& engine, CodePage page) {
  return PageHtml(engine, nullptr, page);
}

bool WriteSeasonPage(const Engine& engine, CodePage page) {
  std::optional<KeptReplay> keep;
  const std::string html = PageHtml(engine, &keep, page);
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
  bool RaceScored(Engine& engine) override {
    if (WriteSeasonPage(engine, page_)) return true;
    engine.ui.Show(
        {Message::SeasonPageNotWritten, SeasonFileName(engine, SeasonFile::SeasonPage), {}});
    return false;
  }

 private:
  CodePage page_;
};

}  // namespace

ReportWriter& SeasonPageWriter(CodePage page) {
  static PageWriter dos437(CodePage::Dos437);
  static PageWriter windows1252(CodePage::Windows1252);
  return page == CodePage::Dos437 ? dos437 : windows1252;
}

}  // namespace stintor
