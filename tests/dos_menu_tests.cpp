// stinta_b in process with scripted keys: the highlight moves and guards of
// the menu loop, the parameter split, missing.txt, the graphics restart
// after the sim, and the results screens pixel by pixel.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/menu.h"
#include "dos/results_screens.h"
#include "platform/gfx/presenter.h"
#include "tests/dos_weekend.h"

namespace stintor::dos {
namespace {

namespace fs = std::filesystem;
using gfx::Framebuffer;
using gfx::KeyPress;
using stintor::dos::test::DosWeekend;
using stintor::dos::test::PlayerName;
using stintor::dos::test::SimFilesSnapshot;
using stintor::test::ReadText;
using stintor::test::TempDir;
using stintor::test::WriteText;

// Thrown out of whatever loop is asking for a key, so a program that waits once more than expected
// fails its test at once.
struct KeysRanOut : std::runtime_error {
  KeysRanOut() : std::runtime_error("the key script ran out") {}
};

// Keys from a script; a wait past its end is a test fault, never a hang.
// The frame at each key wait is kept. Graphics opens fail from openFailsAt on.
class KeyScript : public gfx::Presenter {
 public:
  // The failing open is counted from 1: with 2 the first open works and later ones fail. The
  // default 0 lets them all succeed.
  explicit KeyScript(std::vector<KeyPress> keys, int openFailsAt = 0)
      : keys_(keys.begin(), keys.end()), openFailsAt_(openFailsAt) {}
  int Open() override {
    ++opens;
    return openFailsAt_ != 0 && opens >= openFailsAt_ ? gfx::kGraphicsNotDetected
                                                      : gfx::kGraphicsOk;
  }
  void Close() override {}
  void Present(const Framebuffer&) override {}
  std::optional<KeyPress> WaitKey(const Framebuffer& frame) override {
    // Recorded before the script is looked at, so the number of frames equals the number of waits,
    // the one that runs out of keys included.
    shown.push_back(frame);
    if (keys_.empty()) throw KeysRanOut();
    const KeyPress next = keys_.front();
    keys_.pop_front();
    // A press without bytes is handed on as no key at all.
    if (next.count == 0) return std::nullopt;
    return next;
  }
  // The tests use its size as a counter: the difference before and after a call is how many keys
  // the call waited for.
  std::vector<Framebuffer> shown;
  int opens = 0;

