// stintor_report run as the program it is: its options, its exit codes and
// the files it names when the season's files are missing or damaged. The
// demo season's page, check and rebuild are in season_tests.cpp.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/build_config.h"
#include "engine/journal.h"
#include "engine/new_season.h"
#include "engine/weekend.h"
#include "platform/host/dos_path.h"
#include "platform/host/file_system.h"
#include "platform/host/files.h"
#include "report/report.h"
#include "report/report_messages.h"
#include "report/season_export.h"
#include "test_support.h"

namespace stintor::test {
namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A folder's files into a folder that is there (Windows' copy of a whole
// folder wants none there).
void CopyInto(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::copy(entry, to / entry.path().filename(), fs::copy_options::recursive);
  }
}

// A path as one word of the command interpreter's line.
std::string Quoted(const fs::path& path) {
#ifdef _WIN32
  return "\"" + path.string() + "\"";
#else
  return "'" + path.string() + "'";
#endif
}

// Runs a command line of the system's interpreter, its output kept in files
// of the scratch folder.
Outcome RunShell(const fs::path& scratch, const std::string& commandLine) {
  const fs::path out = scratch / "report.out";
  const fs::path err = scratch / "report.err";
#ifdef _WIN32
  // The interpreter takes away the outer pair of quotes, and sends the
  // output of the line's last command (wine's takes no parentheses); a
  // console program's lines end in carriage return and line feed.
  const std::string command =
      "\"" + commandLine + " > " + Quoted(out) + " 2> " + Quoted(err) + "\"";
  const int status = std::system(command.c_str());
  const auto lines = [](const fs::path& file) {
    std::string text = ReadText(file);
    std::erase(text, '\r');
    return text;
  };
  return {status, lines(out), lines(err)};
#else
  const std::string command = "(" + commandLine + ") > " + Quoted(out) + " 2> " + Quoted(err);
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(out), ReadText(err)};
#endif
}

// The interpreter's command that makes a folder current.
const std::string ChangeFolder = Windows ? "cd /d " : "cd ";

// What the player reads between a folder and its file.
const std::string Separator(1, static_cast<char>(fs::path::preferred_separator));

Outcome RunReport(const fs::path& scratch, const std::string& arguments) {
  return RunShell(scratch, Quoted(STINTOR_REPORT_PROGRAM) + " " + arguments);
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
    return RunReport(dir.path(), arguments + " " + Quoted(ws.util));
  }

  TempDir dir;
  Workspace ws;
};

// What a start says of the journal in the report's words: the kept name or
// the files "V", the files it names "D", the sim folder "F".
TEST(ReportMessages, TheJournalNamesItsFilesTheirSimFolderAndWhy) {
  const struct {
    Message id;
    std::string detail;
    std::string folder;
    std::string text;
  } cases[] = {
      {Message::SimFilesRestored, "", "F",
       "the last run did not end properly; these files of the sim were put back: V (in F)"},
      {Message::JournalForeign, "D", "F",
       "V: the journal was not written by the programs of this player on this computer; nothing "
       "was put back from it (it names D in F). Check where this season folder came from, then "
       "delete V"},
      {Message::JournalForeign, "", "",
       "V: the journal was not written by the programs of this player on this computer; nothing "
       "was put back from it. Check where this season folder came from, then delete V"},
      {Message::JournalLinkedOut, "", "",
       "the journal names files of the sim that are links out of their folder; they were not put "
       "back: V"},
      {Message::JournalHardLinked, "", "",
       "the journal names files of the sim that have a second name (a hard link); they were not "
       "put back: V"},
      {Message::JournalNotPutBack, "", "",
       "the journal names files of the sim that are write-protected or shorter than the bytes it "
       "keeps for them; they were not put back: V"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(report::ReportMessageText({c.id, "V", c.detail, {}, c.folder}), c.text)
        << static_cast<int>(c.id);
  }
}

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

// A link planted under a temporary file's name never costs the file it
// points to: a POSIX system takes the link away and writes the page, and
// Windows, which cannot take a link away under wine, says the page could
// not be written where its temporary file is in the way.
TEST_F(ReportProgram, ALinkUnderATemporaryNameKeepsItsFile) {
  for (const char* name : {"season.html.tmp", "Stintor.tmp"}) {
    const fs::path victim = dir.path() / "victim.txt";
    WriteText(victim, "victim's own bytes");
    if (!MakeFileLink(victim, ws.util / name)) GTEST_SKIP() << "no symbolic links here";
    const Outcome run = Run("");
    EXPECT_EQ(ReadText(victim), "victim's own bytes") << name;
    const bool inTheWay = Windows && std::string_view(name) == "season.html.tmp";
    EXPECT_EQ(run.status == 0, !inTheWay) << name << run.err;
    EXPECT_EQ(run.err.find("season.html: could not be written") != std::string::npos, inTheWay)
        << name << run.err;
    RemoveName(ws.util / name);
  }
}

// What stintor_report says of a path is in the system's own form: a host
// path for a DOS path, the system's separator within the season's folder.
TEST(ReportMessages, PathsAreSaidInTheSystemsOwnForm) {
  const std::string sim = Windows ? "z:\\n2\\nascar.exe" : "/n2/nascar.exe";
  const std::pair<Notice, std::string> cases[] = {
      {{Message::SimStartFileMissing, "z:\\n2\\nascar.exe", {}},
       sim + ": the sim's start file is missing; the sim was not started"},
      {{Message::SimStartFileNotAProgram, "z:\\n2\\nascar.exe", {}},
       sim + ": the sim's start file is not a program; the sim was not started"},
      {{Message::NewSeasonFinished, "seasons\\01", {}},
       "the last run of --new-season did not end properly; it is finished now: the old season is "
       "kept in seasons" +
           Separator + "01 and the next season starts at race 01"},
      {{Message::CarSetMissing, {}, {}}, "the sim's cars" + Separator + "bgn1999.lst is missing"},
      {{Message::JournalRefused, "z:\\n2\\race.cfg, z:\\n2\\nascar.exe", {}},
       "the journal names files that no session changes; they were left as they are: " +
           (Windows ? std::string("z:\\n2\\race.cfg") : std::string("/n2/race.cfg")) + ", " + sim},
  };
  for (const auto& [notice, said] : cases) {
    EXPECT_EQ(report::ReportMessageText(notice), said) << static_cast<int>(notice.id);
  }
}

// The page reads the names in the code page it is given, 1252 unless
// --code-page says 437, as the export does.
TEST_F(ReportProgram, ThePageReadsTheNamesInTheCodePageGiven) {
  WriteText(ws.util / "01race.stn", StoredRace("V\x85ne"));
  WriteText(ws.util / "02race.stn", StoredRace("V\x85ne"));
  ASSERT_EQ(Run("--rebuild --code-page 437").status, 0);
  EXPECT_NE(ReadText(ws.util / "season.html").find("V\xc3\xa0ne"), std::string::npos);
  ASSERT_EQ(Run("").status, 0);
  const std::string page = ReadText(ws.util / "season.html");
  EXPECT_NE(page.find("V\xe2\x80\xa6ne"), std::string::npos);
  EXPECT_EQ(page.find("V\xc3\xa0ne"), std::string::npos);
}

// Outside a season the player learns which folder was looked in and where
// to run the program instead: the folder named, or the one above a util
// folder that holds no calendar either.
TEST_F(ReportProgram, OutsideASeasonSaysWhereItLookedAndWhatToDo) {
  fs::remove(ws.util / "stintor.cal");
  const std::string prefix = "stintor_report: stintor.cal: missing in ";
  const std::string rest =
      ", so no season is played there. Run stintor_report in the folder of your season, the one "
      "that holds stintor.cal, or name that folder: stintor_report FOLDER\n";
  const std::pair<std::string, fs::path> cases[] = {{Quoted(dir.path()), dir.path()},
                                                    {Quoted(ws.util), ws.util}};
  for (const auto& [arguments, folder] : cases) {
    SCOPED_TRACE(arguments);
    const Outcome run = RunReport(dir.path(), arguments);
    EXPECT_EQ(run.status, 3);
    ASSERT_TRUE(run.err.starts_with(prefix) && run.err.ends_with(rest)) << run.err;
    const std::string shown =
        run.err.substr(prefix.size(), run.err.size() - prefix.size() - rest.size());
    EXPECT_TRUE(fs::equivalent(shown, folder)) << shown;
    EXPECT_FALSE(fs::exists(folder / "season.html"));
  }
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
    CopyInto(ws.util, season.util);
    c.arrange(season);
    const std::string table = fs::exists(season.util / "Stintor.pts")
                                  ? ReadText(season.util / "Stintor.pts")
                                  : std::string();
    const Outcome run =
        RunReport(scratch.path(), std::string(c.arguments) + " " + Quoted(season.util));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, c.said);
    EXPECT_EQ(fs::exists(season.util / "season.html"), c.pageWritten);
    EXPECT_FALSE(fs::exists(season.util / "Stintor.pts.bak"));
    if (!table.empty()) {
      EXPECT_EQ(ReadText(season.util / "Stintor.pts"), table);
    }
  }
}

