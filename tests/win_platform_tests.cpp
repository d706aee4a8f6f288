#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStatusTipEvent>

#include "platform/win/application.h"
#include "platform/win/browser.h"
#include "platform/win/message_box.h"
#include "platform/win/open_dialog.h"
#include "platform/win/scripted_user.h"
#include "tests/win_weekend.h"

namespace stintor::win {
namespace {

TEST(OpenDialogFilter, PairsBecomeQtsForm) {
  struct Case {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"Executables (EXE)|*.exe|Batch files (BAT)|*.bat",
       "Executables (EXE) (*.exe);;Batch files (BAT) (*.bat)"},
      {"All|*.*", "All (*.*)"},
      {"Text|*.txt;*.stn", "Text (*.txt;*.stn)"},
      {"", ""},
      {"A description without a pattern", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFilter(c.filter), c.qt) << c.filter;
}

// Escaped so that every entry is one line and reads back as it was: a DOS
// path's "\\n" must not come back as a line feed.
TEST(UnattendedLogLine, LineBreaksAndBackslashesAreEscaped) {
  struct Case {
    const char* entry;
    const char* line;
  } cases[] = {
      {"box|Info !|information|ok|done", "box|Info !|information|ok|done\n"},
      {"two\nlines\n", "two\\nlines\\n\n"},
      {"a DOS line end\r\n", "a DOS line end\\r\\n\n"},
      {"'z:\\nascar\\cars'", "'z:\\\\nascar\\\\cars'\n"},
      {"", "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnattendedLogLine(c.entry), c.line) << c.entry;
}

// Unattended, a page is logged by its path instead of opened, and the
// program goes on as if the browser had opened it.
TEST(UnattendedLog, APageForTheBrowserIsLoggedNotOpened) {
  stintor::test::TempDir dir;
  const std::filesystem::path log = dir.path() / "boxes.log";
  const stintor::test::ScopedEnv unattended(UnattendedLogVariable, log.c_str());
  bool notOpened = false;
  OpenInBrowser("/games/my util/season.html", [&notOpened] { notOpened = true; });
  EXPECT_FALSE(notOpened);
  EXPECT_EQ(stintor::test::ReadText(log), "open-page|/games/my util/season.html\n");
}

// The desktop's opener is watched to its end: one that finds no browser (or
// dies) is said, though it started; one that opens the page is not. The
// page goes to it as one file URL.
TEST(Browser, AnOpenerThatFailsIsSaid) {
  const struct {
    const char* what;
    const char* end;  // how the fake opener ends
    bool said;
  } cases[] = {
      {"the page opens", "exit 0", false},
      {"no browser found", "exit 3", true},
      {"the opener is killed", "kill -9 $$", true},
  };
  test::App();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stintor::test::TempDir dir;
    const std::filesystem::path opened = dir.path() / "opened";
    stintor::test::WriteText(dir.path() / "xdg-open", "#!/bin/sh\nprintf '%s' \"$*\" > '" +
                                                          opened.string() + ".tmp'\nmv '" +
                                                          opened.string() + ".tmp' '" +
                                                          opened.string() + "'\n" + c.end + "\n");
    std::filesystem::permissions(dir.path() / "xdg-open", std::filesystem::perms::owner_all);
    const stintor::test::ScopedEnv path("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());
    const stintor::test::ScopedEnv attended(UnattendedLogVariable, nullptr);

    int said = 0;
    OpenInBrowser("/games/my util/season.html", [&said] { ++said; });
    EXPECT_EQ(said, 0) << "said only once the opener has ended";
    // The answer comes from the message loop; a page that opens gets none,
    // so the loop runs a little after the opener has written its argument.
    QElapsedTimer waited;
    waited.start();
    qint64 openedAt = -1;
    while (said == 0 && waited.elapsed() < 20000 &&
           (openedAt < 0 || waited.elapsed() - openedAt < 1000)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 25);
      if (openedAt < 0 && std::filesystem::exists(opened)) openedAt = waited.elapsed();
    }
    EXPECT_EQ(said, c.said ? 1 : 0);
    EXPECT_EQ(stintor::test::ReadText(opened), "file:///games/my%20util/season.html");
  }
}

TEST(ScriptedUserSeam, AnswersInOrderThenJustClosesEachBox) {
  ScriptedUser user;
  user.boxAnswers = {BoxAnswer::Retry};
  const BoxText ask{"Error !", BoxIcon::Error, BoxButtons::RetryCancel, "again?"};
  const BoxText tell{"Info !", BoxIcon::Information, BoxButtons::Ok, "done"};
  EXPECT_EQ(ShowMessageBox(ask), BoxAnswer::Retry);
  EXPECT_EQ(ShowMessageBox(ask), BoxAnswer::Cancel);
  EXPECT_EQ(ShowMessageBox(tell), BoxAnswer::Ok);
  ASSERT_EQ(user.boxes.size(), 3U);
  EXPECT_EQ(user.boxes[2].text, "done");

  user.openDialogAnswers = {std::string("/a/b.exe")};
  OpenFileDialog dialog;
  dialog.title = "title";
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.fileName, "/a/b.exe");
  EXPECT_FALSE(dialog.Execute()) << "no answer left: cancelled";
  EXPECT_EQ(dialog.fileName, "/a/b.exe") << "a cancelled dialog keeps the last choice";
  ASSERT_EQ(user.openDialogs.size(), 2U);
  EXPECT_EQ(user.openDialogs[0].title, "title");
}

TEST(ApplicationHint, TheHandlerHearsEachChange) {
  test::App();
  QPushButton button;
  SetHint(&button, "Press me");
  std::vector<std::string> heard;
  SetHintHandler([&] { heard.push_back(CurrentHint().toStdString()); });
  QStatusTipEvent over(button.statusTip());
  QApplication::sendEvent(&button, &over);
  QStatusTipEvent away{QString()};
  QApplication::sendEvent(&button, &away);
  SetHintHandler({});
  QApplication::sendEvent(&button, &over);
  EXPECT_EQ(heard, (std::vector<std::string>{"Press me", ""}));
  EXPECT_EQ(button.toolTip().toStdString(), "Press me");
}

}  // namespace
}  // namespace stintor::win
