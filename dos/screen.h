// The menu screen of stinta_b: graphics start, title lines, the panel that
// menu items and dialogs are made of, the centred label line and the menu.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/gfx/display.h"

namespace stintor::dos {

// The three texts of the current race that the screens show.
struct RaceHeader {
  std::string raceNumberText;
  std::string eventName;
  std::string trackName;
};

// Everything the drawing routines share: the display, the right edge read
// when graphics mode opened, the highlighted menu item and the race shown.
struct DosScreen {
  explicit DosScreen(gfx::Display& display_) : display(display_) {}
  gfx::Painter& painter() { return display.painter(); }

  gfx::Display& display;
  std::int16_t rightEdge = 0;
  std::int16_t menuSelection = 0;  // 0 qualifying, 1 race, 2 standings, 3 exit
  RaceHeader race;
};

inline constexpr std::string_view TitleLine1 =
    "Stinta_b utility - racing with 'real' Nascar Busch GN starting grid";
inline constexpr std::string_view TitleLine2 = "1.0 (99-05-03)";

inline constexpr std::string_view RaceNumberLabel = "Welcome to Race No ";
inline constexpr std::string_view EventNameLabel = "Event name: ";
inline constexpr std::string_view TrackNameLabel = "Track name: ";

inline constexpr std::string_view FooterLine1 =
    "Select option (by pressing the key or using arrows and pressing ENTER";
inline constexpr std::string_view FooterLine2 = "NOTE: some options may not be available yet !!!";

inline constexpr int MenuItemLeft = 20;
inline constexpr std::array<int, 4> MenuItemTop{125, 215, 305, 390};
inline constexpr std::array<std::string_view, 4> MenuItemText{
    "1 - Qualification session",
    "2 - Race or Continue race session",
    "3 - Scoring and generating standings + statistics",
    "ESC key - exit Stinta_b",
};

namespace detail {
inline constexpr std::array<std::string_view, 6> QualifyingLines{
    "The util will run Nascar 2/99 and you will qualify at the selected track",
    "Remember: a) use the track as mentioned above",
    "          b) save the qualify results to the NNqual file (NN-race number)",
    "          c) exit the track and save your game",
    "Util will then compare your qualify results to the 'real' drivers times and",
    "new starting grid will be generated",
};
inline constexpr std::array<std::string_view, 3> RaceLines{
    "The util run the sim and you must restore your game (after qual/during race)",
    "After end of race: a) save your results to the NNrace file (NN-race number)",
    "                   b) if wrecked use 'Accelerate' feature and the save game",
};
inline constexpr std::array<std::string_view, 2> StandingsLines{
    "After each race standings will be generated, basing on the race results",
    "Remember: do not use this option if your race is not over !",
};
}  // namespace detail

// The description lines under each menu item; the exit item has none.
inline constexpr std::array<std::span<const std::string_view>, 4> MenuDescriptions{
    detail::QualifyingLines, detail::RaceLines, detail::StandingsLines, {}};

// Opens graphics mode and reads the right edge. On failure prints
// "Graphics error: <message>" and returns 1; the program then exits with 1.
int StartGraphics(DosScreen& screen);
// Leaves graphics mode, before the sim starts or at the program's end.
void LeaveGraphics(DosScreen& screen);

void DrawTitleLines(DosScreen& screen);
void DrawPanel(DosScreen& screen, int x1, int y1, int x2, int y2, int edgeColor, int captionColor,
               std::string_view caption);
// An empty value draws the label alone and leaves the drawing colour as it was.
void DrawCenteredLabel(DosScreen& screen, int y, std::string_view label,
                       std::string_view value = {});
void DrawMenuItem(DosScreen& screen, int index, std::string_view text);
void HighlightMenuItem(DosScreen& screen, int index, std::string_view text);
// The three race lines in the small font, the first with its own label;
// the menu screen and the results screens share them. Ends in the default
// font.
void DrawResultsHeader(DosScreen& screen, std::string_view label);
void DrawMenuScreen(DosScreen& screen);

}  // namespace stintor::dos
