#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "platform/win/application.h"
#include "tests/win_weekend.h"

namespace stintor::win::test {
namespace {

class MainFormTest : public ::testing::Test {
 protected:
  MainFormTest() {
    // The settings must be on disk before Start reads them. Start can return null, so each test
    // asserts the form first.
    w.WriteSettings();
    form = w.Start();
  }
  // Looks the control up as a plain QWidget, enough for geometry, palette and font. Tests that
  // need a label's or a button's own methods call w.Find with that type.
  QWidget* Control(const char* name) const { return w.Find<QWidget>(name); }

  Weekend w;
  TMainForm* form = nullptr;
};

TEST_F(MainFormTest, EveryControlSitsWhereTheLayoutPutsIt) {
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* name;
    const char* parent;
    // Relative to the parent, not to the window: Title1 at y 5 inside Panel1 at y 72 lies 77
    // pixels down the client area.
    QRect geometry;
  } cases[] = {
      {"SpeedBar", "Client", {0, 0, 656, 41}},
      {"SpeedButton2", "SpeedBar", {8, 8, 31, 31}},
      {"SpeedButton1", "SpeedBar", {624, 8, 31, 31}},
      {"Label1", "Client", {111, 48, 425, 16}},
      {"Panel1", "Client", {24, 72, 617, 81}},
      {"Title1", "Panel1", {0, 5, 617, 20}},
      {"Title2", "Panel1", {2, 34, 615, 23}},
      {"Title3", "Panel1", {0, 61, 617, 20}},
      {"Option1", "Client", {24, 160, 473, 97}},
      {"ButtonOption1", "Client", {504, 192, 137, 33}},
      {"Option2", "Client", {24, 264, 473, 81}},
      {"ButtonOption2", "Client", {504, 288, 137, 33}},
      {"Option3", "Client", {24, 352, 473, 33}},
      {"ButtonOption3", "Client", {504, 352, 137, 33}},
      {"ButtonOption4", "Client", {251, 408, 153, 41}},
      {"Button2", "Client", {248, 400, 161, 49}},
      {"GroupBox1", "Client", {8, 160, 641, 233}},
      {"ListBox2", "GroupBox1", {8, 16, 625, 208}},
      {"Label2", "Client", {88, 416, 3, 16}},
      {"StatusLine", "Client", {0, 454, 656, 26}},
  };
  for (const Case& c : cases) {
    QWidget* control = Control(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), c.geometry) << c.name;
    // Checked besides the geometry because the same numbers under another parent would put the
    // control elsewhere on screen.
    EXPECT_EQ(control->parentWidget()->objectName().toStdString(), c.parent) << c.name;
  }
  EXPECT_EQ(Control("Client")->size(), QSize(656, 480));
  EXPECT_EQ(form->pos(), QPoint(72, 42));
}

TEST_F(MainFormTest, CaptionsTitlesAndTheStartState) {
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Stintor 1.0a WIn for DOS");
  EXPECT_EQ(ApplicationTitle().toStdString(), "Stintor");
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  // The window has a fixed size, so it offers minimising but no maximising.
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  struct Case {
    const char* name;
    const char* text;
  } labels[] = {
      {"Title1", "Welcome to Race no 01"},
      {"Title2", "Event name: Daytona 300"},
      {"Title3", "Track name: daytona"},
      {"Label2", ""},
  };
  for (const Case& c : labels) {
    EXPECT_EQ(w.Find<QLabel>(c.name)->text().toStdString(), c.text) << c.name;
  }
  struct Button {
    const char* name;
    const char* text;
    // Stands for visible and enabled alike: a hidden button must also be disabled.
    bool shown;
  } buttons[] = {
      {"ButtonOption1", "&Qualification session", true},
      {"ButtonOption2", "&Race session", true},
      {"ButtonOption3", "&Standings", true},
      {"ButtonOption4", "Exit Stintor", true},
      {"Button2", "OK", false},
  };
  for (const Button& c : buttons) {
    auto* button = w.Find<QPushButton>(c.name);
    EXPECT_EQ(button->text().toStdString(), c.text) << c.name;
    EXPECT_EQ(button->isVisible(), c.shown) << c.name;
    EXPECT_EQ(button->isEnabled(), c.shown) << c.name;
  }
  // The results view lies over the session controls: GroupBox1 spans y 160 to 393, across Option1
  // to Option3 and their buttons. It has to start hidden or it would cover them, and Button2
  // overlaps ButtonOption4 in the same way.
  for (const char* name : {"GroupBox1", "ListBox2"}) {
    EXPECT_FALSE(Control(name)->isVisible()) << name;
    EXPECT_FALSE(Control(name)->isEnabled()) << name;
  }
  SaveScreenshot(*form, "stintorw-main-window");
}

