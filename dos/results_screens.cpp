/*
 * Draws the results screens that follow qualifying, race and standings. ShowResultsFrame draws the
 * header, calls the screen's own table routine, waits for a key and brings the menu back. The grid
 * comes from engine.qualOrder in memory, while the race and standings tables read their rows back
 * from the report files and go through NextPage when a page is full. In all three the player's
 * name, taken from engine.entries, decides which row turns green.
 */
#include "dos/results_screens.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/season_files.h"
#include "platform/host/text_file.h"

namespace stintor::dos {
namespace {

using gfx::HorizontalJustify;
using gfx::VerticalJustify;

constexpr std::size_t ReportLineLimit = 149;
constexpr int White = 15;
constexpr int Green = 2;
constexpr int Cyan = 3;
constexpr int Yellow = 14;
constexpr std::string_view AnyKeyPrompt = "Press any key to continue";

// No name is not a name: with the player's unknown no line is theirs.
bool NamesPlayer(std::string_view text, const std::string& playerName) {
  // find reports an empty string at position 0 of any text, so without the first test every row
  // would be green.
  return !playerName.empty() && text.find(playerName) != std::string_view::npos;
}

// Compares the whole name, as a grid row holds it alone; NamesPlayer has to search because a
// report line holds other columns too.
bool IsPlayer(const std::string& driverName, const std::string& playerName) {
  return !playerName.empty() && driverName == playerName;
}

void DrawPrompt(DosScreen& screen) {
  screen.painter().SetColor(Yellow);
  DrawCenteredLabel(screen, 470, AnyKeyPrompt);
}

// Ends a full page: the prompt and a key, then a new frame with the header.
void NextPage(DosScreen& screen, std::string_view label) {
  DrawPrompt(screen);
  screen.display.ReadKey();
  // This clears the full page. The header changes the drawing colour, so the tables set their own
  // again before the next row.
  DrawTitleLines(screen);
  DrawResultsHeader(screen, label);
}

// The frame every results screen shares, around the screen's own table.
template <typename Table>
void ShowResultsFrame(DosScreen& screen, std::string_view label, const std::string& storedAt,
                      int storedAtY, Table drawTable) {
  gfx::Painter& p = screen.painter();
  DrawTitleLines(screen);
  const gfx::TextSettings saved = p.GetTextSettings();
  DrawResultsHeader(screen, label);
  drawTable();
  // Undoes any style or justification the table left behind, since DrawCenteredLabel works out its
  // x from the text width in the current style.
  p.SetTextSettings(saved);
  if (!storedAt.empty()) {
    p.SetColor(Cyan);
    DrawCenteredLabel(screen, storedAtY, storedAt);
  }
  DrawPrompt(screen);
  screen.display.ReadKey();
  DrawMenuScreen(screen);
}

std::string RowFigure(const Engine& engine, const ResultRow& row) {
  // Milliseconds to seconds by division, as this build does its arithmetic.
  return QualifyingFigureText(engine.qualBySpeed ? static_cast<double>(row.qualSpeed)
                                                 : row.qualTime / 1000.0);
}

// x is the right edge of the number, so 9 and 10 end in the same column. Left justification is set
// again for the name and figure that follow.
void DrawPosition(gfx::Painter& p, int x, int y, int position) {
  p.SetTextJustify(HorizontalJustify::Right, VerticalJustify::Top);
  p.OutTextXY(x, y, std::to_string(position));
  p.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
}

void DrawQualifyingTable(DosScreen& screen, const Engine& engine) {
  gfx::Painter& p = screen.painter();
  const std::string& player = engine.entries.playerName;
  // The cap keeps a large car count from the calendar from running past the entries; zero or less
  // draws no rows.
  const int count = std::min<int>(engine.race.carCount, MaxEntries);
  // Each pass draws one row of two cars, 16 pixels below the last: i = 0 puts positions 1 and 2 at
  // y = 120, i = 2 puts 3 and 4 at y = 136.
  for (int i = 0; i < count; i += 2) {
    const int y = 120 + 8 * i;
    const ResultRow& left = engine.qualOrder[i];
    p.SetColor(White);
    DrawPosition(p, 50, y, i + 1);
    if (IsPlayer(left.driverName, player)) p.SetColor(Green);
    p.OutTextXY(58, y, left.driverName);
    p.OutTextXY(225, y, RowFigure(engine, left));
    // The right column's colour is set before its number: the player's
    // number shows green there.
    p.SetColor(White);
    // An odd count ends with a left entry alone: with 5 cars, i = 4 draws position 5 and stops
    // before reading a sixth.
    if (i + 1 >= count) continue;
    const ResultRow& right = engine.qualOrder[i + 1];
    if (IsPlayer(right.driverName, player)) p.SetColor(Green);
    DrawPosition(p, 350, y, i + 2);
    p.OutTextXY(358, y, right.driverName);
    p.OutTextXY(525, y, RowFigure(engine, right));
  }
}

void DrawRaceTable(DosScreen& screen, const Engine& engine) {
  host::TextReader report(SeasonFilePath(engine, SeasonFile::StoredRaceResult));
  if (!report.IsOpen()) return;
  gfx::Painter& p = screen.painter();
  constexpr int HeaderLines = 7;
  int lineNumber = 0;
  int drawn = 0;
  while (const std::optional<std::string> line = report.ReadLine(ReportLineLimit)) {
    // The first empty line ends the table, even within the heading lines, so whatever follows it
    // in the report is not shown.
    if (host::IsEmptyLine(*line)) break;
    if (++lineNumber <= HeaderLines) continue;
    // A longer result goes on in pages, clear of the two bottom lines.
    if (drawn == RaceRowsPerPage) {
      // The page turns only when another row is waiting, so a result of exactly 39 rows gets no
      // empty second page. Rows 0 to 38 lie at y = 110 to 452; a row 39 would come at 461, over
      // the stored-at line.
      NextPage(screen, RaceResultsLabel);
      drawn = 0;
    }
    const std::string text = host::ShownLine(*line);
    p.SetColor(NamesPlayer(text, engine.entries.playerName) ? Green : White);
    p.OutTextXY(20, 110 + 9 * drawn++, text);
  }
}

void DrawStandingsHeading(DosScreen& screen, int ruleLength) {
  gfx::Painter& p = screen.painter();
  p.SetColor(Yellow);
  p.OutTextXY(20, 115, StandingsHeading);
  p.OutTextXY(20, 125, std::string(static_cast<std::size_t>(ruleLength), '-'));
}

void DrawStandingsTable(DosScreen& screen, const Engine& engine) {
  gfx::Painter& p = screen.painter();
  // The heading is drawn before the report is opened, so it shows even when there are no rows to
  // put under it.
  DrawStandingsHeading(screen, 89);
  host::TextReader report(SeasonFilePath(engine, SeasonFile::StandingsReport));
  if (!report.IsOpen()) return;
  constexpr int HeaderLines = 5;
  for (int i = 0; i < HeaderLines; ++i) {
    if (!report.ReadLine(ReportLineLimit)) return;
  }
  // k counts the rows of one page from 1: the first lies at y = 145 and row 29 at y = 425. After a
  // page turn the heading must be drawn again, as NextPage cleared it.
  int k = 1;
  while (const std::optional<std::string> line = report.ReadLine(ReportLineLimit)) {
    const std::string text = host::ShownLine(*line);
    p.SetColor(NamesPlayer(text, engine.entries.playerName) ? Green : White);
    p.OutTextXY(20, 135 + 10 * k, text);
    if (k++ < StandingsPageRows) continue;
    NextPage(screen, StandingsLabel);
    DrawStandingsHeading(screen, 95);
    k = 1;
  }
}

}  // namespace

// %g drops trailing zeros and may leave more than three decimals, so the text is padded or cut to
// the point plus three digits. 185 has no point and gives "185.000"; 95.1238 is cut, not rounded,
// to "95.123".
std::string QualifyingFigureText(double figure) {
  char general[32];
  std::snprintf(general, sizeof general, "%g", figure);
  std::string text = general;
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text + ".000";
  text.resize(point + 4, '0');
  return text;
}

void ShowQualifyingScreen(DosScreen& screen, const Engine& engine) {
  ShowResultsFrame(screen, QualifyingLabel,
                   "Qualify results were stored to '" +
                       SeasonFileName(engine, SeasonFile::QualifyingReport) +
                       "' file in Stintor directory",
                   455, [&] { DrawQualifyingTable(screen, engine); });
}

void ShowRaceResultsScreen(DosScreen& screen, const Engine& engine) {
  ShowResultsFrame(screen, RaceResultsLabel,
                   "Race results were stored to '" +
                       SeasonFileName(engine, SeasonFile::StoredRaceResult) +
                       "' file in Stintor directory",
                   460, [&] { DrawRaceTable(screen, engine); });
}

// The empty text makes the frame skip the stored-at line, so the 0 for its y is not used;
// StandingsFlow names the report in its closing box instead.
void ShowStandingsScreen(DosScreen& screen, const Engine& engine) {
  ShowResultsFrame(screen, StandingsLabel, {}, 0, [&] { DrawStandingsTable(screen, engine); });
}

}  // namespace stintor::dos