// A difference of the table says the same with or without a corrections
// file, unless that driver's own corrections explain it; lines left out of
// the file are named beside every difference, with exit status 3, and keep
// the rebuild from writing anything.
TEST_F(ReportProgram, CheckSaysEveryDifferenceWhateverTheCorrectionsFileHolds) {
  const std::string progress =
      "race 01, Daytona 300 at daytona: 1 drivers scored\n"
      "race 02, Daytona 300 at daytona: 1 drivers scored\n";
  const std::string line = " 7  Al One                    400   20    2  2  2  2  2  1  1 \r\n";
  const std::string differences =
      "Stintor.pts: 1 difference from the table recomputed from races 01 to 02\n";
  // Race 2's result mended after it was scored: Al One led no lap.
  const std::string mendedRace =
      "h1\nh2\nh3\nh4\nh5\nh6\nh7\n" +
      ColumnsLine({{0, "1"}, {3, "1"}, {8, "7"}, {13, "Al One"}, {40, "200"}, {44, "0"}});
  const std::string mended =
      "Stintor.pts: Al One: points 370, recomputed 365\n"
      "Stintor.pts: Al One: lled 20, recomputed 10\n"
      "Stintor.pts: 2 differences from the table recomputed from races 01 to 02\n";
  const struct {
    const char* what;
    const char* corrections;  // nullptr: no stintor.cor
    const char* tablePoints;
    bool mendRace2;
    std::string out;  // after the progress lines
    const char* err;
    int status;
  } cases[] = {
      {"a mended result, no stintor.cor", nullptr, "370", true, mended, "", 1},
      {"a mended result, notes only", "# race | driver | points | reason\n", "370", true, mended,
       "", 1},
      {"a mended result, a correction of a later race", "3|Al One|-5|after race 3\n", "370", true,
       mended, "", 1},
      {"a table merged before the correction", "2|Al One|-20|jumped the start\n", "370", false,
       "Stintor.pts: Al One: points 370, recomputed 350 with his corrections of stintor.cor "
       "(-20), which the table does not hold yet: --rebuild takes them in\n" +
           differences,
       "", 1},
      {"points of the table's own", "2|Al One|-20|jumped the start\n", "360", false,
       "Stintor.pts: Al One: points 360, recomputed 350 (-20 of it from stintor.cor)\n" +
           differences,
       "", 1},
      {"a typo in the points", "2|Al One|-2O|typo\n", "360", false,
       "Stintor.pts: Al One: points 360, recomputed 370\n" + differences,
       "stintor_report: stintor.cor, line 1: the points '-2O' are no whole number from -999 to "
       "999 other than 0; left out\n",
       3},
      {"a name within his", "\n1|Al On|-5|a name within his\n2|Al One|-20|jumped the start\n",
       "360", false,
       "Stintor.pts: Al One: points 360, recomputed 350 (-20 of it from stintor.cor)\n" +
           differences,
       "stintor_report: stintor.cor, line 2: no driver of that race is named 'Al On' (exactly as "
       "its result names him); left out\n",
       3},
      {"a control character, the table as the other lines say",
       "2|Al One|-5|jumped\x01the start\n2|Al One|-20|jumped the start\n", "350", false,
       "Stintor.pts matches the table recomputed from races 01 to 02 with 1 correction of "
       "stintor.cor\n",
       "stintor_report: stintor.cor, line 1: the reason holds a control character; left out\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    Workspace season(scratch.path());
    CopyInto(ws.util, season.util);
    if (c.corrections != nullptr) WriteText(season.util / "stintor.cor", c.corrections);
    if (c.mendRace2) WriteText(season.util / "02race.stn", mendedRace);
    WriteText(season.util / "Stintor.pts", c.tablePoints + std::string(" ") + line);
    const Outcome check = RunReport(scratch.path(), "--check " + Quoted(season.util));
    EXPECT_EQ(check.status, c.status);
    EXPECT_EQ(check.out, progress + c.out);
    EXPECT_EQ(check.err, c.err);
    if (c.status == 3) {
      EXPECT_EQ(RunReport(scratch.path(), "--rebuild " + Quoted(season.util)).status, 3);
      EXPECT_EQ(ReadText(season.util / "Stintor.pts"), c.tablePoints + std::string(" ") + line);
      EXPECT_FALSE(fs::exists(season.util / "Stintor.pts.bak"));
    }
  }
}

// A rebuild takes in a correction written after its race was scored.
TEST_F(ReportProgram, RebuildTakesInALaterCorrection) {
  WriteText(ws.util / "stintor.cor", "2|Al One|-20|jumped the start\n");
  ASSERT_EQ(Run("--check").status, 1);
  ASSERT_EQ(Run("--rebuild").status, 0);
  EXPECT_EQ(ReadText(ws.util / "Stintor.pts"),
            "350  7  Al One                    400   20    2  2  2  2  2  1  1 \r\n");
  const Outcome corrected = Run("--check");
  EXPECT_EQ(corrected.status, 0) << corrected.err;
  EXPECT_NE(corrected.out.find("Stintor.pts matches the table recomputed from races 01 to 02 "
                               "with 1 correction of stintor.cor\n"),
            std::string::npos)
      << corrected.out;
}

struct ResultOf {
  const char* start;
  const char* car;
  const char* name;
  const char* laps;
  const char* led;
};
// A stored race result of these lines, in finishing order.
std::string StoredRaceOf(const std::vector<ResultOf>& lines) {
  std::string text = "h1\nh2\nh3\nh4\nh5\nh6\nh7\n";
  int finish = 0;
  for (const ResultOf& r : lines) {
    text += ColumnsLine({{0, std::to_string(++finish)},
                         {3, r.start},
                         {8, r.car},
                         {13, r.name},
                         {40, r.laps},
                         {44, r.led}});
  }
  return text;
}

// The export of two races with a correction: names with a comma, quotes
// and a byte above 127, each code page, and the folder or file refused
// before anything is read.
TEST_F(ReportProgram, ExportsTheSeasonAsCsvAndJson) {
  const char* bo = "Bo \"Two\", Jr";
  const char* cy = "Cy\x82 Three";
  WriteText(ws.util / "01race.stn", StoredRaceOf({{"2", "7", "Al One", "200", "10"},
                                                  {"1", "107", bo, "200", "0"},
                                                  {"3", "12", cy, "199", "0"}}));
  WriteText(ws.util / "02race.stn", StoredRaceOf({{"1", "12", cy, "200", "0"},
                                                  {"2", "7", "Al One", "200", "0"},
                                                  {"3", "107", bo, "198", "0"}}));
  WriteText(ws.util / "stintor.cor", std::string("2 | ") + bo + " | -15 | blocking, \"twice\"\n");
  const fs::path out = dir.path() / "league";
  fs::create_directory(out);
  const std::string table = ReadText(ws.util / "Stintor.pts");
  const Outcome csv = Run("--export csv " + Quoted(out));
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find("Stintor.pts differs from the table recomputed from races 01 to 02; "
                         "the export holds the recomputed one"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find("3 files written in " + out.string() +
                         " (standings.csv and a file a race; UTF-8, the names read in code "
                         "page 1252)\n"),
            std::string::npos)
      << csv.out;
  EXPECT_EQ(ReadText(ws.util / "Stintor.pts"), table) << "the export writes nothing there";
  EXPECT_EQ(ReadText(out / "standings.csv"),
            "position,car,driver,points,starts,wins,poles,laps completed,laps led,top 5,top 10,"
            "best finish,worst finish,behind leader,behind ahead,move\r\n"
            "1,7,Al One,360,2,1,0,400,10,2,2,1,2,0,,same\r\n"
            "2,12,Cy\xE2\x80\x9A Three,345,2,1,1,399,0,2,2,1,3,15,15,up 1\r\n"
            "3,7,\"Bo \"\"Two\"\", Jr\",320,2,0,1,398,0,2,2,2,3,40,25,down 1\r\n");
  EXPECT_EQ(ReadText(out / "race02.csv"),
            "finish,start,car,driver,laps completed,laps led,base points,led lap bonus,most led "
            "bonus,correction,points,correction reason\r\n"
            "1,1,12,Cy\xE2\x80\x9A Three,200,0,175,0,5,0,180,\r\n"
            "2,2,7,Al One,200,0,170,0,5,0,175,\r\n"
            "3,3,07,\"Bo \"\"Two\"\", Jr\",198,0,165,0,0,-15,150,\"blocking, \"\"twice\"\"\"\r\n");
  EXPECT_TRUE(fs::exists(out / "race01.csv"));

  const fs::path json = dir.path() / "season.json";
  const Outcome exported = Run("--export json " + Quoted(json) + " --code-page 437");
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find(json.string() + " written (UTF-8, the names read in code page 437)"),
            std::string::npos)
      << exported.out;
  const std::string document = ReadText(json);
  for (const char* part :
       {"\"codePage\":\"437\"", "\"driver\":\"Cy\xC3\xA9 Three\"",
        "\"driver\":\"Bo \\\"Two\\\", Jr\",\"points\":-15,\"reason\":\"blocking, \\\"twice\\\"\"",
        "\"raceCount\":3,\"racesScored\":2,\"complete\":false"}) {
    EXPECT_NE(document.find(part), std::string::npos) << part << "\n" << document;
  }

  const Outcome noFolder = Run("--export csv " + Quoted(dir.path() / "nowhere"));
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_NE(noFolder.err.find("nowhere: no such folder"), std::string::npos) << noFolder.err;
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  const Outcome intoFolder = Run("--export json " + Quoted(out));
  EXPECT_EQ(intoFolder.status, 2);
  EXPECT_NE(intoFolder.err.find("a folder (--export json writes one file)"), std::string::npos);
  for (const char* wrong : {"--export", "--export xml x", "--export csv", "--code-page 850",
                            "--check --code-page 437", "--new-season --code-page 437"}) {
    EXPECT_EQ(RunReport(dir.path(), wrong).status, 2) << wrong;
  }
  EXPECT_NE(Run("--check --export csv x")
                .err.find("--check, --rebuild and --export go one at a "
                          "time"),
            std::string::npos);

  if (const std::string missing = ExportCheckMissing(); !missing.empty()) {
    GTEST_SKIP() << missing;
  }
  const ProgramRun valid = CheckExport({"json", json.string()}, dir.path());
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
  const ProgramRun read = CheckExport(
      {"csv", (out / "standings.csv").string(), (out / "race02.csv").string()}, dir.path());
  EXPECT_EQ(read.status, 0) << read.out << read.err;
  EXPECT_NE(read.out.find("3 | 07 | Bo \"Two\", Jr | 198 | 0 | 165 | 0 | 0 | -15 | 150 | "
                          "blocking, \"twice\"\n"),
            std::string::npos)
      << read.out;
  // The check sees a document that does not hold to the schema.
  WriteText(json, "{\"format\":\"stintor season\"}");
  EXPECT_EQ(CheckExport({"json", json.string()}, dir.path()).status, 1);
}

