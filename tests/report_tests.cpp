// stintor_report run as the program it is: its options, its exit codes and
// the files it names when the season's files are missing or damaged. The
// demo season's page, check and rebuild are in season_tests.cpp.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "host/files.h"
#include "test_support.h"

namespace stintor::test {
namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

Outcome RunReport(const fs::path& scratch, const std::string& arguments) {
  const fs::path out = scratch / "report.out";
  const fs::path err = scratch / "report.err";
  const std::string command = "'" STINTOR_REPORT_PROGRAM "' " + arguments + " > '" + out.string() +
                              "' 2> '" + err.string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(out), ReadText(err)};
}

std::string StoredRace(const std::string& name) {
  return "h1\nh2\nh3\nh4\nh5\nh6\nh7\n" +
         ColumnsLine({{0, "1"}, {3, "1"}, {8, "7"}, {13, name}, {40, "200"}, {44, "10"}});
}

// A season of three races at race 3: races 1 and 2 scored.
class ReportProgram : public ::testing::Test {
 protected:
  ReportProgram() : ws(dir.path()) {
    WriteText(ws.util / "stintor.cal", CalendarText({{}, {}, {}}));
    ws.WriteSettings("stinta.ini", 3, "z:\\nowhere\\nascar.exe");
    WriteText(ws.util / "01race.stn", StoredRace("Al One"));
    WriteText(ws.util / "02race.stn", StoredRace("Al One"));
    WriteText(ws.util / "Stintor.pts",
              "370  7  Al One                    400   20    2  2  2  2  2  1  1 \r\n");
  }
  Outcome Run(const std::string& arguments) {
    return RunReport(dir.path(), arguments + " '" + ws.util.string() + "'");
  }

  TempDir dir;
  Workspace ws;
};

TEST_F(ReportProgram, HelpAndWrongArguments) {
  const Outcome help = RunReport(dir.path(), "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"Usage: stintor_report [--check | --rebuild] [UTILITY-FOLDER]",
                           "--check", "--rebuild", "Stintor.pts.bak", "Exit status:", "  6  "}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  const std::pair<const char*, const char*> wrong[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--check --rebuild", "--check and --rebuild go one at a time"},
      {"a b", "one utility folder only ('b' is a second)"},
  };
  for (const auto& [arguments, said] : wrong) {
    const Outcome run = RunReport(dir.path(), arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Try 'stintor_report --help'."), std::string::npos);
  }
}

TEST_F(ReportProgram, ScoresEachRaceAndWritesThePage) {
  const Outcome run = Run("");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "race 01, Daytona 300 at daytona: 1 drivers scored\n"
            "race 02, Daytona 300 at daytona: 1 drivers scored\n"
            "season.html written (" +
                (ws.util / "season.html").string() + ")\n");
  EXPECT_TRUE(fs::exists(ws.util / "season.html"));
  EXPECT_EQ(Run("--check").status, 0);
}

// Each missing or damaged file is named; nothing is written for a check or
// a rebuild, the page is still written from what could be read.
TEST_F(ReportProgram, MissingAndDamagedFilesAreNamed) {
  struct Case {
    const char* what;
    void (*arrange)(Workspace& w);
    const char* arguments;
    const char* said;
    bool pageWritten;
  } cases[] = {
      {"no calendar", [](Workspace& w) { fs::remove(w.util / "stintor.cal"); }, "",
       "stintor_report: stintor.cal: missing\n", false},
      {"a short calendar", [](Workspace& w) { WriteText(w.util / "stintor.cal", "3\nheading\n"); },
       "--check",
       "stintor_report: stintor.cal: damaged: fewer race lines than its first line says\n", false},
      {"no settings file", [](Workspace& w) { fs::remove(w.util / "stinta.ini"); }, "--rebuild",
       "stintor_report: stinta.ini, stintor.ini: missing (no season started)\n", false},
      {"a damaged settings file", [](Workspace& w) { WriteText(w.util / "stinta.ini", "\x5c"); },
       "", "stintor_report: stinta.ini: damaged (2 bytes or fewer) or unreadable\n", false},
      {"a settings file past the season",
       [](Workspace& w) { w.WriteSettings("stinta.ini", 9, "z:\\n\\n.exe"); }, "",
       "stintor_report: stinta.ini: damaged: it holds race 9, the calendar has 3\n", false},
      {"a missing race result", [](Workspace& w) { fs::remove(w.util / "02race.stn"); },
       "--rebuild", "stintor_report: 02race.stn: missing or unreadable\n", false},
      {"a race result without results",
       [](Workspace& w) { WriteText(w.util / "01race.stn", "only\nheadings\n"); }, "--check",
       "stintor_report: 01race.stn: damaged: it holds no result lines\n", false},
      {"a missing race result, page", [](Workspace& w) { fs::remove(w.util / "01race.stn"); }, "",
       "stintor_report: 01race.stn: missing or unreadable\n", true},
      {"no table to check", [](Workspace& w) { fs::remove(w.util / "Stintor.pts"); }, "--check",
       "stintor_report: Stintor.pts: missing\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    Workspace season(scratch.path());
    fs::copy(ws.util, season.util, fs::copy_options::recursive);
    c.arrange(season);
    const std::string table = fs::exists(season.util / "Stintor.pts")
                                  ? ReadText(season.util / "Stintor.pts")
                                  : std::string();
    const Outcome run =
        RunReport(scratch.path(), std::string(c.arguments) + " '" + season.util.string() + "'");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, c.said);
    EXPECT_EQ(fs::exists(season.util / "season.html"), c.pageWritten);
    EXPECT_FALSE(fs::exists(season.util / "Stintor.pts.bak"));
    if (!table.empty()) {
      EXPECT_EQ(ReadText(season.util / "Stintor.pts"), table);
    }
  }
}

// A program on the folder holds its lock: the report changes nothing.
TEST_F(ReportProgram, RefusedWhileAProgramRunsOnTheFolder) {
  const host::FolderLock held = host::FolderLock::Take(Dos(ws.util));
  ASSERT_TRUE(held.IsHeld());
  const std::string table = ReadText(ws.util / "Stintor.pts");
  for (const char* arguments : {"", "--rebuild"}) {
    const Outcome run = Run(arguments);
    EXPECT_EQ(run.status, 5) << arguments;
    EXPECT_NE(run.err.find("a program runs on this utility folder"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(ws.util / "season.html"));
  EXPECT_EQ(ReadText(ws.util / "Stintor.pts"), table);
}

}  // namespace
}  // namespace stintor::test