TEST_F(MainFormTest, ColoursAndFonts) {
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* name;
    // The role follows the kind of widget: memos and the list paint their background with Base and
    // letters with Text, labels use WindowText and push buttons ButtonText. A colour set under
    // another role would not show.
    QPalette::ColorRole role;
    QColor color;
  } colours[] = {
      {"Client", QPalette::Window, QColor(253, 255, 234)},
      {"Option1", QPalette::Base, QColor(213, 255, 255)},
      {"Option2", QPalette::Base, QColor(213, 255, 255)},
      {"Option3", QPalette::Base, QColor(213, 255, 255)},
      {"Option1", QPalette::Text, Qt::black},
      {"ListBox2", QPalette::Base, QColor(234, 255, 255)},
      {"ListBox2", QPalette::Text, QColor(0, 0, 128)},
      {"Title1", QPalette::WindowText, QColor(255, 0, 0)},
      {"Title2", QPalette::WindowText, QColor(0, 0, 255)},
      {"Title3", QPalette::WindowText, QColor(0, 128, 0)},
      {"ButtonOption1", QPalette::ButtonText, QColor(0, 0, 128)},
      {"ButtonOption2", QPalette::ButtonText, QColor(0, 0, 128)},
      {"ButtonOption3", QPalette::ButtonText, QColor(0, 0, 128)},
      {"ButtonOption4", QPalette::ButtonText, QColor(255, 0, 0)},
  };
  for (const Case& c : colours) {
    EXPECT_EQ(Control(c.name)->palette().color(c.role), c.color) << c.name;
  }
  struct Font {
    const char* name;
    int pixels;
    bool bold;
  } fonts[] = {
      {"Client", 14, false},        {"Label1", 14, false},       {"Title1", 17, true},
      {"Title2", 17, true},         {"Title3", 17, true},        {"Option1", 13, false},
      {"ButtonOption1", 13, false}, {"ButtonOption4", 14, true}, {"ListBox2", 15, true},
  };
  for (const Font& c : fonts) {
    const QFont font = Control(c.name)->font();
    // A font sized in points reports a pixel size of -1, so this also proves that the size was set
    // in pixels and does not vary with the screen's resolution.
    EXPECT_EQ(font.pixelSize(), c.pixels) << c.name;
    EXPECT_EQ(font.bold(), c.bold) << c.name;
  }
  EXPECT_TRUE(Control("Client")->font().families().contains("MS Sans Serif"));
  // The font's families are the ones asked for, whether installed or not. QFontInfo describes the
  // font really used, which must be fixed-pitch for the report's columns to line up.
  const QFont list = Control("ListBox2")->font();
  EXPECT_TRUE(list.families().contains("Courier"));
  EXPECT_TRUE(QFontInfo(list).fixedPitch()) << "a fixed-pitch font stands in for Courier";
}

TEST_F(MainFormTest, TheMemosHoldTheirLines) {
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* name;
    bool readOnly;
    const char* text;
  } cases[] = {
      {"Option1", false,
       "The util will run Nascar 2 and you will qualify at the selected track.\n"
       "Remember: \n"
       "         a) use the track as mentioned above,\n"
       "         b) save the qualify results to the NNqual file (NN-race number),\n"
       "         c) exit the track and save your game\".\n"
       "Util will then compare your qualify results to the 'real' drivers times and new \n"
       "starting grid will be generated."},
      {"Option2", true,
       "The util run the sim and you must restore your game (after qual/during race).\n"
       "After end of race: \n"
       "   a) save your results to the NNrace file (NN-race number).\n"
       "   b) if wrecked use 'Accelerate' feature and the save game.\n"
       "   c) exit the sim."},
      {"Option3", true,
       "After each race standings will be generated, basing on the race results.\n"
       "Remember: do not use this option if your race is not over !"},
  };
  for (const Case& c : cases) {
    auto* memo = w.Find<QTextEdit>(c.name);
    // Each text block becomes one line here, so the expected text also fixes where the lines
    // break, trailing spaces included.
    EXPECT_EQ(memo->toPlainText().toStdString(), c.text) << c.name;
    EXPECT_EQ(memo->isReadOnly(), c.readOnly) << c.name;
    EXPECT_EQ(memo->frameShape(), QFrame::NoFrame) << c.name;
    // The Tab key passes over the memos, Option1 included although it can be edited.
    EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus) << c.name;
  }
}