 private:
  std::deque<KeyPress> keys_;
  int openFailsAt_;
};

// A plain key is one byte. An arrow is 0 and a code in a single press, so it takes two reads but
// one wait.
KeyPress Key(int b) { return KeyPress{{static_cast<std::uint8_t>(b), 0}, 1}; }
KeyPress Arrow(int second) { return KeyPress{{0, static_cast<std::uint8_t>(second)}, 2}; }
constexpr int Up = 72;
constexpr int Down = 80;
constexpr int Left = 75;

// One run of the program over a display with scripted keys.
struct Harness {
  explicit Harness(std::vector<KeyPress> keys, int openFailsAt = 0) {
    auto script = std::make_unique<KeyScript>(std::move(keys), openFailsAt);
    // The display takes over the presenter in the next line; this pointer stays for reading the
    // frames and the count of opens.
    presenter = script.get();
    display = std::make_unique<gfx::Display>(std::move(script));
    program = std::make_unique<StintaB>(*display);
    // A run that starts the sim would otherwise be held up by the pause before it.
    program->ui.simStartPause = 0;
  }
  KeyScript* presenter = nullptr;
  // Stands before the program, which works on this display and so has to be destroyed first.
  std::unique_ptr<gfx::Display> display;
  std::unique_ptr<StintaB> program;
};

// The waits count the keys read by the menu and those that close boxes alike: '3' without a race
// result is one key and two boxes, 3 in all.
struct MenuCase {
  const char* name;
  std::vector<KeyPress> keys;  // after the install box
  int selection;
  bool quit;
  int waits;  // key waits after start-up, boxes included
};

TEST(StintaBMenu, KeysMoveTheHighlightAndGuardTheSessions) {
  const MenuCase cases[] = {
      {"up on item 0 goes to item 3", {Arrow(Up)}, 3, false, 1},
      {"down wraps from item 3 to item 0", {Arrow(Up), Arrow(Down)}, 0, false, 2},
      {"down moves to item 1", {Arrow(Down)}, 1, false, 1},
      {"another extended key keeps the item", {Arrow(Down), Arrow(Left)}, 1, false, 2},
      {"digits and letters do nothing", {Key('4'), Key('9'), Key('q')}, 0, false, 3},
      {"'2' before qualifying warns, back to item 0", {Key('2'), Key(' ')}, 0, false, 2},
      {"'3' before the race: two boxes, to item 1", {Key('3'), Key(' '), Key(' ')}, 1, false, 3},
      {"escape selects the exit item", {Key(27)}, 3, true, 1},
      {"enter on item 3 ends like escape", {Arrow(Up), Key(13)}, 3, true, 2},
  };
  for (const MenuCase& c : cases) {
    DosWeekend w;
    w.WriteSettings();
    // The first key closes the install box during start-up; the case's own keys come after it.
    std::vector<KeyPress> keys{Key(' ')};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    Harness h(keys);
    ASSERT_TRUE(StartUp(*h.program)) << c.name;
    // The waits of start-up are the base from which the case's own are counted.
    const std::size_t startUpWaits = h.presenter->shown.size();
    // Handling one key can use up more of them, for the boxes it opens. The index therefore moves
    // on by the waits that took place: '2' and the blank for its warning go in one pass. A quit
    // ends the loop even with keys left.
    for (std::size_t i = 0; i < c.keys.size() && !h.program->state.quitRequested;) {
      const std::size_t before = h.presenter->shown.size();
      HandleMenuKey(*h.program, h.display->ReadKey());
      i += h.presenter->shown.size() - before;
    }
    EXPECT_EQ(h.program->screen.menuSelection, c.selection) << c.name;
    EXPECT_EQ(h.program->state.quitRequested, c.quit) << c.name;
    EXPECT_EQ(static_cast<int>(h.presenter->shown.size() - startUpWaits), c.waits) << c.name;
    EXPECT_EQ(w.Recorded(), "") << c.name;
    // A standings file would mean that the race had been scored, which the guards have to prevent
    // here.
    EXPECT_FALSE(fs::exists(w.ws.util / "01stand.stn")) << c.name;
  }
}

TEST(StintaBMenu, ASeasonTableThatCannotBeReplacedHasTheLastWord) {
  DosWeekend w;
  w.WriteSettings();
  // A complete result with one driver after the seven heading lines, so the scoring gets as far as
  // the season table and fails there.
  WriteText(w.ws.util / "01race.stn",
            "h1\nh2\nh3\nh4\nh5\nh6\nh7\n" +
                stintor::test::ColumnsLine(
                    {{0, "1"}, {3, "1"}, {8, "11"}, {13, PlayerName}, {40, "200"}, {44, "120"}}));
  // A folder in the temporary table's place: the race cannot be merged.
  fs::create_directory(w.ws.util / "stintor.tmp");
  // The settings as they are before the attempt; the last check wants the same bytes after it.
  const auto settings = stintor::test::ReadBytes(w.ws.util / "stinta.ini");
  // After the install box there is one key for the menu and one for the panel. A second box would
  // find the script empty and throw.
  Harness h({Key(' '), Key('3'), Key(' ')});
  ASSERT_TRUE(StartUp(*h.program));
  const std::size_t startUpWaits = h.presenter->shown.size();
  HandleMenuKey(*h.program, h.display->ReadKey());
  // The key '3', then only the engine's panel: no word of running the race.
  EXPECT_EQ(h.presenter->shown.size() - startUpWaits, 2U);
  // The highlight stays on item 2, the one that '3' stands for. Without a race result the same key
  // goes back to item 1.
  EXPECT_EQ(h.program->screen.menuSelection, 2);
  EXPECT_FALSE(h.program->state.quitRequested);
  EXPECT_FALSE(fs::exists(w.ws.util / "01stand.stn"));
  EXPECT_EQ(stintor::test::ReadBytes(w.ws.util / "stinta.ini"), settings);
}

TEST(StintaBMenu, TheHighlightedItemsFrameMatchesAFreshMenuScreen) {
  DosWeekend w;
  w.WriteSettings();
  Harness h({Key(' '), Arrow(Down), Key(27)});
  ASSERT_TRUE(StartUp(*h.program));
  HandleMenuKey(*h.program, h.display->ReadKey());
  // Moving the highlight redraws two panels; the screen is then the same as
  // a menu screen drawn whole at that item.
  const Framebuffer moved = h.display->frame();
  // Draws over the live frame, which is why the earlier one was kept as a copy. The item to
  // highlight is the one the arrow key left in the screen's state.
  DrawMenuScreen(h.program->screen);
  EXPECT_TRUE(moved.pixels() == h.display->frame().pixels());
}

// The expected parts are those after the cut at the blank and after the limit on the second part's
// length.
struct SplitCase {
  std::string line;
  std::string first;
  std::string second;
};

TEST(StintaBMenu, TheParameterLineSplitsAtItsFirstBlank) {
  // The blank at the cut belongs to neither part, and later blanks stay in the second: "ab cd ef"
  // gives "ab" and "cd ef". A leading blank leaves the first part empty. The second part holds 9
  // characters, so of 1234567890123 the digits up to 9 remain.
  const SplitCase cases[] = {
      {"", "", ""},
      {"-r", "-r", ""},
      {"a b", "a", "b"},
      {"ab cd ef", "ab", "cd ef"},
      {" lead", "", "lead"},
      {"x 123456789", "x", "123456789"},
      {"x 1234567890123", "x", "123456789"},
  };
  for (const SplitCase& c : cases) {
    const auto [first, second] = SplitSimParameters(c.line);
    EXPECT_EQ(first, c.first) << c.line;
    EXPECT_EQ(second, c.second) << c.line;
  }
}

TEST(StintaBMenu, MissingTxtIsRewrittenWithDosLineEnds) {
  TempDir dir;
  // Longer than the new text, so that remains of the old file would show if it were written over
  // without being emptied.
  WriteText(dir.path() / "missing.txt", std::string(500, 'x'));
  // No keys at all: a wait while the file is written would throw.
  Harness h({});
  h.program->engine.paths.utilityDir = stintor::test::Dos(dir.path());
  h.program->engine.entries.missingCars = "CAR2.CAR, CAR3.CAR";
  WriteMissingCarsFile(h.program->engine);
  // Compared byte for byte, with the blank before the first line end. The last line has no line
  // end.
  EXPECT_EQ(ReadText(dir.path() / "missing.txt"),
            "Following cars are needed to run the util: \r\nCAR2.CAR, CAR3.CAR\r\n\r\n"
            "Please check if they were copied from distribution files or check if\r\n"
            "the number of cars is not greater than 128 - \r\n"
            "then sim won't see som eof the cars !");
}

TEST(StintaBMenu, GraphicsThatCannotReopenAfterTheSimEndTheRunWithStatus1) {
  DosWeekend w;
  w.WriteSettings();
  // Taken before the run, to show below that the sim's files are back as they were even when the
  // program ends with an error.
  const std::string simFilesBefore = SimFilesSnapshot(w.ws);
  // Install box, '1', start box, no parameters; then the second open fails.
  Harness h({Key(' '), Key('1'), Key(' '), Key(13)}, 2);
  // The message goes to standard output, since there is no graphics screen left to show it; the
  // capture has to start before the run.
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunStintaB(*h.program), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Graphics error: Graphics hardware not detected\n");
  EXPECT_EQ(SimFilesSnapshot(w.ws), simFilesBefore);
  // Install box, menu, start box and parameter line. After the failed open nothing waits for a key
  // any more.
  EXPECT_EQ(h.presenter->shown.size(), 4U);
}

// --- Results screens -------------------------------------------------------

struct FigureCase {
  double figure;
  const char* text;
};

TEST(StintaBResults, QualifyingFiguresHaveThreePlaces) {
  // Further places are cut off, not rounded: 1234567 is written as 1.23457e+06 with six digits and
  // comes out as 1.234. A figure whose text has no point gets ".000" after it, even behind an
  // exponent, as with 1e+06.
  const FigureCase cases[] = {
      {185.4, "185.400"}, {185, "185.000"},   {31.2345, "31.234"},    {31.234, "31.234"},
      {185.5, "185.500"}, {1234567, "1.234"}, {1000000, "1e+06.000"},
  };
  for (const FigureCase& c : cases) EXPECT_EQ(QualifyingFigureText(c.figure), c.text);
}

// A results screen over a bare engine: the report files lie in a scratch
// utility directory.
class ResultsScreenTest : public ::testing::Test {
 protected:
  // Eight keys are enough for the test with the most screens: the paged race results take 1 + 2 +
  // 2 + 3 = 8. One more wait throws.
  ResultsScreenTest() : h(std::vector<KeyPress>(8, Key(' '))) {
    engine().paths.utilityDir = stintor::test::Dos(dir.path());
    // An EXPECT because a constructor cannot hold a fatal gtest check, which returns from its
    // function.
    EXPECT_EQ(StartGraphics(screen()), 0);
    screen().race = {"05", "Spring Classic 300", "lakeview"};
    // The race number is set here as well as in the screen's own race texts; the report names
    // begin with it, as in 05race.stn.
    engine().race.raceNumberText = "05";
    engine().entries.playerName = PlayerName;
  }
  DosScreen& screen() { return h.program->screen; }
  Engine& engine() { return h.program->engine; }
  // The checked access throws when fewer screens were shown than a test asks for.
  const Framebuffer& Shown(std::size_t i) const { return h.presenter->shown.at(i); }

