/*
 * Holds the main window and the about box as constant tables and hands them out by reference.
 * Small constexpr functions fill in the records that repeat, and MainForm and AboutBox tie the
 * tables together as spans, which stay valid because the arrays live as long as the program.
 * BuildControls walks a table in order and takes a copy of each record from AsBuilt, so a parent's
 * record must stand before its children's. ControlWith searches the main form's table alone.
 */
#include "win/form_data.h"

#include <algorithm>
#include <cstdlib>

namespace stintor::win {
namespace {

// Read as 0x00BBGGRR, 15400957 is 0xEAFFFD: blue 234, green 255, red 253, a pale yellow.
constexpr Bgr FormColor = 15400957;
constexpr Bgr MemoColor = 16777173;
constexpr Bgr ListColor = 16777194;

// The sizes are what PixelsForPoints gives for 10 and 8 points: (10 * 120 + 36) / 72 = 17 and (8 *
// 120 + 36) / 72 = 13, both rounded down by the integer division.
constexpr FormFont TitleFont{FontFace::Sans, 17, true};
constexpr FormFont SmallFont{FontFace::Sans, 13};

// One entry for each line shown: the memos never wrap, so a long sentence is broken here by hand,
// and the leading spaces are the indent.
constexpr const char* Option1Lines[] = {
    "The util will run Nascar 2 and you will qualify at the selected track.",
    "Remember: ",
    "         a) use the track as mentioned above,",
    "         b) save the qualify results to the NNqual file (NN-race number),",
    "         c) exit the track and save your game\".",
    "Util will then compare your qualify results to the 'real' drivers times and new ",
    "starting grid will be generated.",
};
constexpr const char* Option2Lines[] = {
    "The util run the sim and you must restore your game (after qual/during race).",
    "After end of race: ",
    "   a) save your results to the NNrace file (NN-race number).",
    "   b) if wrecked use 'Accelerate' feature and the save game.",
    "   c) exit the sim.",
};
constexpr const char* Option3Lines[] = {
    "After each race standings will be generated, basing on the race results.",
    "Remember: do not use this option if your race is not over !",
};

constexpr FormMenuItem FileItems[] = {
    {"FileSeasonReportItem", "Season report", "Open the season's page in your web browser",
     Command::SeasonReport},
    {"FileExitItem", "E&xit", "Application exit", Command::Exit},
};
constexpr FormMenuItem HelpItems[] = {
    {"HelpAboutItem", "&About...", "Show program information", Command::About},
};
constexpr FormMenu Menus[] = {
    {"FileMenu", "File", nullptr, FileItems},
    {"HelpMenu", "&Help", "Help", HelpItems},
};

// Only the top differs between the session buttons. It centres the 33-pixel button on its memo:
// beside Option1, 160 + (97 - 33) / 2 = 192. The left edge, 504, leaves 7 pixels after the memos,
// which end at 24 + 473 = 497. Moving or resizing a memo means working out its button's top again.
constexpr FormControl SessionButton(const char* name, int top, const char* text, const char* hint,
                                    Command command) {
  return {.name = name,
          .kind = ControlKind::Button,
          .parent = "Client",
          .rect = {504, top, 137, 33},
          .text = text,
          .font = SmallFont,
          .textColor = Navy,
          .hint = hint,
          .command = command};
}

// A session's explanation beside its button.
constexpr FormControl Memo(const char* name, FormRect rect, std::span<const char* const> lines,
                           bool readOnly) {
  // The record keeps a span, not a copy, so the lines must be an array that outlives the table.
  // The rectangle must be high enough for the lines, as a memo has no scroll bars to reach the
  // rest.
  return {.name = name,
          .kind = ControlKind::Memo,
          .parent = "Client",
          .rect = rect,
          .lines = lines,
          .font = SmallFont,
          .color = MemoColor,
          .textColor = Black,
          .readOnly = readOnly};
}

// The race's titles in the white panel: the race's value follows the text.
constexpr FormControl Title(const char* name, FormRect rect, const char* text, Bgr color,
                            Role role) {
  // The text ends in a space so that a value can be put straight after it. The role is what
  // ControlWith finds the record by.
  return {.name = name,
          .kind = ControlKind::Label,
          .parent = "Panel1",
          .rect = rect,
          .text = text,
          .font = TitleFont,
          .textColor = color,
          .align = TextAlign::Center,
          .role = role};
}

// The order carries meaning twice over: parents come before their children, and later records
// cover earlier ones. GroupBox1 spans 8 to 649 across and 160 to 393 down, so once shown it hides
// the memos and session buttons; Button2 likewise covers ButtonOption4. Both start hidden and
// disabled. A rectangle counts from its parent's corner: ListBox2 at 8, 16 in GroupBox1 lies at
// 16, 176 in the client area.
constexpr FormControl Controls[] = {
    {.name = "SpeedBar",
     .kind = ControlKind::Panel,
     .parent = "Client",
     .rect = {0, 0, 656, 41},
     .color = ButtonFace,
     .bevel = Bevel::Raised},
    {.name = "SpeedButton2",
     .kind = ControlKind::SpeedButton,
     .parent = "SpeedBar",
     .rect = {8, 8, 31, 31},
     .picture = Picture::Exit,
     .hint = "Bye, bye",
     .command = Command::Exit},
    {.name = "SpeedButton1",
     .kind = ControlKind::SpeedButton,
     .parent = "SpeedBar",
     .rect = {624, 8, 31, 31},
     .picture = Picture::Info,
     .hint = "Info about the proggy",
     .command = Command::About},
    {.name = "Label1",
     .kind = ControlKind::Label,
     .parent = "Client",
     .rect = {111, 48, 425, 16},
     .text = "Stintor - your Nascar 2/99 season, one race weekend at a time",
     .align = TextAlign::Center},
    {.name = "Panel1",
     .kind = ControlKind::Panel,
     .parent = "Client",
     .rect = {24, 72, 617, 81},
     .color = White},
    Title("Title1", {0, 5, 617, 20}, "Welcome to Race no ", Red, Role::RaceTitle),
    Title("Title2", {2, 34, 615, 23}, "Event name: ", Blue, Role::EventTitle),
    Title("Title3", {0, 61, 617, 20}, "Track name: ", Green, Role::TrackTitle),
    // The first memo takes typing, the other two do not, as laid out.
    Memo("Option1", {24, 160, 473, 97}, Option1Lines, false),
    SessionButton("ButtonOption1", 192, "&Qualification session", "Run qualification session",
                  Command::Qualifying),
    Memo("Option2", {24, 264, 473, 81}, Option2Lines, true),
    SessionButton("ButtonOption2", 288, "&Race session", "Run race session", Command::Race),
    Memo("Option3", {24, 352, 473, 33}, Option3Lines, true),
    SessionButton("ButtonOption3", 352, "&Standings", "Generate statistics and standings",
                  Command::Standings),
    {.name = "ButtonOption4",
     .kind = ControlKind::Button,
     .parent = "Client",
     .rect = {251, 408, 153, 41},
     .text = "Exit Stintor",
     .font = FormFont{FontFace::Sans, 14, true},
     .textColor = Red,
     .hint = "Bye, bye !",
     .role = Role::ExitButton,
     .command = Command::Exit},
    {.name = "Button2",
     .kind = ControlKind::Button,
     .parent = "Client",
     .rect = {248, 400, 161, 49},
     .text = "OK",
     .picture = Picture::Tick,
     .hint = "Close the results view",
     .shown = false,
     .enabled = false,
     .role = Role::ResultsOkButton,
     .command = Command::CloseResults},
    // Made after the memos and session buttons, so it lies above them.
    {.name = "GroupBox1",
     .kind = ControlKind::GroupBox,
     .parent = "Client",
     .rect = {8, 160, 641, 233},
     .shown = false,
     .enabled = false,
     .role = Role::ResultsBox},
    {.name = "ListBox2",
     .kind = ControlKind::ListBox,
     .parent = "GroupBox1",
     .rect = {8, 16, 625, 208},
     .font = FormFont{FontFace::Courier, 15, true},
     .color = ListColor,
     .textColor = Navy,
     .itemHeight = 17,
     .shown = false,
     .enabled = false,
     .role = Role::ResultsList},
    {.name = "Label2", .kind = ControlKind::Label, .parent = "Client", .rect = {88, 416, 3, 16}},
    {.name = "StatusLine",
     .kind = ControlKind::StatusBar,
     .parent = "Client",
     .rect = {0, 454, 656, 26},
     .role = Role::StatusLine},
};

// The client size is not linked to the controls: SpeedBar and StatusLine repeat the width 656, and
// StatusLine meets the bottom edge because 454 + 26 = 480. Change them together. The clientName
// must equal the parent name used in Controls.
constexpr FormData MainForm{
    .name = "MainForm",
    .left = 72,
    .top = 42,
    .minimizeBox = true,
    .sizeable = false,
    .clientName = "Client",
    .clientWidth = 656,
    .clientHeight = 480,
    .color = FormColor,
    .font = {FontFace::Sans, 14},
    .menuName = "MainMenu",
    .menus = Menus,
    .openDialog = {"OpenDialog1", "Please select your nascar99 starting file (exe) ",
                   "Executables (EXE)|*.exe|Batch files (BAT)|*.bat"},
    .controls = Controls,
};

// The about box's product name and version: white on grey.
constexpr Bgr HeadingColor = 0x808080;
// Giving the label a colour makes it paint its ground; without one the panel would show through.
// With fitText the rectangle's width limits the text, so it must be set before the font is fitted.
constexpr FormControl Heading(const char* name, FormRect rect, const char* text) {
  return {.name = name,
          .kind = ControlKind::Label,
          .parent = "Panel1",
          .rect = rect,
          .text = text,
          .font = FormFont{FontFace::Sans, 17},
          .color = HeadingColor,
          .textColor = White,
          .fitText = true};
}

// Leaves font and colours unset, so the label takes its parent's font and lets the panel's face
// show.
constexpr FormControl PanelLabel(const char* name, FormRect rect, const char* text) {
  return {.name = name, .kind = ControlKind::Label, .parent = "Panel1", .rect = rect, .text = text};
}

constexpr FormControl AboutControls[] = {
    {.name = "Panel1",
     .kind = ControlKind::Panel,
     .parent = "AboutBox",
     .rect = {10, 16, 346, 198},
     .color = 11663605,
     .bevel = Bevel::Lowered,
     .innerBevel = Bevel::Raised},
    {.name = "ProgramIcon",
     .kind = ControlKind::Label,
     .parent = "Panel1",
     .rect = {26, 26, 31, 23},
     .picture = Picture::Flag},
    Heading("ProductName", {74, 20, 198, 20}, "Stintor"),
    [] {
      // Heading has no parameter for buildVersion, so the flag is set on a copy, still within the
      // table's constant initialiser. The empty text and the width 0 are placeholders: AsBuilt
      // replaces both, and a view that used the record directly would show nothing here.
      FormControl version = Heading("Version", {36, 57, 0, 20}, "");
      version.buildVersion = true;
      return version;
    }(),
    PanelLabel("Comments", {52, 98, 248, 16}, "A season manager for Nascar 2/99"),
    PanelLabel("Copyright", {100, 130, 152, 16}, "Free for every racer"),
    PanelLabel("Credits", {27, 160, 292, 16}, "Qualify, race, score: one race at a time"),
    {.name = "OKButton",
     .kind = ControlKind::Button,
     .parent = "AboutBox",
     .rect = {137, 222, 92, 30},
     .text = "OK",
     .isDefault = true,
     .command = Command::CloseAbout},
};

// The name doubles as the parent name in AboutControls, so renaming one without the other would
// leave the panel and the OK button without their parent.
constexpr DialogData AboutBox{
    .name = "AboutBox",
    .title = "About",
    .clientWidth = 367,
    .clientHeight = 262,
    .font = {FontFace::Sans, 14},
    .controls = AboutControls,
};

}  // namespace

const FormData& MainFormData() { return MainForm; }

const DialogData& AboutBoxData() { return AboutBox; }

// Works on a copy, so the constant table stays as it is. The copy is shallow: its text is only a
// pointer, and what build.versionText points to must outlive the use of the copy.
FormControl AsBuilt(const FormControl& control, const WindowBuild& build) {
  FormControl built = control;
  if (control.buildVersion) {
    built.text = build.versionText;
    built.rect.width = build.aboutVersionWidth;
  }
  return built;
}

// Returns the first match, so two records must not share a role: the second would never be found.
// Role::ResultsBox gives GroupBox1. Role::None is no useful key, since it matches the first record
// without a role, SpeedBar.
const FormControl& ControlWith(Role role) {
  const auto* control = std::find_if(std::begin(Controls), std::end(Controls),
                                     [role](const FormControl& c) { return c.role == role; });
  // Every role is in the table (the form data's tests hold it).
  if (control == std::end(Controls)) std::abort();
  // This is the table's own record, valid for the whole run, and it has not gone through AsBuilt.
  return *control;
}

}  // namespace stintor::win