// What a reader sees of each line: its letters lie inside the memo, and
// clear of the next line's.
TEST_F(MainFormTest, TheMemosShowEveryLineWhole) {
  ASSERT_NE(form, nullptr);
  for (const char* name : {"Option1", "Option2", "Option3"}) {
    auto* memo = w.Find<QTextEdit>(name);
    const QRect viewport = memo->viewport()->rect();
    const QFontMetricsF metrics(memo->font());
    int lines = 0;
    qreal lastInkBottom = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
      // A wrapped line would have a second layout line that the measurement below never looks at,
      // so wrapping fails here first.
      ASSERT_EQ(block.layout()->lineCount(), 1) << name << ": one text line per memo line";
      const QTextLine line = block.layout()->lineAt(0);
      // The line's position is relative to its block and the block's to the document, so both are
      // added. The ascent then leads from the line's top to the baseline.
      const qreal baseline = block.layout()->position().y() + line.y() + line.ascent();
      // The tight rectangle is measured from the baseline, with negative y above it. With a
      // baseline at 28 and letters reaching 9 pixels up, the ink starts at 19.
      const QRectF ink = metrics.tightBoundingRect(block.text())
                             .translated(block.layout()->position().x() + line.x(), baseline);
      SCOPED_TRACE(std::string(name) + ", line " + block.text().toStdString());
      // The starting value of 0 makes this hold the first line inside the memo's top edge; for
      // later lines it keeps the letters from touching those above.
      EXPECT_GE(ink.top(), lastInkBottom);
      EXPECT_GE(ink.left(), 0);
      EXPECT_LE(ink.right(), viewport.width());
      EXPECT_LE(ink.bottom(), viewport.height());
      lastInkBottom = ink.bottom();
      ++lines;
    }
    EXPECT_EQ(lines, memo->document()->blockCount()) << name;
  }
}

// Minimum and maximum size are what a window manager keeps the window to.
TEST_F(MainFormTest, TheWindowKeepsItsSize) {
  ASSERT_NE(form, nullptr);
  const QSize size = form->size();
  EXPECT_EQ(form->minimumSize(), size);
  EXPECT_EQ(form->maximumSize(), size);
  // The menu bar's height depends on the style and font, so it is asked for; the client area below
  // it is 480 high in any case.
  EXPECT_EQ(size, QSize(656, form->menuBar()->height() + 480));
  // The request is larger than the maximum in both directions, and Qt must cut it back to the
  // fixed size.
  form->resize(900, 700);
  EXPECT_EQ(form->size(), size);
  EXPECT_EQ(Control("Client")->size(), QSize(656, 480));
}