// Names from the stored results and corrections' reasons that a
// spreadsheet would run as formulas are defused in the CSV files; numbers,
// negative ones too, stay numbers, and a correction's points and its
// reason keep columns of their own. The JSON document keeps the text as it
// is.
TEST_F(ReportProgram, ExportedTextCellsAreNeverFormulas) {
  RaceLine fourCars;
  fourCars.carCount = 4;
  WriteText(ws.util / "stintor.cal", CalendarText({fourCars, fourCars, fourCars}));
  const std::string race = StoredRaceOf({{"1", "7", "=1+2", "200", "10"},
                                         {"2", "8", "+SUM(A1)", "200", "0"},
                                         {"3", "9", "@cmd", "200", "0"},
                                         {"4", "10", "-Ray", "199", "0"}});
  WriteText(ws.util / "01race.stn", race);
  WriteText(ws.util / "02race.stn", race);
  WriteText(ws.util / "stintor.cor",
            "1 | +SUM(A1) | +5 | +cmd|' /C calc'!A0\n"
            "1 | @cmd | -15 | =HYPERLINK(\"x\")\n"
            "1 | @cmd | +3 | -appeal\n"
            "2 | -Ray | -1 | @once\n");
  const fs::path out = dir.path() / "league";
  fs::create_directory(out);
  const Outcome csv = Run("--export csv " + Quoted(out));
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(ReadText(out / "race01.csv"),
            "finish,start,car,driver,laps completed,laps led,base points,led lap bonus,most led "
            "bonus,correction,points,correction reason\r\n"
            "1,1,7,'=1+2,200,10,175,5,5,0,185,\r\n"
            "2,2,8,'+SUM(A1),200,0,170,0,0,5,175,'+cmd|' /C calc'!A0\r\n"
            "3,3,9,'@cmd,200,0,165,0,0,-12,153,\"'=HYPERLINK(\"\"x\"\") (-15); -appeal (+3)\"\r\n"
            "4,4,10,'-Ray,199,0,160,0,0,0,160,\r\n");
  const std::string standings = ReadText(out / "standings.csv");
  for (const char* cell : {"\r\n1,7,'=1+2,370,", "\r\n2,8,'+SUM(A1),345,", "\r\n3,10,'-Ray,319,",
                           "\r\n4,9,'@cmd,318,"}) {
    EXPECT_NE(standings.find(cell), std::string::npos) << cell << "\n" << standings;
  }
  const fs::path json = dir.path() / "season.json";
  EXPECT_EQ(Run("--export json " + Quoted(json)).status, 0);
  EXPECT_NE(ReadText(json).find("\"driver\":\"@cmd\",\"points\":-15,\"reason\":\"=HYPERLINK("),
            std::string::npos);

  if (Windows) GTEST_SKIP() << "python3 does not run under wine: the export is not read back";
  const ProgramRun read =
      CheckExport({"csv", (out / "standings.csv").string(), (out / "race01.csv").string(),
                   (out / "race02.csv").string()},
                  dir.path());
  EXPECT_EQ(read.status, 0) << read.out;
  // The check sees a cell that would run.
  WriteText(out / "race02.csv", "driver,points\r\n=1+2,-15\r\n");
  const ProgramRun formula = CheckExport({"csv", (out / "race02.csv").string()}, dir.path());
  EXPECT_EQ(formula.status, 1);
  EXPECT_NE(formula.out.find("record 2: '=1+2' would be a formula"), std::string::npos)
      << formula.out;
}

// What a folder holds, each name with its bytes or what it is besides a
// plain file: a refused export leaves it as it was.
std::map<std::string, std::string> Held(const fs::path& folder) {
  std::map<std::string, std::string> held;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) {
      held[name] = "a link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      held[name] = ReadText(entry.path());
    } else {
      held[name] = entry.is_directory() ? "a folder" : "another kind";
    }
  }
  return held;
}

// A FIFO, and a device like /dev/null, where the system makes them (the
// device for root only); false where none was made.
bool MakeFifo([[maybe_unused]] const fs::path& path) {
#ifdef _WIN32
  return false;
#else
  return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}
bool MakeNullDevice([[maybe_unused]] const fs::path& path) {
#ifdef _WIN32
  return false;
#else
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
#endif
}