  // Fills the qualifying order with speeds falling by 1 from 180, so the car in place 39 has 142
  // and the one in place 40 has 141. The player's index counts from 0, and the count must fit the
  // order's rows.
  void Field(int count, int playerAt) {
    engine().race.carCount = count;
    for (int i = 0; i < count; ++i) {
      ResultRow& row = engine().qualOrder[i];
      row.driverName = i == playerAt ? PlayerName : "Driver " + std::to_string(i + 1);
      row.qualSpeed = 180.0F - static_cast<float>(i);
    }
  }
  // Colour of the lit pixels of a text drawn at (x, y); -1 when not there.
  static int TextColor(const Framebuffer& shown, int x, int y, std::string_view text,
                       bool rightAligned = false) {
    Framebuffer alone;
    gfx::Painter p(alone);
    // For right-aligned text x is the right edge, so the start moves left by the text's width.
    if (rightAligned) x -= p.TextWidth(text);
    p.OutTextXY(x, y, text);
    int color = -1;
    for (int py = y; py < y + 8; ++py) {
      for (int px = 0; px < 640; ++px) {
        if (alone.At(px, py) == 0) continue;
        // The first lit pixel sets the colour and a different one ends the search with -1. On a
        // plain area this gives the area's colour, 0 on black, so the tests ask for a colour other
        // than 0.
        if (color == -1) color = shown.At(px, py);
        if (shown.At(px, py) != color) return -1;
      }
    }
    return color;
  }
  // Both rows belong to the range, and the full width is looked at. It covers what TextColor
  // leaves out: pixels where no text is expected.
  static bool Blank(const Framebuffer& shown, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (shown.At(x, y) != 0) return false;
      }
    }
    return true;
  }
  // Saves a screen as a picture to look at; no test compares it.
  void Keep(const Framebuffer& shown, const std::string& name) {
    fs::create_directories(STINTOR_TEST_OUTPUT_DIR);
    gfx::WritePng(shown, fs::path(STINTOR_TEST_OUTPUT_DIR) / (name + ".png"));
  }