// The status line's one panel: sunk into a bar of the button face colour,
// with the message inside it.
TEST_F(MainFormTest, TheStatusLineShowsItsPanel) {
  ASSERT_NE(form, nullptr);
  auto* status = w.Find<QStatusBar>("StatusLine");
  status->showMessage("Run race session");
  // The widget is drawn into an image, so the result does not depend on what covers it on screen.
  const QImage picture = status->grab().toImage();
  // The pixel positions below hold only if one image pixel is one widget unit, which this size
  // confirms.
  ASSERT_EQ(picture.size(), QSize(656, 26));
  const QColor dark(128, 128, 128);
  const QColor light(255, 255, 255);
  const QColor face(192, 192, 192);
  // The panel's edges run from x 1 to 654 and y 2 to 24. Dark at the top and left with light at
  // the bottom and right makes it look sunken. The points just outside, at x 0, y 1 and y 25, must
  // still have the bar's colour.
  struct Case {
    const char* where;
    QPoint pixel;
    QColor color;
  } cases[] = {
      {"above the panel", {300, 1}, face},
      {"left of the panel", {0, 12}, face},
      {"below the panel", {300, 25}, face},
      {"panel's top edge", {300, 2}, dark},
      {"panel's left edge", {1, 12}, dark},
      {"panel's bottom edge", {300, 24}, light},
      {"panel's right edge", {654, 12}, light},
      {"inside the panel, right of the message", {600, 12}, face},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(picture.pixelColor(c.pixel), c.color) << c.where;
  }
  // The message's letters are drawn inside the panel.
  int inkPixels = 0;
  for (int y = 3; y < 24; ++y) {
    // The area starts one pixel inside the dark edges and stops before the light one at y 24, so
    // the edges are not counted as letters. Each pixel that differs from the face colour counts as
    // ink.
    for (int x = 2; x < 200; ++x) inkPixels += picture.pixelColor(x, y) != face ? 1 : 0;
  }
  EXPECT_GT(inkPixels, 50);
  EXPECT_NE(face, QColor(253, 255, 234)) << "the form's colour";
  SaveScreenshot(*form, "stintorw-status-line");
}

TEST_F(MainFormTest, AHintShowsInTheStatusLine) {
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* name;
    const char* hint;
  } cases[] = {
      {"SpeedButton2", "Bye, bye"},
      {"SpeedButton1", "Info about the proggy"},
      {"ButtonOption1", "Run qualification session"},
      {"ButtonOption2", "Run race session"},
      {"ButtonOption3", "Generate statistics and standings"},
      {"ButtonOption4", "Bye, bye !"},
      {"Button2", "Close the results view"},
  };
  auto* status = w.Find<QStatusBar>("StatusLine");
  for (const Case& c : cases) {
    QWidget* control = Control(c.name);
    EXPECT_EQ(control->toolTip().toStdString(), c.hint) << c.name;
    // What Qt sends when the mouse comes over the control.
    QStatusTipEvent over(control->statusTip());
    // The event goes to the control, not the form. Qt hands it up from parent to parent until the
    // main window shows it, so a control that swallowed it would fail here.
    QApplication::sendEvent(control, &over);
    EXPECT_EQ(status->currentMessage().toStdString(), c.hint) << c.name;
  }
  // An empty tip is what Qt sends when the mouse leaves, and it must clear the message.
  QStatusTipEvent away{QString()};
  QApplication::sendEvent(form, &away);
  EXPECT_EQ(status->currentMessage().toStdString(), "");
}

TEST_F(MainFormTest, TheMenusAndTheirHints) {
  ASSERT_NE(form, nullptr);
  auto* menu = w.Find<QMenuBar>("MainMenu");
  ASSERT_EQ(form->menuBar(), menu);
  // The menus are flattened into one list, items indented by two spaces and hints in brackets, so
  // a single comparison covers order, texts and hints. An extra item or separator would show up as
  // an extra entry.
  std::vector<std::string> seen;
  for (QAction* top : menu->actions()) {
    seen.push_back(top->text().toStdString() + " [" + top->statusTip().toStdString() + "]");
    for (QAction* item : top->menu()->actions()) {
      seen.push_back("  " + item->text().toStdString() + " [" + item->statusTip().toStdString() +
                     "]");
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "File []", "  Season report [Open the season's page in your web browser]",
                      "  E&xit [Application exit]", "&Help [Help]",
                      "  &About... [Show program information]"}));
  auto* status = w.Find<QStatusBar>("StatusLine");
  // Sends the action's hint to the form as pointing at the menu item would, without opening the
  // menu.
  w.Find<QAction>("HelpAboutItem")->showStatusText(form);
  EXPECT_EQ(status->currentMessage().toStdString(), "Show program information");
}