// An export writes a new file, or one that an earlier export of its kind
// wrote (told by its first bytes, an earlier version's CSV header too).
// Anything else is named with why and nothing is written: no file of the
// season or the sim, no link, folder, FIFO or device, and in the CSV folder
// no file at all when one of them may not be replaced.
TEST_F(ReportProgram, AnExportReplacesOnlyANewFileOrAnEarlierExportOfItsKind) {
  ws.WriteSettings("stinta.ini", 3, ws.StartFileDos());
  WriteBytes(ws.sim / "race.cfg", PatternBytes(128));
  fs::create_directories(ws.util / "races" / "01");
  const fs::path seed = dir.path() / "seed";
  fs::create_directory(seed);
  ASSERT_EQ(Run("--export json " + Quoted(seed / "season.json")).status, 0);
  ASSERT_EQ(Run("--export csv " + Quoted(seed)).status, 0);
  const std::string json = ReadText(seed / "season.json");
  const std::string standings = ReadText(seed / "standings.csv");
  const std::string race = ReadText(seed / "race01.csv");
  std::string earlierJson = json;
  earlierJson.replace(earlierJson.find("\"racesScored\":2"), 15, "\"racesScored\":1");
  std::string earlierRace = race;  // the header before the reason had its own column
  earlierRace.replace(earlierRace.find("correction reason\r\n"), 17, "correction reasons");
  const std::string season = "a file of the season";
  const std::string inSim = "in the sim's folder " + ws.sim.string();

  using Arrange = std::function<bool(const fs::path&)>;
  const Arrange nothing = [](const fs::path&) { return true; };
  const auto file = [](const std::string& name, const std::string& text) {
    return [=](const fs::path& at) {
      WriteText(at / name, text);
      return true;
    };
  };
  struct Case {
    const char* what;
    ExportKind kind;
    fs::path folder;      // the case's own folder when empty
    std::string name;     // the JSON file; nothing for the CSV folder
    Arrange arrange;      // false: it cannot be made on this system
    std::string refused;  // the file named, empty when the export is written
    std::string why;
  } cases[] = {
      {"a new file", ExportKind::Json, {}, "season.json", nothing, "", ""},
      {"an earlier export",
       ExportKind::Json,
       {},
       "season.json",
       file("season.json", earlierJson),
       "",
       ""},
      {"an earlier CSV export",
       ExportKind::Json,
       {},
       "standings.csv",
       file("standings.csv", standings),
       "standings.csv",
       "an earlier --export csv wrote it"},
      {"a file that no export wrote",
       ExportKind::Json,
       {},
       "notes.txt",
       file("notes.txt", "my notes\n"),
       "notes.txt",
       "no export wrote it"},
      {"the season table, named in another case", ExportKind::Json, ws.util, "stintor.pts", nothing,
       "Stintor.pts", season},
      {"the settings file", ExportKind::Json, ws.util, "stinta.ini", nothing, "stinta.ini", season},
      {"the calendar", ExportKind::Json, ws.util, "stintor.cal", nothing, "stintor.cal", season},
      {"a name whose temporary file is the season's", ExportKind::Json, ws.util, "Stintor", nothing,
       "Stintor", season},
      {"a file of a race folder", ExportKind::Json, ws.util / "races" / "01", "season.json",
       nothing, "season.json", "in a folder of the season (its race folders or past seasons)"},
      {"the sim's race.cfg", ExportKind::Json, ws.sim, "race.cfg", nothing, "race.cfg", inSim},
      {"a link to an earlier export",
       ExportKind::Json,
       {},
       "season.json",
       [&](const fs::path& at) { return MakeFileLink(seed / "season.json", at / "season.json"); },
       "season.json",
       "a link"},
      {"a FIFO",
       ExportKind::Json,
       {},
       "season.json",
       [](const fs::path& at) { return MakeFifo(at / "season.json"); },
       "season.json",
       "not a plain file (a device, a FIFO or a socket)"},
      {"a device, as root",
       ExportKind::Json,
       {},
       "null",
       [](const fs::path& at) { return MakeNullDevice(at / "null"); },
       "null",
       "not a plain file (a device, a FIFO or a socket)"},
      {"a new folder", ExportKind::Csv, {}, "", nothing, "", ""},
      {"an earlier export of a version before",
       ExportKind::Csv,
       {},
       "",
       [&](const fs::path& at) {
         WriteText(at / "standings.csv", standings);
         WriteText(at / "race01.csv", earlierRace);
         return true;
       },
       "",
       ""},
      {"one file that no export wrote",
       ExportKind::Csv,
       {},
       "",
       file("race02.csv", "hello\r\n"),
       "race02.csv",
       "no export wrote it"},
      {"standings.csv of the JSON export",
       ExportKind::Csv,
       {},
       "",
       file("standings.csv", json),
       "standings.csv",
       "an earlier --export json wrote it"},
      {"a folder in a file's place",
       ExportKind::Csv,
       {},
       "",
       [](const fs::path& at) { return fs::create_directory(at / "race01.csv"); },
       "race01.csv",
       "a folder"},
      {"the sim's folder", ExportKind::Csv, ws.sim, "", nothing, "standings.csv", inSim},
  };
  // Windows names a file as it was given, the sim's folder lower-cased.
  const auto spelt = [](const std::string& text) { return Windows ? host::ToLower(text) : text; };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder =
        c.folder.empty() ? dir.path() / ("case" + std::to_string(++number)) : c.folder;
    fs::create_directories(folder);
    if (!c.arrange(folder)) {
      std::printf("%s: cannot be made here, left out\n", c.what);
      continue;
    }
    const bool csv = c.kind == ExportKind::Csv;
    const fs::path target = csv ? folder : folder / c.name;
    const auto before = Held(folder);
    const auto utility = Held(ws.util);
    const Outcome run = Run(std::string(csv ? "--export csv " : "--export json ") + Quoted(target));
    if (c.refused.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      if (csv) {
        EXPECT_EQ(ReadText(folder / "standings.csv"), standings);
        EXPECT_EQ(ReadText(folder / "race01.csv"), race);
        EXPECT_TRUE(fs::exists(folder / "race02.csv"));
      } else {
        EXPECT_EQ(ReadText(target), json);
      }
      continue;
    }
    const std::string mode = csv ? "--export csv" : "--export json";
    const std::string said = (folder / c.refused).string() + ": " + c.why + "; " + mode +
                             " writes only a new file or one that an earlier " + mode +
                             " wrote: nothing was exported\n";
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(spelt(run.err).find(spelt("stintor_report: " + said)), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("written"), std::string::npos) << run.out;
    EXPECT_EQ(Held(folder), before);
    EXPECT_EQ(Held(ws.util), utility);
  }

  // A utility folder inside the sim's takes the player's exports; the sim's
  // folder around it does not.
  ws.WriteSettings("stintor.ini", 3, Dos(dir.path() / "nascar.exe"));
  EXPECT_EQ(Run("--export json " + Quoted(ws.util / "season.json")).status, 0);
  const Outcome beside = Run("--export json " + Quoted(dir.path() / "season.json"));
  EXPECT_EQ(beside.status, 2);
  EXPECT_NE(
      spelt(beside.err).find(spelt("season.json: in the sim's folder " + dir.path().string())),
      std::string::npos)
      << beside.err;
  EXPECT_FALSE(fs::exists(dir.path() / "season.json"));
}