  TempDir dir;
  Harness h;
};

TEST_F(ResultsScreenTest, FortyCarsEndWithThePairAt424) {
  // Index 39 is place 40, in the right half of the last row. Two cars share a row and the rows are
  // 16 pixels apart from 120 on, so the twentieth is at 120 + 19 * 16 = 424.
  Field(40, 39);
  ShowQualifyingScreen(screen(), engine());
  ASSERT_EQ(h.presenter->shown.size(), 1U);
  const Framebuffer& s = Shown(0);
  EXPECT_EQ(TextColor(s, 50, 424, "39", true), 15);
  EXPECT_EQ(TextColor(s, 58, 424, "Driver 39"), 15);
  EXPECT_EQ(TextColor(s, 225, 424, "142.000"), 15);
  // The player in the right column: number, name and figure in green.
  EXPECT_EQ(TextColor(s, 350, 424, "40", true), 2);
  EXPECT_EQ(TextColor(s, 358, 424, PlayerName), 2);
  EXPECT_EQ(TextColor(s, 525, 424, "141.000"), 2);
  // From just under the last row, which is 8 pixels high, to above the bottom lines.
  EXPECT_TRUE(Blank(s, 432, 454));
  Keep(s, "stinta_b-qualifying-40");
}

TEST_F(ResultsScreenTest, AnOddFieldLeavesTheLastRowWithItsLeftHalf) {
  Field(5, 0);
  engine().qualBySpeed = false;
  // The field is shown by time now, in thousandths of a second: 31234 gives 31.234. The last car
  // alone gets a time, as it is the one whose figure is checked.
  engine().qualOrder[4].qualTime = 31234;
  ShowQualifyingScreen(screen(), engine());
  const Framebuffer& s = Shown(0);
  // The player in the left column: the number stays white.
  EXPECT_EQ(TextColor(s, 50, 120, "1", true), 15);
  EXPECT_EQ(TextColor(s, 58, 120, PlayerName), 2);
  EXPECT_EQ(TextColor(s, 50, 152, "5", true), 15);
  EXPECT_EQ(TextColor(s, 225, 152, "31.234"), 15);
  // The fifth car has no partner, so its row must stay black on the right: no number, name or
  // figure.
  for (int y = 152; y < 160; ++y) {
    for (int x = 300; x < 640; ++x) ASSERT_EQ(s.At(x, y), 0) << x << "," << y;
  }
  // The prompt has 25 characters, 200 pixels, and is centred on 319.
  EXPECT_EQ(TextColor(s, 319 - 100, 470, "Press any key to continue"), 14);
}

