/*
 * Opens graphics mode and draws the menu screen and the parts other screens borrow from it.
 * StartGraphics has to succeed first, because centring depends on the rightEdge it reads.
 * DrawMenuScreen builds a whole screen from the title lines down, while DrawMenuItem and
 * HighlightMenuItem repaint one item in place, which is how the highlight moves without a full
 * redraw. The routines share the painter's colour, fill and font, so what one leaves set matters
 * to the next.
 */
#include "dos/screen.h"

#include <cstdio>
#include <string>

namespace stintor::dos {

using gfx::FillStyle;

int StartGraphics(DosScreen& screen) {
  // Our display layer has its driver and both fonts built in, so there is
  // nothing to register before the mode is opened.
  const int code = screen.display.OpenGraph();
  if (code != gfx::kGraphicsOk) {
    const std::string message(gfx::GraphicsErrorMessage(code));
    std::printf("Graphics error: %s\n", message.c_str());
    std::fflush(stdout);
    return 1;
  }
  // Read only once the mode is open; until then rightEdge is 0 and centred text would start left
  // of the screen.
  screen.rightEdge = static_cast<std::int16_t>(screen.painter().GetMaxX());
  return 0;
}

void LeaveGraphics(DosScreen& screen) { screen.display.CloseGraph(); }

// Clears the screen, so it must be the first step of any full redraw. It leaves the colour white.
void DrawTitleLines(DosScreen& screen) {
  gfx::Painter& p = screen.painter();
  p.ClearDevice();
  p.SetColor(2);
  p.OutTextXY(screen.rightEdge / 2 - p.TextWidth(TitleLine1) / 2, 1, TitleLine1);
  p.SetColor(14);
  p.OutTextXY(screen.rightEdge / 2 - p.TextWidth(TitleLine2) / 2, 12, TitleLine2);
  p.SetColor(15);
}

void DrawPanel(DosScreen& screen, int x1, int y1, int x2, int y2, int edgeColor, int captionColor,
               std::string_view caption) {
  gfx::Painter& p = screen.painter();
  const gfx::Point corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  // The polygon uses the colour and fill style in force, so callers set both before the call; the
  // colour parameters apply only to the top line and the caption.
  p.FillPoly(corners);
  p.SetColor(edgeColor);
  p.Line(x1 + 15, y1, x2 - 15, y1);
  p.SetColor(captionColor);
  p.OutTextXY((x1 + x2) / 2 - p.TextWidth(caption) / 2, y1, caption);
  p.SetColor(15);
}

void DrawCenteredLabel(DosScreen& screen, int y, std::string_view label, std::string_view value) {
  gfx::Painter& p = screen.painter();
  // The joined line lived in an 80-byte buffer: only its first 79
  // characters count for the centring.
  std::string joined(label);
  joined += value;
  if (joined.size() > 79) joined.resize(79);
  // Label and value are centred as one line: with rightEdge 639 and a joined width of 160, x is
  // 319 - 80 = 239.
  const int x = screen.rightEdge / 2 - p.TextWidth(joined) / 2;
  p.OutTextXY(x, y, label);
  if (value.empty()) return;
  p.SetColor(4);
  p.OutTextXY(x + p.TextWidth(label), y, value);
  // Leaves yellow set, so that the next label of DrawResultsHeader is yellow again after the red
  // value.
  p.SetColor(14);
}

namespace {

bool ValidItem(int index) { return index >= 0 && index < static_cast<int>(MenuItemTop.size()); }

// Items 0 to 2 start with the key that chooses them; it shows black.
void DrawItemText(gfx::Painter& p, int index, int top, std::string_view text) {
  p.SetColor(1);
  p.OutTextXY(MenuItemLeft + 2, top + 2, text);
  // The first character is drawn a second time over itself in black. Item 3 is left out because
  // its text starts with the word ESC, not with a single key.
  if (index <= 2 && !text.empty()) {
    p.SetColor(0);
    p.OutTextXY(MenuItemLeft + 2, top + 2, text.substr(0, 1));
  }
}

}  // namespace

void DrawMenuItem(DosScreen& screen, int index, std::string_view text) {
  if (!ValidItem(index)) return;
  gfx::Painter& p = screen.painter();
  const int top = MenuItemTop[index];
  const int savedColor = p.GetColor();
  const gfx::FillSettings savedFill = p.GetFillSettings();
  p.SetColor(7);
  p.SetFillStyle(FillStyle::Solid, 7);
  // The grey panel has the same corners as the highlighted one, so drawing an item normally also
  // removes its highlight.
  DrawPanel(screen, MenuItemLeft, top, MenuItemLeft + p.TextWidth(text) + 5,
            top + p.TextHeight(text) + 5, 7, 7, "");
  DrawItemText(p, index, top, text);
  // DrawPanel and DrawItemText have changed the colour, so it is set again for the description.
  p.SetColor(7);
  const auto lines = MenuDescriptions[index];
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Ten pixels a line keep the longest description clear of the next item: the six lines of item
    // 0 run from y = 142 to 192, and item 1 starts at 215.
    p.OutTextXY(MenuItemLeft + 2, top + 17 + 10 * static_cast<int>(k), lines[k]);
  }
  p.SetColor(savedColor);
  p.SetFillSettings(savedFill);
}

void HighlightMenuItem(DosScreen& screen, int index, std::string_view text) {
  if (!ValidItem(index)) return;
  gfx::Painter& p = screen.painter();
  const int top = MenuItemTop[index];
  const int savedColor = p.GetColor();
  // 128 reaches the display as black: a black frame around the light cyan.
  p.SetColor(128);
  p.SetFillStyle(FillStyle::Solid, 11);
  // Only the item's own line is repainted; the description below it stays as DrawMenuItem drew it.
  DrawPanel(screen, MenuItemLeft, top, MenuItemLeft + p.TextWidth(text) + 5,
            top + p.TextHeight(text) + 5, 128, 128, "");
  DrawItemText(p, index, top, text);
  p.SetColor(savedColor);
}

void DrawResultsHeader(DosScreen& screen, std::string_view label) {
  gfx::Painter& p = screen.painter();
  p.SetColor(14);
  p.SetTextStyle(gfx::kSmallFont, gfx::kHorizontalDirection, 6);
  // Measured after the small font is set, as the spacing depends on it: a height of 20 puts the
  // lines at y = 50, 75 and 100.
  const int lineHeight = p.TextHeight("T");
  DrawCenteredLabel(screen, 50, label, screen.race.raceNumberText);
  DrawCenteredLabel(screen, lineHeight + 55, EventNameLabel, screen.race.eventName);
  DrawCenteredLabel(screen, 2 * lineHeight + 60, TrackNameLabel, screen.race.trackName);
  p.SetTextStyle(gfx::kDefaultFont, gfx::kHorizontalDirection, 1);
}

void DrawMenuScreen(DosScreen& screen) {
  gfx::Painter& p = screen.painter();
  DrawTitleLines(screen);
  DrawResultsHeader(screen, RaceNumberLabel);
  p.SetColor(15);
  DrawCenteredLabel(screen, 450, FooterLine1);
  DrawCenteredLabel(screen, 460, FooterLine2);
  for (int i = 0; i < 4; ++i) DrawMenuItem(screen, i, MenuItemText[i]);
  // The highlight comes last, since DrawMenuItem would paint over it.
  if (ValidItem(screen.menuSelection)) {
    HighlightMenuItem(screen, screen.menuSelection, MenuItemText[screen.menuSelection]);
  }
}

}  // namespace stintor::dos