// Tables that a merge which mixed up names containing one another wrote:
// the check names the driver on two lines, the race row merged into
// another driver's line and the driver left out.
TEST_F(ReportProgram, CheckNamesDriversMixedUpByNamesThatContainOneAnother) {
  const std::string progress =
      "race 01, Daytona 300 at daytona: 1 drivers scored\n"
      "race 02, Daytona 300 at daytona: 1 drivers scored\n";
  struct Case {
    const char* first;   // the driver of race 1
    const char* second;  // the driver of race 2
    const char* table;
    std::string said;
  } cases[] = {
      {"Ray Halewood", "Ray Hale",
       // Race 2's row took race 1's line and was appended as well.
       "370  7  Ray Hale                  400   20    2  2  2  2  2  1  1 \r\n"
       "185  7  Ray Hale                  200   10    1  1  1  1  1  1  1 \r\n",
       "Stintor.pts: Ray Hale: points 370, recomputed 185\n"
       "Stintor.pts: Ray Hale: lcompl 400, recomputed 200\n"
       "Stintor.pts: Ray Hale: lled 20, recomputed 10\n"
       "Stintor.pts: Ray Hale: starts 2, recomputed 1\n"
       "Stintor.pts: Ray Hale: wins 2, recomputed 1\n"
       "Stintor.pts: Ray Hale: poles 2, recomputed 1\n"
       "Stintor.pts: Ray Hale: top5 2, recomputed 1\n"
       "Stintor.pts: Ray Hale: top10 2, recomputed 1\n"
       "Stintor.pts: line 1, 'Ray Hale', holds races of Ray Halewood\n"
       "Stintor.pts: Ray Hale has more than one line\n"
       "Stintor.pts: Ray Halewood is missing\n"
       "Stintor.pts: 11 differences from the table recomputed from races 01 to 02\n"},
      {"Ray Hale", "Ray Halewood",
       // Race 2's winner was taken for known and left out.
       "185  7  Ray Hale                  200   10    1  1  1  1  1  1  1 \r\n",
       "Stintor.pts: Ray Halewood is missing\n"
       "Stintor.pts: 1 difference from the table recomputed from races 01 to 02\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    WriteText(ws.util / "01race.stn", StoredRace(c.first));
    WriteText(ws.util / "02race.stn", StoredRace(c.second));
    WriteText(ws.util / "Stintor.pts", c.table);
    const Outcome check = Run("--check");
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_EQ(check.out, progress + c.said);
    // The rebuilt table gives each his line.
    ASSERT_EQ(Run("--rebuild").status, 0);
    EXPECT_EQ(ReadText(ws.util / "Stintor.pts"),
              "185  7  " + std::string(c.first) + std::string(26 - std::strlen(c.first), ' ') +
                  "200   10    1  1  1  1  1  1  1 \r\n185  7  " + c.second +
                  std::string(26 - std::strlen(c.second), ' ') +
                  "200   10    1  1  1  1  1  1  1 \r\n");
    EXPECT_EQ(Run("--check").status, 0);
    fs::remove(ws.util / "Stintor.pts.bak");
  }
}

const std::string Standings02 =
    "          Season standings after Race No 02\r\n"
    "               at 'Daytona 300' ('daytona' track)\r\n\r\n"
    "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 best "
    "worst\r\n";
const std::string AlOneStands =
    " 1    7     Al One                       370     2     2    2   400    20    2    2     1    1"
    "\r\n";

// The rebuild rewrites the last race's standings report from the rebuilt
// table and keeps the old report beside the old table.
TEST_F(ReportProgram, RebuildRewritesTheLastStandingsReport) {
  const std::string table = ReadText(ws.util / "Stintor.pts");
  const std::string stale = Standings02 + std::string(97, '=') +
                            "\r\n 1    7     Al One                       185     1     1    1"
                            "   200    10    1    1     1    1\r\n";
  const std::string stands = Standings02 + std::string(97, '=') + "\r\n" + AlOneStands;
  struct Case {
    const char* what;
    std::string table;   // before the rebuild
    std::string report;  // 02stand.stn before, none when empty
    bool reportBackupThere;
    int status;
    std::string said;
    std::string reportAfter;
  } cases[] = {
      {"a stale table and report",
       "185  7  Al One                    200   10    1  1  1  1  1  1  1 \r\n", stale, false, 0,
       "Stintor.pts rebuilt from races 01 to 02; the old table is kept as Stintor.pts.bak\n"
       "02stand.stn written from it; the old one is kept as 02stand.stn.bak\n",
       stands},
      {"a table that matches and a stale report", table, stale, false, 0,
       "Stintor.pts already matches the table recomputed from races 01 to 02\n"
       "02stand.stn written from it; the old one is kept as 02stand.stn.bak\n",
       stands},
      {"no report", table, "", false, 0,
       "Stintor.pts already matches the table recomputed from races 01 to 02\n"
       "02stand.stn written from it\n",
       stands},
      {"both match", table, stands, false, 0,
       "Stintor.pts already matches the table recomputed from races 01 to 02: nothing written\n",
       stands},
      // The menu-screen program's report has one equals sign fewer.
      {"the menu-screen program's report", table,
       Standings02 + std::string(96, '=') + "\r\n old figures\r\n", false, 0,
       "Stintor.pts already matches the table recomputed from races 01 to 02\n"
       "02stand.stn written from it; the old one is kept as 02stand.stn.bak\n",
       Standings02 + std::string(96, '=') + "\r\n" + AlOneStands},
      {"an older report backup", table, stale, true, 6, "", stale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    Workspace season(scratch.path());
    CopyInto(ws.util, season.util);
    WriteText(season.util / "Stintor.pts", c.table);
    if (!c.report.empty()) WriteText(season.util / "02stand.stn", c.report);
    if (c.reportBackupThere) WriteText(season.util / "02stand.stn.bak", "kept\r\n");
    const Outcome run = RunReport(scratch.path(), "--rebuild " + Quoted(season.util));
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(ReadText(season.util / "02stand.stn"), c.reportAfter);
    EXPECT_EQ(ReadText(season.util / "Stintor.pts"), c.status == 0 ? table : c.table);
    if (c.status != 0) {
      EXPECT_EQ(run.err,
                "stintor_report: 02stand.stn.bak already holds an older report; move it away "
                "first. Nothing was changed.\n");
      EXPECT_EQ(ReadText(season.util / "02stand.stn.bak"), "kept\r\n");
      continue;
    }
    const std::string progress =
        "race 01, Daytona 300 at daytona: 1 drivers scored\n"
        "race 02, Daytona 300 at daytona: 1 drivers scored\n";
    const bool pageWritten = c.said.find("nothing written") == std::string::npos;
    EXPECT_EQ(run.out, progress + c.said +
                           (pageWritten ? "season.html written (" +
                                              (season.util / "season.html").string() + ")\n"
                                        : ""));
    const bool kept = c.said.find("02stand.stn.bak") != std::string::npos;
    EXPECT_EQ(fs::exists(season.util / "02stand.stn.bak"), kept);
    if (kept) {
      EXPECT_EQ(ReadText(season.util / "02stand.stn.bak"), c.report);
    }
  }
}

// The folder above the utility folder (the demo's own) stands for its util
// folder, named or current; the one the report takes is said first.
TEST_F(ReportProgram, TheFolderAboveTheUtilityFolderTakesItsUtilFolder) {
  const std::string program = Quoted(STINTOR_REPORT_PROGRAM);
  const std::string above = Quoted(dir.path());
  const struct {
    const char* what;
    std::string commandLine;
    bool pageWritten;
  } cases[] = {
      {"named, a check", program + " --check " + above, false},
      {"the current folder, the page", ChangeFolder + above + " && " + program, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ws.util / "season.html");
    const Outcome run = RunShell(dir.path(), c.commandLine);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("using the utility folder " + ws.util.string() + "\n"))
        << run.out;
    EXPECT_EQ(fs::exists(ws.util / "season.html"), c.pageWritten);
  }
  // A folder with a calendar of its own is the utility folder, whatever its
  // util folder holds.
  fs::copy(ws.util / "stintor.cal", dir.path() / "stintor.cal");
  const Outcome own = RunReport(dir.path(), "--check " + above);
  EXPECT_EQ(own.err, "stintor_report: stinta.ini, stintor.ini: missing (no season started)\n");
  EXPECT_EQ(own.out.find("using the utility folder"), std::string::npos);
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

// Every file under a folder, by its path from there, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) {
      files[fs::relative(entry.path(), folder).generic_string()] = ReadText(entry.path());
    }
  }
  return files;
}