TEST_F(ResultsScreenTest, TheRaceScreenShowsResultLinesUntilAnEmptyLine) {
  // The rows begin after the seven heading lines. The empty line ends them, so the third driver
  // behind it must not appear.
  WriteText(dir.path() / "05race.stn",
            "h1\nh2\nh3\nh4\nh5\nh6\nh7\n1  Ann Able\n2  Pat Playerson\n\n3  Bob Baker\n");
  ShowRaceResultsScreen(screen(), engine());
  const Framebuffer& s = Shown(0);
  EXPECT_EQ(TextColor(s, 20, 110, "1  Ann Able"), 15);
  // Contained in a longer name counts as the player's.
  EXPECT_EQ(TextColor(s, 20, 119, "2  Pat Playerson"), 2);
  // Starts right under the second row, 119 + 8 = 127, where a third one would show.
  EXPECT_TRUE(Blank(s, 127, 455));
  Keep(s, "stinta_b-race-results");
}

struct RacePagesCase {
  int lines;
  int pages;
};

// 39 result lines fit above the stored-at line; a longer result goes on in
// pages of 39, each ended by the prompt, and nothing is drawn over the two
// bottom lines.
TEST_F(ResultsScreenTest, ALongRaceResultIsShownInPagesClearOfTheBottomLines) {
  // Each limit from both sides: 39 lines fill a page and the 40th opens another; 78 fill two
  // without an empty third, and 79 need it.
  const RacePagesCase cases[] = {{39, 1}, {40, 2}, {78, 2}, {79, 3}};
  const std::string storedAt = "Race results were stored to '05race.stn' file in Stintor directory";
  const std::string prompt = "Press any key to continue";
  for (const RacePagesCase& c : cases) {
    // The frames of all cases gather in one list, so this is the index of the case's first page.
    const std::size_t before = h.presenter->shown.size();
    std::string report = "h1\nh2\nh3\nh4\nh5\nh6\nh7\n";
    for (int k = 1; k <= c.lines; ++k) report += "row " + std::to_string(k) + "\n";
    WriteText(dir.path() / "05race.stn", report);
    ShowRaceResultsScreen(screen(), engine());
    ASSERT_EQ(static_cast<int>(h.presenter->shown.size() - before), c.pages) << c.lines;
    for (int page = 0; page < c.pages; ++page) {
      const Framebuffer& s = Shown(before + page);
      const bool last = page == c.pages - 1;
      const int first = page * RaceRowsPerPage + 1;
      // The last page takes what is left: 79 lines leave 79 - 78 = 1 row on page index 2, and its
      // first row is number 79.
      const int rows = last ? c.lines - page * RaceRowsPerPage : RaceRowsPerPage;
      EXPECT_EQ(TextColor(s, 20, 110, "row " + std::to_string(first)), 15) << c.lines;
      EXPECT_EQ(TextColor(s, 20, 110 + 9 * (rows - 1), "row " + std::to_string(first + rows - 1)),
                15)
          << c.lines << " page " << page;
      // Rows are 9 pixels apart. After a full page the range would start at 110 + 351 = 461, past
      // its end, so the check then covers nothing; the comparison of the bottom lines below covers
      // the rest.
      EXPECT_TRUE(Blank(s, 110 + 9 * rows, 459)) << c.lines << " page " << page;
      // Below the rows: the stored-at line on the last page only, the prompt on each.
      Framebuffer bottom;
      // The two bottom lines are drawn afresh and compared pixel by pixel, so a row running into
      // them or the stored-at line on an earlier page would be found.
      gfx::Painter p(bottom);
      if (last) {
        p.SetColor(3);
        p.OutTextXY(319 - p.TextWidth(storedAt) / 2, 460, storedAt);
      }
      p.SetColor(14);
      p.OutTextXY(319 - p.TextWidth(prompt) / 2, 470, prompt);
      for (int y = 460; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
          ASSERT_EQ(s.At(x, y), bottom.At(x, y))
              << c.lines << " page " << page << " " << x << "," << y;
        }
      }
    }
    // The case with two pages is kept as pictures, one for each page.
    if (c.lines == 40) {
      Keep(Shown(before), "stinta_b-race-results-page-1");
      Keep(Shown(before + 1), "stinta_b-race-results-page-2");
    }
  }
}