TEST_F(MainFormTest, TheAboutBoxFromTheSpeedBarAndTheHelpMenu) {
  ASSERT_NE(form, nullptr);
  std::vector<std::string> versions;
  // Set before the first click, since no real user is there to close the box. It notes the version
  // and presses OK itself.
  w.user->onModal = [&](QDialog& box) {
    versions.push_back(box.findChild<QLabel*>("Version")->text().toStdString());
    SaveScreenshot(box, "stintorw-about-box");
    box.findChild<QPushButton*>("OKButton")->click();
  };
  w.Find<QToolButton>("SpeedButton1")->click();
  w.Find<QAction>("HelpAboutItem")->trigger();
  // Two entries prove that both ways in open the box, and that it can be opened again after it was
  // closed.
  EXPECT_EQ(w.user->modalWindows, (std::vector<std::string>{"AboutBox", "AboutBox"}));
  EXPECT_EQ(versions, (std::vector<std::string>{"Version 1.1 (99-05-10) - Win for DOS",
                                                "Version 1.1 (99-05-10) - Win for DOS"}));
  EXPECT_TRUE(form->isVisible()) << "the about box leaves the main window open";
}

TEST_F(MainFormTest, ExitFromEachOfItsThreePlaces) {
  ASSERT_NE(form, nullptr);
  const std::function<void()> exits[] = {
      [&] { w.Find<QToolButton>("SpeedButton2")->click(); },
      [&] { w.Click("ButtonOption4"); },
      [&] { w.Find<QAction>("FileExitItem")->trigger(); },
  };
  for (const auto& exit : exits) {
    // The exit before has closed the form. Without showing it again, the next check would pass
    // even if that exit did nothing.
    form->show();
    exit();
    EXPECT_FALSE(form->isVisible());
  }
}

// The page opens in the browser by its host path once the standings wrote
// it; before that, and when the desktop cannot open it, a box says so.
TEST_F(MainFormTest, TheSeasonReportOpensThePageInTheBrowser) {
  ASSERT_NE(form, nullptr);
  QAction* item = w.Find<QAction>("FileSeasonReportItem");
  // Starting may already have shown boxes, so the test counts only those added from here on.
  const std::size_t boxes = w.user->boxes.size();
  item->trigger();
  EXPECT_TRUE(w.user->openedPages.empty());
  ASSERT_EQ(w.user->boxes.size(), boxes + 1);
  // A missing page is reported by its bare name; a page that exists but does not open is reported
  // by its full path.
  EXPECT_EQ(Describe(w.user->boxes.back()),
            Describe(WindowMessageBox(WindowMessage::SeasonPageMissing, "season.html")));

  // Named in another case, as a page left by an earlier copy of the folder.
  stintor::test::WriteText(w.ws.util / "Season.HTML", "<!DOCTYPE html>\n");
  // The lookup must ignore case yet hand over the name as it is spelled on disk, so the path
  // expected in the browser is Season.HTML, not season.html.
  const std::string page = (w.ws.util / "Season.HTML").string();
  item->trigger();
  EXPECT_EQ(w.user->openedPages, std::vector<std::string>{page});
  EXPECT_EQ(w.user->boxes.size(), boxes + 1) << "no box when the page opens";

  // The page is still there, so this box can come only from the failed opening. It is the second
  // one added, after the one for the missing page.
  w.user->browserOpens = false;
  item->trigger();
  ASSERT_EQ(w.user->boxes.size(), boxes + 2);
  EXPECT_EQ(Describe(w.user->boxes.back()),
            Describe(WindowMessageBox(WindowMessage::SeasonPageNotOpened, page)));
}

struct AboutCase {
  const WindowBuild* build;
  const char* version;
  // The label's width goes with its text: 273 for the longer version line, 263 for the shorter.
  int versionWidth;
};
// Names the case in test listings.
void PrintTo(const AboutCase& c, std::ostream* out) { *out << c.build->engine.programName; }

class AboutBoxTest : public ::testing::TestWithParam<AboutCase> {};