// After the last race: the season's files go into seasons\01 with copies of
// the calendar and the settings files, and the settings files start again
// at race 1 with the same sim. The next season kept goes into seasons\02.
TEST_F(ReportProgram, NewSeasonKeepsTheSeasonAndStartsAtRace1) {
  ws.WriteSettings("stinta.ini", 4, "z:\\nowhere\\nascar.exe");
  ws.WriteSettings("stintor.ini", 2, "z:\\elsewhere\\nascar.exe");
  WriteText(ws.util / "03race.stn", StoredRace("Al One"));
  ASSERT_EQ(Run("--rebuild").status, 0);
  fs::create_directories(ws.util / "races" / "01");
  WriteText(ws.util / "races" / "01" / "stintor.lst", "the series' own");
  const auto before = FilesIn(ws.util);

  const Outcome run = Run("--new-season");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "the season is kept in seasons" + Separator +
                         "01 (8 files, with copies of the calendar and the "
                         "settings files); the next season starts at race 01 with the same sim\n");
  std::map<std::string, std::string> kept;
  std::map<std::string, std::string> live;
  for (const auto& [name, bytes] : before) {
    const bool series = name == "stintor.cal" || name.starts_with("races/");
    const bool settings = name == "stinta.ini" || name == "stintor.ini";
    if (!series) kept["seasons/01/" + name] = bytes;
    if (series || settings) live[name] = bytes;
    if (name == "stintor.cal" || settings) kept["seasons/01/" + name] = bytes;
  }
  for (const char* settings : {"stinta.ini", "stintor.ini"}) {
    live[settings][0] = static_cast<char>(1 + 0x5A);
  }
  std::map<std::string, std::string> wanted = live;
  wanted.insert(kept.begin(), kept.end());
  EXPECT_EQ(FilesIn(ws.util), wanted);
  // The past season is a season folder: its table checks against its races.
  EXPECT_EQ(RunReport(dir.path(), "--check " + Quoted(ws.util / "seasons" / "01")).status, 0);

  // A second season, ended before its last race, is the second kept.
  WriteText(ws.util / "01race.stn", StoredRace("Al One"));
  ws.WriteSettings("stinta.ini", 2, "z:\\nowhere\\nascar.exe");
  EXPECT_EQ(Run("--new-season").status, 7);
  const Outcome second = Run("--new-season --before-end");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(second.out.starts_with("the season is kept in seasons" + Separator + "02 (1 files"))
      << second.out;
  RecordingUi ui;
  Engine engine{StintorReportConfig, ui};
  engine.paths.utilityDir = Dos(ws.util);
  const std::vector<PastSeason> past = PastSeasons(engine);
  ASSERT_EQ(past.size(), 2u);
  EXPECT_EQ(past[0].name, "seasons\\01");
  EXPECT_EQ(past[1].name, "seasons\\02");
  EXPECT_EQ(past[1].number, 2);
  EXPECT_TRUE(fs::exists(ws.util / "seasons" / "02" / "01race.stn"));
  EXPECT_FALSE(fs::exists(ws.util / "01race.stn"));
}

// The sim's own results of the season's races go with it, each sim
// folder's into a folder of its own; a link, a folder, a race the calendar
// does not have and every other sim file stay where they are.
TEST_F(ReportProgram, NewSeasonKeepsTheSimsResults) {
  const fs::path first = dir.path() / "sim";
  const fs::path second = dir.path() / "other sim";
  fs::create_directories(first / "02race.stn");
  fs::create_directories(second);
  ws.WriteSettings("stinta.ini", 4, Dos(first) + "\\nascar.exe");
  ws.WriteSettings("stintor.ini", 4, Dos(second) + "\\nascar.exe");
  for (const char* file : {"01qual.stn", "01race.stn", "03race.stn", "05race.stn", "race.cfg"}) {
    WriteText(first / file, std::string("sim ") + file);
  }
  WriteText(second / "01race.stn", "the other sim's");
  WriteText(dir.path() / "elsewhere", "not the sim's");
  // Where the system makes links (not under wine).
  std::error_code noLink;
  fs::create_symlink(dir.path() / "elsewhere", first / "02qual.stn", noLink);

  const Outcome run = Run("--new-season");
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path past = ws.util / "seasons" / "01";
  EXPECT_EQ(FilesIn(past / "sim"), (std::map<std::string, std::string>{
                                       {"01qual.stn", "sim 01qual.stn"},
                                       {"01race.stn", "sim 01race.stn"},
                                       {"03race.stn", "sim 03race.stn"},
                                   }));
  EXPECT_EQ(FilesIn(past / "sim2"),
            (std::map<std::string, std::string>{{"01race.stn", "the other sim's"}}));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(first)) {
    left.insert(entry.path().filename().string());
  }
  std::set<std::string> wanted{"02race.stn", "05race.stn", "race.cfg"};
  if (!noLink) wanted.insert("02qual.stn");
  EXPECT_EQ(left, wanted);
  EXPECT_EQ(ReadText(first / "race.cfg"), "sim race.cfg");
  EXPECT_EQ(fs::is_symlink(first / "02qual.stn"), !noLink);
  EXPECT_TRUE(fs::is_directory(first / "02race.stn"));
  EXPECT_TRUE(fs::is_empty(second));
}

// Each refusal says what to do and writes nothing.
TEST_F(ReportProgram, NewSeasonRefusalsWriteNothing) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* arguments;
    int status;
    std::string said;
  } cases[] = {
      {"before the last race", [](const fs::path&) {}, "--new-season", 7,
       "stintor_report: the season is not over: race 03 of 03 is next. To end it before its last "
       "race, run stintor_report --new-season --before-end (nothing was changed)\n"},
      {"a journal waits",
       [](const fs::path& util) {
         WriteText(util / "stintor.jnl",
                   SealedJournalText("stintor journal 2\nmerged 3 10 0000000a stintorw\n"));
       },
       "--new-season --before-end", 7,
       "stintor_report: stintor.jnl: the last run of a program did not end properly; start "
       "stintorw, stintorb or stinta_b once (or run stintor_report without an option) so that "
       "the sim's files are put back, then run --new-season again (nothing was changed)\n"},
      {"a damaged journal set aside",
       [](const fs::path& util) { WriteText(util / "stintor.jnl.damaged", "x"); },
       "--new-season --before-end", 7,
       "stintor_report: stintor.jnl.damaged: a damaged journal is set aside; check the sim's "
       "files it names, delete it, then run --new-season again (nothing was changed)\n"},
      {"no season started", [](const fs::path& util) { fs::remove(util / "stinta.ini"); },
       "--new-season --before-end", 3,
       "stintor_report: stinta.ini, stintor.ini: missing; no season was started here, so there "
       "is none to keep (nothing was changed)\n"},
      {"nothing to keep",
       [](const fs::path& util) {
         for (const char* name : {"01race.stn", "02race.stn", "Stintor.pts"}) {
           fs::remove(util / name);
         }
       },
       "--new-season --before-end", 7,
       "stintor_report: no report, table or page of a season is in the folder: there is nothing "
       "to keep (nothing was changed)\n"},
      {"no race scored",
       [](const fs::path& util) {
         for (const char* name : {"01race.stn", "02race.stn", "Stintor.pts"}) {
           fs::remove(util / name);
         }
         Workspace(util.parent_path()).WriteSettings("stinta.ini", 1, "z:\\nowhere\\nascar.exe");
         WriteText(util / "season.html", "the page of no race");
       },
       "--new-season --before-end", 7,
       "stintor_report: no race of the season is scored yet (race 01 is next): there is nothing "
       "to keep (nothing was changed)\n"},
      {"a file named seasons", [](const fs::path& util) { WriteText(util / "seasons", "mine"); },
       "--new-season --before-end", 7,
       "stintor_report: seasons: past seasons are kept in a folder of this name, and a file or a "
       "link has it; move it away, then run --new-season again (nothing was changed)\n"},
      {"the last past season's number taken",
       [](const fs::path& util) { fs::create_directories(util / "seasons" / "9999"); },
       "--new-season --before-end", 7,
       "stintor_report: seasons" + Separator +
           "9999: past seasons are numbered up to 9999, and the last "
           "number is taken; move that folder away, then run --new-season again (nothing was "
           "changed)\n"},
      {"a damaged settings file",
       [](const fs::path& util) { WriteText(util / "stintor.ini", "x"); },
       "--new-season --before-end", 3,
       "stintor_report: stintor.ini: damaged, or it cannot be changed (read-only, a link or a "
       "second hard link); mend it, then run --new-season again (nothing was changed)\n"},
      {"--before-end alone", [](const fs::path&) {}, "--before-end", 2,
       "stintor_report: --before-end goes with --new-season only\n"
       "Try 'stintor_report --help'.\n"},
      {"with --check", [](const fs::path&) {}, "--check --new-season", 2,
       "stintor_report: --check, --rebuild, --export and --new-season go one at a time\n"
       "Try 'stintor_report --help'.\n"},
  };
  const auto pristine = FilesIn(ws.util);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(ws.util);
    fs::create_directories(ws.util);
    for (const auto& [name, bytes] : pristine) WriteText(ws.util / name, bytes);
    c.make(ws.util);
    const auto before = FilesIn(ws.util);
    const Outcome run = Run(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.said);
    EXPECT_EQ(FilesIn(ws.util), before);
  }
  const host::FolderLock held = host::FolderLock::Take(Dos(ws.util));
  const Outcome locked = Run("--new-season --before-end");
  EXPECT_EQ(locked.status, 5);
  EXPECT_NE(locked.err.find("a program runs on this utility folder"), std::string::npos);
}