TEST_F(ResultsScreenTest, ARaceReportWithAnEmptyEighthLineShowsNoResults) {
  // The eighth line is the first that could be a row. Being empty it ends the list at once,
  // whatever follows.
  WriteText(dir.path() / "05race.stn", "h1\nh2\nh3\nh4\nh5\nh6\nh7\n\n1  Ann Able\n");
  ShowRaceResultsScreen(screen(), engine());
  EXPECT_TRUE(Blank(Shown(0), 105, 455));
}

TEST_F(ResultsScreenTest, AMissingReportShowsTheFrameWithoutRows) {
  // The directory holds no report for either screen. Both still draw their frame and wait for one
  // key, which makes two frames.
  ShowRaceResultsScreen(screen(), engine());
  ShowStandingsScreen(screen(), engine());
  ASSERT_EQ(h.presenter->shown.size(), 2U);
  EXPECT_TRUE(Blank(Shown(0), 105, 455));
  EXPECT_EQ(TextColor(Shown(1), 20, 115, StandingsHeading), 14);
  // Starts under the dashes below the heading, 125 + 8 = 133.
  EXPECT_TRUE(Blank(Shown(1), 133, 465));
}

TEST_F(ResultsScreenTest, TwentyNineStandingsRowsNeedTwoKeys) {
  // A standings report has five heading lines before its rows, two fewer than a race result.
  std::string report = "s1\ns2\ns3\ns4\ns5\n";
  for (int k = 1; k <= 29; ++k) report += "row " + std::to_string(k) + "\n";
  // Puts the player into row 7. The line feed in the search text keeps the match to the whole
  // line.
  report.replace(report.find("row 7\n"), 6, std::string("row 7 ") + PlayerName + "\n");
  WriteText(dir.path() / "05stand.stn", report);
  ShowStandingsScreen(screen(), engine());
  // 29 rows fill the first page exactly, the last one at 145 + 28 * 10 = 425. A second page still
  // follows, with the heading and no rows, and takes a key of its own.
  ASSERT_EQ(h.presenter->shown.size(), 2U);
  const Framebuffer& first = Shown(0);
  EXPECT_EQ(TextColor(first, 20, 125, std::string(89, '-')), 14);
  EXPECT_EQ(TextColor(first, 20, 145, "row 1"), 15);
  // Row 7 is at 145 + 6 * 10 = 205, and the player's name in it turns the whole line green.
  EXPECT_EQ(TextColor(first, 20, 205, std::string("row 7 ") + PlayerName), 2);
  EXPECT_EQ(TextColor(first, 20, 425, "row 29"), 15);
  const Framebuffer& second = Shown(1);
  EXPECT_EQ(TextColor(second, 20, 115, StandingsHeading), 14);
  EXPECT_EQ(TextColor(second, 20, 125, std::string(95, '-')), 14);
  EXPECT_TRUE(Blank(second, 133, 465));
  Keep(first, "stinta_b-standings-page");
  // Back at the menu afterwards.
  const Framebuffer after = h.display->frame();
  // The frame the standings left behind was copied first, as this draws the menu over the live
  // one.
  DrawMenuScreen(screen());
  EXPECT_TRUE(after.pixels() == h.display->frame().pixels());
}

}  // namespace
}  // namespace stintor::dos