TEST_P(AboutBoxTest, Layout) {
  // Qt cannot create a widget before its application object exists, so this comes ahead of the
  // box.
  App();
  TAboutBox box(*GetParam().build);
  EXPECT_EQ(box.windowTitle().toStdString(), "About");
  EXPECT_EQ(box.size(), QSize(367, 262));
  EXPECT_EQ(box.font().pixelSize(), 14);
  struct Case {
    const char* name;
    QRect geometry;
    const char* text;  // nothing: not a text control
  } cases[] = {
      {"Panel1", {10, 16, 346, 198}, nullptr},
      {"ProgramIcon", {26, 26, 31, 23}, nullptr},
      {"ProductName", {74, 20, 198, 20}, "Stintor"},
      {"Version", {36, 57, GetParam().versionWidth, 20}, GetParam().version},
      {"Comments", {52, 98, 248, 16}, nullptr},
      {"Copyright", {100, 130, 152, 16}, nullptr},
      {"Credits", {27, 160, 292, 16}, nullptr},
      {"OKButton", {137, 222, 92, 30}, "OK"},
  };
  for (const Case& c : cases) {
    auto* control = box.findChild<QWidget*>(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), c.geometry) << c.name;
    if (c.text == nullptr) continue;
    // A control with text is either a label or a button. The cast that does not fit gives null,
    // and the text is taken from the other.
    const auto* label = qobject_cast<QLabel*>(control);
    const auto* button = qobject_cast<QPushButton*>(control);
    EXPECT_EQ((label != nullptr ? label->text() : button->text()).toStdString(), c.text);
  }
  auto* ok = box.findChild<QPushButton*>("OKButton");
  EXPECT_TRUE(ok->isDefault());
  box.show();
  SaveScreenshot(box, std::string(GetParam().build->engine.programName) + "-about-box");
  ok->click();
  // Pressing OK must end the dialog as accepted, not merely hide it.
  EXPECT_EQ(box.result(), QDialog::Accepted);
  EXPECT_FALSE(box.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
  EXPECT_EQ(box.findChild<QLabel*>("ProductName")->font().pixelSize(), 17);
  for (const char* name : {"ProductName", "Version"}) {
    const auto* label = box.findChild<QLabel*>(name);
    // A label cuts off text wider than itself. The width is measured with the font in use, so a
    // wider substitute face would be noticed.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
        << name << " fits its label";
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothBuilds, AboutBoxTest,
    ::testing::Values(AboutCase{&StintorwWindowBuild, "Version 1.1 (99-05-10) - Win for DOS", 273},
                      AboutCase{&StintorbWindowBuild, "Version 1.0 BGN (99-05-10) for Win", 263}));

TEST(SecondBuildWindow, CaptionOfTheSecondBuild) {
  Weekend w(StintorbWindowBuild);
  w.WriteSettings();
  ASSERT_NE(w.Start(), nullptr);
  // The window caption belongs to the build, while the application title is the same in both.
  EXPECT_EQ(w.program.mainForm->windowTitle().toStdString(), "Stintor 1.0");
  EXPECT_EQ(ApplicationTitle().toStdString(), "Stintor");
}

// Both programs' windows carry the icon that the package installs for their
// desktop entries.
TEST(ProgramIcon, TheWindowsCarryThePackagesIcon) {
  for (const WindowBuild* build : {&StintorwWindowBuild, &StintorbWindowBuild}) {
    SCOPED_TRACE(build->engine.programName);
    Weekend w(*build);
    w.WriteSettings();
    ASSERT_NE(w.Start(), nullptr);
    // The casts give both pointers one type, which the braced list needs in order to be looped
    // over.
    for (QWidget* window : {static_cast<QWidget*>(w.program.mainForm.get()),
                            static_cast<QWidget*>(w.program.aboutBox.get())}) {
      const QIcon icon = window->windowIcon();
      // QIcon does not enlarge a picture, so a size the icon lacks would come back smaller and
      // fail the comparison.
      for (int size : {16, 32, 48, 256}) {
        const QImage installed(
            QString("%1/%2x%2/apps/stintor.png").arg(STINTOR_ICON_THEME_DIR).arg(size));
        // A file that cannot be read gives a null image, so this stops the test before it compares
        // against nothing.
        ASSERT_FALSE(installed.isNull()) << size;
        // Pixmaps hold premultiplied colours.
        const QImage shown =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both images are converted to the same format first, so that only their pixels can differ
        // and not the way they are stored.
        EXPECT_EQ(shown, installed.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << window->objectName().toStdString() << ", " << size << " pixels";
      }
    }
  }
}

}  // namespace
}  // namespace stintor::win::test