// The operating system's files, but for the names a case holds: as a file
// that another program holds open, or a folder that may not be written,
// such a name is not renamed, renamed to, removed, written or made. Names
// are paths under the scratch folder, "util/02race.stn"; one ending in a
// slash holds everything below it. The paths it syncs are written to the
// sync log, when given, a line each.
class HeldFiles final : public host::FileSystem {
 public:
  explicit HeldFiles(const std::vector<std::string>& held, fs::path syncLog = {})
      : syncLog_(std::move(syncLog)) {
    for (const std::string& name : held) held_.push_back(host::ToLower(name));
    host::UseFileSystem(this);
  }
  ~HeldFiles() override { host::UseFileSystem(nullptr); }
  HeldFiles(const HeldFiles&) = delete;
  HeldFiles& operator=(const HeldFiles&) = delete;

  int Open(const std::string& path, host::OpenFor how) override {
    const bool writes = how != host::OpenFor::Read && how != host::OpenFor::Folder;
    const int fd = writes && Held(path) ? -1 : os_.Open(path, how);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  std::string FailureText() override { return os_.FailureText(); }
  bool Close(int fd) override { return os_.Close(fd); }
  std::optional<host::FileStatus> Status(int fd) override { return os_.Status(fd); }
  std::optional<host::FileStatus> Status(const std::string& path, bool followLink) override {
    return os_.Status(path, followLink);
  }
  std::optional<std::string> RealPath(const std::string& path) override {
    return os_.RealPath(path);
  }
  bool PatchesFollowLinks() const override { return os_.PatchesFollowLinks(); }
  std::int64_t ReadAt(int fd, std::span<std::uint8_t> buffer, std::int64_t offset) override {
    return os_.ReadAt(fd, buffer, offset);
  }
  std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) override {
    return os_.WriteAt(fd, bytes, offset);
  }
  std::int64_t Read(int fd, std::span<std::uint8_t> buffer) override {
    return os_.Read(fd, buffer);
  }
  std::int64_t Write(int fd, std::span<const std::uint8_t> bytes) override {
    return os_.Write(fd, bytes);
  }
  bool Sync(int fd) override {
    if (!syncLog_.empty()) {
      std::ofstream(syncLog_, std::ios::app | std::ios::binary)
          << fs::path(paths_[fd]).lexically_normal().string() << '\n';
    }
    return os_.Sync(fd);
  }
  bool SetMode(int fd, unsigned mode) override { return os_.SetMode(fd, mode); }
  bool Lock(int fd) override { return os_.Lock(fd); }
  bool Remove(const std::string& path) override { return !Held(path) && os_.Remove(path); }
  bool Rename(const std::string& from, const std::string& to) override {
    return !Held(from) && !Held(to) && os_.Rename(from, to);
  }
  bool MakeFolder(const std::string& path) override { return !Held(path) && os_.MakeFolder(path); }
  bool RemoveFolder(const std::string& path) override {
    return !Held(path) && os_.RemoveFolder(path);
  }
  bool Writable(const std::string& path) override { return os_.Writable(path); }
  void FindName(const std::string& folder,
                const std::function<bool(std::string_view)>& found) override {
    os_.FindName(folder, found);
  }
  std::string CurrentDir() override { return os_.CurrentDir(); }
  bool ChangeDir(const std::string& path) override { return os_.ChangeDir(path); }

 private:
  bool Held(const std::string& path) const {
    const std::string name = host::ToLower(fs::path(path).lexically_normal().generic_string());
    return std::any_of(held_.begin(), held_.end(), [&](const std::string& held) {
      return held.ends_with('/') ? name.find('/' + held) != std::string::npos ||
                                       name.ends_with('/' + held.substr(0, held.size() - 1))
                                 : name.ends_with('/' + held);
    });
  }

  host::FileSystem& os_ = host::OperatingSystemFiles();
  std::vector<std::string> held_;
  fs::path syncLog_;
  std::map<int, std::string> paths_;  // of each open descriptor
};

// Every exported file is synced before its rename, and the folder once,
// after the last of them.
TEST_F(ReportProgram, AnExportSyncsItsFolderOnce) {
  for (const char* race : {"01race.stn", "02race.stn"}) {
    WriteText(ws.util / race,
              StoredRaceOf({{"1", "7", "Al One", "200", "10"}, {"2", "12", "Bo Two", "200", "0"}}));
  }
  const fs::path out = fs::path(dir.path() / "league").lexically_normal();
  fs::create_directory(out);
  const fs::path log = dir.path() / "synced";
  {
    const HeldFiles files({}, log);
    std::FILE* said = std::tmpfile();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(report::RunReport({"--export", "csv", out.string(), ws.util.string()}, said, said),
              0);
    std::fclose(said);
  }
  std::vector<fs::path> synced;
  std::istringstream lines(ReadText(log));
  for (std::string line; std::getline(lines, line);) {
    if (fs::path(line) == out || fs::path(line).parent_path() == out) synced.emplace_back(line);
  }
  ASSERT_EQ(synced.size(), 4u) << "standings.csv, two races and the folder:\n" << ReadText(log);
  EXPECT_EQ(std::count(synced.begin(), synced.end(), out), 1);
  EXPECT_EQ(synced.back(), out);
}

const std::string Mark = "util/stintor.new";
const std::string Past = "util/seasons/01/";
const std::string SimFolder = "Nascar99/";  // the workspace's sim folder

// Where the past season keeps a file of the season.
std::string Kept(const std::string& file) {
  return file.starts_with(SimFolder) ? Past + "sim/" + file.substr(SimFolder.size())
                                     : Past + file.substr(5);
}

