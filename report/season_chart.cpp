/*
 * Draws the season's two line charts as SVG in an HTML figure with a legend. PointsChart and
 * PositionsChart find the largest value in their series, choose step and ticks for an Axis and
 * pass it to LineChart, which does the drawing. LineChart first settles colours, left margin and
 * label spacing, since the x mapping and all later output depend on them, then writes grid, axes,
 * labels, lines with dots, and legend.
 */
#include "report/season_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace stintor {
namespace {

// Taken in turn by the drivers other than the player; the seventh of them gets the first colour
// again. PlayerColor stays out of this list so that no other line shares it.
const std::array<const char*, 6> SeriesColors = {"#1f5fa8", "#2e8b3a", "#7b3fa0",
                                                 "#d07a12", "#6b4f2a", "#168a8a"};
constexpr const char* PlayerColor = "#c8102e";

// high must be above low, since LineChart divides by their difference; both callers see to it.
struct Axis {
  double low = 0;
  double high = 1;
  std::vector<double> ticks;
  bool inverted = false;  // the low value at the top
};

// Rounds span / ticks up to 1, 2, 5 or 10 times a power of ten. A span of 130 in 6 parts gives
// 21.67, magnitude 10, and so a step of 50. span must be above zero for the logarithm; the callers
// pass at least 10.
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

std::string Coord(double value) { return DecimalText(value, 1); }

constexpr const char* SvgSpace = "http://www.w3.org/2000/svg";

void SvgLine(HtmlWriter& w, const char* cls, double x1, double y1, double x2, double y2) {
  w.Open("line")
      .Attr("class", cls)
      .Attr("x1", Coord(x1))
      .Attr("y1", Coord(y1))
      .Attr("x2", Coord(x2))
      .Attr("y2", Coord(y2))
      .SelfClose();
}

// values[i] of a series belongs to raceLabels[i], so a series must hold no more values than there
// are races.
void LineChart(HtmlWriter& w, const char* id, const char* label, const char* yTitle,
               const std::vector<std::string>& raceLabels, const std::vector<ChartSeries>& series,
               const Axis& axis) {
  const std::size_t n = raceLabels.size();
  // The player in his colour; the others in turn, in the series' order.
  std::vector<const char*> colors;
  colors.reserve(series.size());
  std::size_t colour = 0;
  for (const ChartSeries& s : series) {
    colors.push_back(s.player ? PlayerColor : SeriesColors[colour++ % SeriesColors.size()]);
  }
  // Room on the left for the widest figure of the axis.
  std::size_t digits = 1;
  for (const double v : axis.ticks)
    digits = std::max(digits, std::to_string(std::llround(v)).size());
  const double left = 20 + DigitWidth * static_cast<double>(digits);
  const double plotWidth = ChartWidth - left - Right;
  const double plotHeight = ChartHeight - Top - Bottom;
  // The first and the last race stand off the axes.
  constexpr double Inset = 24;
  // On a phone only every step-th race is labelled, so labels never meet.
  std::size_t labelStep = 1;
  // Thirty races labelled up to 30, with left at 62, stand 634 / 29 = 21.9 units apart, while a
  // label needs 2 * 14 + 8 = 36, so every second one is kept. The last label is taken as the
  // widest. A single race has no spacing to divide by.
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
  // SVG counts y downwards, so share 1 is the top edge. An inverted axis gives its low value share
  // 1: position 1 lands at Top.
  auto y = [&](double v) {
    double share = (v - axis.low) / (axis.high - axis.low);
    if (axis.inverted) share = 1 - share;
    return Top + plotHeight * (1 - share);
  };
  w.Open("figure");
  // The viewBox repeats ChartWidth and ChartHeight as text and must change with them.
  w.Open("svg")
      .Attr("class", "chart")
      .Attr("id", id)
      .Attr("viewBox", "0 0 760 340")
      .Attr("role", "img")
      .Attr("aria-label", label)
      .Attr("data-races", static_cast<std::int64_t>(n))
      .Attr("xmlns", SvgSpace);
  for (const double v : axis.ticks) {
    SvgLine(w, "grid", left, y(v), ChartWidth - Right, y(v));
    w.Open("text")
        .Attr("x", Coord(left - 6))
        .Attr("y", Coord(y(v) + 4))
        .Attr("text-anchor", "end")
        .Number(std::llround(v))
        .Close();
  }
  SvgLine(w, "axis", left, Top, left, ChartHeight - Bottom);
  SvgLine(w, "axis", left, ChartHeight - Bottom, ChartWidth - Right, ChartHeight - Bottom);
  for (std::size_t i = 0; i < n; ++i) {
    w.Open("text")
        .Attr("class", i % labelStep == 0 ? "race-tick" : "race-tick minor")
        .Attr("x", Coord(x(i)))
        .Attr("y", Coord(ChartHeight - Bottom + 16))
        .Attr("text-anchor", "middle")
        .Text(raceLabels[i])
        .Close();
  }
  w.Open("text")
      .Attr("x", Coord(left + plotWidth / 2))
      .Attr("y", Coord(ChartHeight - 8))
      .Attr("text-anchor", "middle")
      .Words("Race")
      .Close();
  w.Open("text")
      .Attr("class", "y-title")
      .Attr("transform", "translate(14 " + Coord(Top + plotHeight / 2) + ") rotate(-90)")
      .Attr("text-anchor", "middle")
      .Words(yTitle)
      .Close();
  // The player's line last, so it lies on top.
  std::vector<std::size_t> order;
  order.reserve(series.size());
  for (std::size_t k = 0; k < series.size(); ++k) order.push_back(k);
  // Only the drawing order changes: k still indexes colors and series, and the legend keeps the
  // series' order.
  std::stable_partition(order.begin(), order.end(),
                        [&](std::size_t k) { return !series[k].player; });
  for (const std::size_t k : order) {
    const ChartSeries* s = &series[k];
    w.Open("g").Attr("data-driver", s->name);
    std::string points;
    // Writes the points gathered so far as one polyline and starts afresh, so a race without a
    // value breaks the line instead of being bridged. The values 5, none, 9 give two runs of one
    // point, which show only through their circles.
    auto flush = [&] {
      if (!points.empty()) {
        w.Open("polyline")
            .Attr("fill", "none")
            .Attr("stroke", colors[k])
            .Attr("stroke-width", s->player ? "3.5" : "2")
            .Attr("stroke-linejoin", "round")
            .Attr("points", points)
            .SelfClose();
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
    // A second pass, so a driver's circles lie over his whole line. Browsers show the title inside
    // each as its tooltip.
    for (std::size_t i = 0; i < s->values.size(); ++i) {
      if (!s->values[i]) continue;
      w.Open("circle")
          .Attr("cx", Coord(x(i)))
          .Attr("cy", Coord(y(*s->values[i])))
          .Attr("r", s->player ? "4.5" : "3.5")
          .Attr("fill", colors[k]);
      w.Open("title")
          .Text(s->name)
          .Words(", race ")
          .Text(raceLabels[i])
          .Words(": ")
          .Number(std::llround(*s->values[i]))
          .Close();
      w.Close();
    }
    w.Close();
  }
  w.Close();
  w.Open("ul").Attr("class", "legend");
  for (std::size_t k = 0; k < series.size(); ++k) {
    const ChartSeries& s = series[k];
    w.Open("li");
    w.Open("svg").Attr("viewBox", "0 0 26 10").Attr("aria-hidden", "true").Attr("xmlns", SvgSpace);
    w.Open("line")
        .Attr("x1", "1")
        .Attr("y1", "5")
        .Attr("x2", "25")
        .Attr("y2", "5")
        .Attr("stroke", colors[k])
        .Attr("stroke-width", s.player ? "4" : "2.5")
        .SelfClose();
    w.Close();
    w.Text(s.name);
    if (s.player) w.Words(" (you)");
    w.Close();
  }
  w.Close();
  w.Close();
}

}  // namespace

void PointsChart(HtmlWriter& w, const std::vector<std::string>& raceLabels,
                 const std::vector<ChartSeries>& series) {
  double top = 0;
  for (const ChartSeries& s : series) {
    for (const auto& v : s.values) top = std::max(top, v.value_or(0));
  }
  Axis axis;
  // With no points at all, step and high are both 2, so the axis keeps a height. A top of 130
  // gives step 50, high 150 and ticks at 0, 50, 100 and 150.
  const double step = NiceStep(std::max(top, 10.0), 6);
  axis.high = std::ceil(std::max(top, 1.0) / step) * step;
  // The half step lets the last tick in even if the sum has drifted past high.
  for (double v = 0; v <= axis.high + step / 2; v += step) axis.ticks.push_back(v);
  LineChart(w, "points-chart", "Points after each race", "Points", raceLabels, series, axis);
}

void PositionsChart(HtmlWriter& w, const std::vector<std::string>& raceLabels,
                    const std::vector<ChartSeries>& series) {
  double last = 1;
  for (const ChartSeries& s : series) {
    for (const auto& v : s.values) last = std::max(last, v.value_or(1));
  }
  // Position 1 at the top; ticks at 1 and every fifth place.
  Axis axis;
  axis.inverted = true;
  axis.low = 1;
  // A damaged result's far-off position widens the steps, not their number.
  const double step = last <= 10 ? 1 : std::max(5.0, NiceStep(last, 6));
  // Up to ten places each has its tick; 28 gives step 5 and high 30, 33 gives step 10 and high 40.
  // The floor of 2 keeps high above low when no value is beyond 1.
  axis.high = std::max(2.0, std::ceil(last / step) * step);
  axis.ticks.push_back(1);
  for (double v = step == 1 ? 2 : step; v <= axis.high; v += step) axis.ticks.push_back(v);
  LineChart(w, "positions-chart", "Finishing position in each race", "Position", raceLabels, series,
            axis);
}

}  // namespace stintor
