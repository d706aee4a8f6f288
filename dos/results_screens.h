// The full-screen views of stinta_b after each session: the starting grid,
// the race result and the season standings. Each waits for a key and
// leaves the menu screen drawn.
#pragma once

#include <string>

#include "dos/screen.h"
#include "engine/records.h"

namespace stintor::dos {

inline constexpr std::string_view QualifyingLabel = "Qualifying results for Race No ";
inline constexpr std::string_view RaceResultsLabel = "Race results for Race No ";
inline constexpr std::string_view StandingsLabel = "Season standings after Race No ";
inline constexpr std::string_view StandingsHeading =
    "Pos. #num  Driver                    points starts wins poles lcompl lled top5 top10 best "
    "worst";
inline constexpr int StandingsPageRows = 29;
// Race result lines at 9 pixels from y = 110 that stay above the stored-at
// line at y = 460.
inline constexpr int RaceRowsPerPage = 39;

// A qualifying figure as the grid screen prints it: six significant digits,
// then exactly three places after the point (185.4 gives "185.400").
std::string QualifyingFigureText(double figure);

// A report that cannot be opened shows its frame without rows.
void ShowQualifyingScreen(DosScreen& screen, const Engine& engine);
void ShowRaceResultsScreen(DosScreen& screen, const Engine& engine);
void ShowStandingsScreen(DosScreen& screen, const Engine& engine);

}  // namespace stintor::dos