// A finished season of three races played with both window programs from
// one sim folder, whose own results of the races the player saved. Its
// files are named by their path under the scratch folder.
class NewSeasonFault : public ReportProgram {
 protected:
  NewSeasonFault() {
    for (const char* settings : {"stinta.ini", "stintor.ini"}) {
      ws.WriteSettings(settings, 4, Dos(ws.sim) + "\\nascar.exe");
    }
    WriteText(ws.util / "03race.stn", StoredRace("Al One"));
    WriteText(ws.util / "season.html", "<p>the season</p>\n");
    for (const char* file : {"01qual.stn", "01race.stn", "02race.stn", "race.cfg"}) {
      WriteText(ws.sim / file, std::string("the sim's ") + file);
    }
  }

  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const fs::path& folder : {ws.util, ws.sim}) {
      for (const auto& [name, bytes] : FilesIn(folder)) {
        files[folder.filename().string() + "/" + name] = bytes;
      }
    }
    return files;
  }

  // The utility and sim folders holding these files and no others (from
  // outside: Windows removes no folder that is current).
  void Lay(const std::map<std::string, std::string>& files) const {
    fs::current_path(dir.path());
    fs::remove_all(ws.util);
    fs::remove_all(ws.sim);
    for (const auto& [file, bytes] : files) {
      fs::create_directories((dir.path() / file).parent_path());
      WriteText(dir.path() / file, bytes);
    }
  }

  // What a run of --new-season ended at that moment leaves: the mark, then
  // (unless no file was moved yet) the past season's folder with the
  // copies, and these files moved into it.
  void LeaveMark(const std::string& mark, const std::vector<std::string>& moved) {
    WriteText(dir.path() / Mark, mark);
    if (moved.empty()) return;
    fs::create_directories(dir.path() / Past / "sim");
    for (const char* copied : {"stintor.cal", "stinta.ini", "stintor.ini"}) {
      fs::copy_file(ws.util / copied, dir.path() / Past / copied);
    }
    for (const std::string& file : moved) fs::rename(dir.path() / file, dir.path() / Kept(file));
  }

  // Every file of the season is where it was or whole in the past season.
  void ExpectNothingLost(const std::map<std::string, std::string>& season) const {
    const auto now = Files();
    for (const auto& [file, bytes] : season) {
      const auto at = now.find(file);
      const auto kept = now.find(Kept(file));
      EXPECT_TRUE((at != now.end() && at->second == bytes) ||
                  (kept != now.end() && kept->second == bytes))
          << file;
    }
  }

  // A program's start, as stintorw's: the notices it showed.
  std::vector<Notice> Start() const {
    RecordingUi ui;
    Engine engine{StintorwConfig, ui};
    EXPECT_TRUE(host::ChangeDir(Dos(ws.util)));
    Weekend weekend(engine, WeekendRules{.sessionsRunOnce = true});
    weekend.Start();
    return ui.notices;
  }

  // stintor_report run in this process, over the file system in place.
  Outcome Report(const std::string& option) const {
    const fs::path outFile = dir.path() / "report.out";
    const fs::path errFile = dir.path() / "report.err";
    std::FILE* out = std::fopen(outFile.string().c_str(), "wb");
    std::FILE* err = std::fopen(errFile.string().c_str(), "wb");
    const int status = report::RunReport({option, ws.util.string()}, out, err);
    std::fclose(out);
    std::fclose(err);
    return {status, ReadText(outFile), ReadText(errFile)};
  }
};

// What a notice names: its message, its text and its detail.
using Said = std::tuple<Message, std::string, std::string>;

Said SaidBy(const Notice& notice) { return {notice.id, notice.text, notice.detail}; }

// A start that finds a run's mark and cannot take the new season forward
// takes it back to the old season, naming the file that stopped it; when
// it can go neither way, or the mark is not one of ours, the start stops
// there and the season's files stay where they lie.
TEST_F(NewSeasonFault, AStartThatCannotFinishTheNewSeasonUndoesItOrStops) {
  // The sim folder as the settings files name it.
  const std::string sim = host::ToLower(Dos(ws.sim));
  const std::string run = "stintor new season\nseasons\\01\n";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;  // before the run of --new-season
    std::string mark;
    std::vector<std::string> moved;
    std::vector<std::string> held;
    Said said;
    bool undone;
  } cases[] = {
      {"a file named seasons",
       [](const fs::path& util) { WriteText(util / "seasons", "mine"); },
       run,
       {},
       {},
       {Message::NewSeasonUndone, "seasons\\01", "seasons"},
       true},
      {"a file of the season held",
       {},
       run,
       {"util/01race.stn"},
       {"util/02race.stn"},
       {Message::NewSeasonUndone, "seasons\\01", "02race.stn"},
       true},
      {"a result of the sim held",
       {},
       run,
       {"util/01race.stn", "util/02race.stn", "util/03race.stn", "util/Stintor.pts",
        "util/season.html", "Nascar99/01qual.stn"},
       {"Nascar99/01race.stn"},
       {Message::NewSeasonUndone, "seasons\\01", sim + "\\01race.stn"},
       true},
      {"the past season's folder cannot be written",
       {},
       run,
       {"util/01race.stn"},
       {Past},
       {Message::NewSeasonStuck, "stintor.new", "02race.stn"},
       false},
      {"a file of the player's in the past season's way",
       [](const fs::path& util) {
         fs::create_directories(util / "seasons" / "01");
         WriteText(util / "seasons" / "01" / "Stintor.pts", "the player's own");
       },
       run,
       {"util/01race.stn"},
       {},
       {Message::NewSeasonStuck, "stintor.new", "Stintor.pts"},
       false},
      {"the mark held",
       {},
       run,
       {"util/01race.stn"},
       {Mark},
       {Message::NewSeasonStuck, "stintor.new", "stintor.new"},
       false},
      {"a mark that is not ours",
       {},
       "stintor new season\nseasons\\1\n",
       {},
       {},
       {Message::NewSeasonStuck, "stintor.new", ""},
       false},
  };
  const auto pristine = Files();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lay(pristine);
    if (c.make) c.make(ws.util);
    const auto season = Files();
    LeaveMark(c.mark, c.moved);
    const auto left = Files();
    std::vector<Notice> said;
    {
      const HeldFiles held(c.held);
      said = Start();
    }
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(SaidBy(said.front()), c.said);
    if (c.undone) {
      // The old season is live: the start goes on with it.
      EXPECT_GT(said.size(), 1u);
      EXPECT_EQ(Files(), season);
      continue;
    }
    EXPECT_EQ(said.size(), 1u);
    ExpectNothingLost(season);
    EXPECT_TRUE(fs::exists(dir.path() / Mark));
    // A mark that is not ours is no ground to move a file.
    if (std::get<2>(c.said).empty()) {
      EXPECT_EQ(Files(), left);
    }
  }
}

// A new season whose move stops part way is put back as it was and said
// not to be written; when it cannot be put back either, its files lie
// where the move left them, whole, and the next start finishes it once
// nothing holds them.
TEST_F(NewSeasonFault, ANewSeasonThatStopsPartWayIsPutBackOrSaidToBeStuck) {
  // A file of the sim is named by its path on this system.
  const auto SimResultShown = [&] {
#ifdef _WIN32
    return host::ToLower(Dos(ws.sim)) + "\\01race.stn";
#else
    return (ws.sim / "01race.stn").string();
#endif
  };
  const std::string putBack =
      ": could not be moved or written; everything was put back as it was. Check the free "
      "space and the folder's permissions, then run --new-season again\n";
  const struct {
    const char* what;
    std::vector<std::string> held;
    std::string said;
    bool putBack;
  } cases[] = {
      {"a file of the season held", {"util/02race.stn"}, "02race.stn" + putBack, true},
      {"a result of the sim held", {"Nascar99/01race.stn"}, SimResultShown() + putBack, true},
      {"the mark held", {Mark}, "stintor.new" + putBack, true},
      {"the folder of past seasons cannot be made", {"util/seasons"}, "seasons" + putBack, true},
      {"a settings file that cannot be set back",
       {"util/02race.stn", "util/stintor.ini"},
       "02race.stn: could not be moved or written, and the season could not be put back: its "
       "files lie here and in seasons" +
           Separator +
           "01. stintor.new stays; the next start of a program or of "
           "stintor_report finishes the new season once the folders are writable\n",
       false},
  };
  const auto pristine = Files();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lay(pristine);
    Outcome run;
    {
      const HeldFiles held(c.held);
      run = Report("--new-season");
    }
    EXPECT_EQ(run.status, report::ExitNotWritten);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "stintor_report: " + c.said);
    if (c.putBack) {
      EXPECT_EQ(Files(), pristine);
      continue;
    }
    ExpectNothingLost(pristine);
    EXPECT_TRUE(fs::exists(dir.path() / Mark));
    const std::vector<Notice> said = Start();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(SaidBy(said.front()), Said(Message::NewSeasonFinished, "seasons\\01", ""));
    const auto now = Files();
    for (const auto& [file, bytes] : pristine) {
      if (file != SimFolder + "race.cfg") {
        EXPECT_EQ(now.at(Kept(file)), bytes) << file;
      }
    }
  }
}

}  // namespace
}  // namespace stintor::test
