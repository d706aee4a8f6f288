// The season page's charts: a line a driver over the races, drawn as inline
// SVG with its legend, each point titled with its figure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/html_writer.h"

namespace stintor {

// One driver's line: a value a race, none where he has none.
struct ChartSeries {
  std::string name;
  bool player = false;  // drawn in the player's colour, on top
  std::vector<std::optional<double>> values;
};

// The points after each race, from 0 up; raceLabels give the races' numbers.
void PointsChart(HtmlWriter& w, const std::vector<std::string>& raceLabels,
                 const std::vector<ChartSeries>& series);
// The finishing positions, position 1 at the top.
void PositionsChart(HtmlWriter& w, const std::vector<std::string>& raceLabels,
                    const std::vector<ChartSeries>& series);

}  // namespace stintor
