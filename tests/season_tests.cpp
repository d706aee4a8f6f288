// The demo season played from its first race to the season-over warning,
// once through the main-window program and once through stinta_b, with one
// run of the program per race as a player would. The stand-in sim saves
// race results written here, so after every race the season table and the
// standings are compared with what the scoring rules give for them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chromium.h"
#include "engine/build_config.h"
#include "engine/season_table.h"
#include "html_check.h"
#include "platform/host/dos_path.h"
#include "platform/host/text_file.h"
#include "report/season_replay.h"
#include "test_support.h"
#include "tools/common/sim_formats.h"

#ifdef STINTOR_SEASON_STINTORW
#include <QPushButton>

#include "tests/win_weekend.h"
#endif

namespace stintor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The demo's calendar as the generator writes it, with the player's
// qualifying lap for each race.
struct DemoRace {
  const char* event;
  const char* track;
  int laps;
  const char* qualifying;  // write-qual-result mode and figure
  int lapMs;
  std::vector<int> lapsLed;  // by result line; the rest lead none
};
const DemoRace Races[] = {
    // Two drivers tie for the most laps led.
    {"Ashford 250", "ashford", 167, "speed 172.400", 31323, {30, 0, 60, 12, 60, 5}},
    // The winner leads every lap.
    {"Pine Crest 150", "pinecrst", 240, "speed 118.300", 19019, {240}},
    // Three tie for the most, none of them the winner.
    {"Red Mesa Road Race", "redmesa", 45, "time 1:02.480", 62480, {5, 12, 0, 12, 4, 0, 12}},
    // Nobody led: all but the last row take the most-laps-led bonus.
    {"Lakeview 200", "lakeview", 200, "speed 138.200", 26049, {}},
};
constexpr int RaceCount = static_cast<int>(std::size(Races));

std::string Nn(int race) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", race);
  return text;
}

// One line of a race result, and one driver's season figures.
struct ResultLine {
  int finish = 0;
  int start = 0;
  int carNumber = 0;
  std::string name;
  int laps = 0;
  int led = 0;
  std::string status = {};
};
struct Standing {
  int points = 0;
  int carNumber = 0;
  std::string name;
  int laps = 0;
  int led = 0;
  int starts = 0;
  int wins = 0;
  int poles = 0;
  int top5 = 0;
  int top10 = 0;
  int best = 0;
  int worst = 0;
};

// 175 for the first line, 5 fewer down to 150, 4 fewer down to 130, then 3 fewer.
int BasePoints(int line) {
  if (line <= 5) return 175 - 5 * line;
  if (line <= 10) return 150 - 4 * (line - 5);
  return 130 - 3 * (line - 10);
}

void StableSortBy(std::vector<Standing>& rows, int Standing::*field) {
  std::stable_sort(rows.begin(), rows.end(),
                   [field](const Standing& a, const Standing& b) { return a.*field > b.*field; });
}

// The race's rows in points order.
std::vector<Standing> ScoreRace(const std::vector<ResultLine>& lines) {
  std::vector<Standing> rows;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const ResultLine& l = lines[k];
    rows.push_back({BasePoints(static_cast<int>(k)) + (l.led > 0 ? 5 : 0), l.carNumber, l.name,
                    l.laps, l.led, 1, l.finish == 1, l.start == 1, l.finish <= 5, l.finish <= 10,
                    l.finish, l.finish});
  }
  StableSortBy(rows, &Standing::led);
  rows[0].points += 5;
  for (std::size_t j = 1; j + 1 < rows.size(); ++j) {
    if (rows[j].led == rows[0].led) rows[j].points += 5;
  }
  StableSortBy(rows, &Standing::points);
  return rows;
}

// The season table in file order: merged drivers in place, newcomers last.
void MergeRace(std::vector<Standing>& table, const std::vector<Standing>& race) {
  std::vector<bool> merged(race.size());
  for (Standing& line : table) {
    const auto row = std::find_if(race.begin(), race.end(),
                                  [&](const Standing& r) { return r.name == line.name; });
    if (row == race.end()) continue;
    merged[row - race.begin()] = true;
    Standing sum = *row;
    sum.points += line.points;
    sum.laps += line.laps;
    sum.led += line.led;
    sum.starts += line.starts;
    sum.wins += line.wins;
    sum.poles += line.poles;
    sum.top5 += line.top5;
    sum.top10 += line.top10;
    sum.best = std::min(sum.best, line.best);
    sum.worst = std::max(sum.worst, line.worst);
    line = sum;
  }
  for (std::size_t j = 0; j < race.size(); ++j) {
    if (!merged[j]) table.push_back(race[j]);
  }
}

std::vector<std::string> TableLines(const std::vector<Standing>& table) {
  std::vector<std::string> lines;
  for (const Standing& s : table) {
    char line[160];
    std::snprintf(line, sizeof line, "%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d",
                  s.points, s.carNumber, s.name.c_str(), s.laps, s.led, s.starts, s.wins, s.poles,
                  s.top5, s.top10, s.best, s.worst);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> StandingsLines(int race, std::vector<Standing> rows, int ruleWidth) {
  StableSortBy(rows, &Standing::points);
  const DemoRace& r = Races[race - 1];
  std::vector<std::string> lines{
      "          Season standings after Race No " + Nn(race),
      std::string("               at '") + r.event + "' ('" + r.track + "' track)", "",
      "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
      "best worst",
      std::string(static_cast<std::size_t>(ruleWidth), '=')};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Standing& s = rows[k];
    char line[200];
    std::snprintf(line, sizeof line,
                  "%2zu   %2d     %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d",
                  k + 1, s.carNumber, s.name.c_str(), s.points, s.starts, s.wins, s.poles, s.laps,
                  s.led, s.top5, s.top10, s.best, s.worst);
    lines.push_back(line);
  }
  return lines;
}

constexpr const char* DemoPlayer = "Robin Ashdale";

// The standings rows of the season page, as the page writes them.
// The page's standings rows: each driver's move since the standings before
// (none after the first race), and his points behind the leader and the
// driver ahead.
std::vector<std::string> PageStandingRows(std::vector<Standing> rows,
                                          std::vector<Standing> before) {
  StableSortBy(rows, &Standing::points);
  StableSortBy(before, &Standing::points);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Standing& s = rows[k];
    std::string row = s.name == DemoPlayer ? "<tr class=\"player\">" : "<tr>";
    row += "<td>" + std::to_string(k + 1) + "</td>";
    const auto was = std::find_if(before.begin(), before.end(),
                                  [&](const Standing& b) { return b.name == s.name; });
    const auto places = was - before.begin() - static_cast<std::ptrdiff_t>(k);
    if (before.empty()) {
      row += "<td class=\"move\"></td>";
    } else if (was == before.end()) {
      row += "<td class=\"move new\" title=\"new in the standings\">new</td>";
    } else if (places > 0) {
      row += "<td class=\"move up\" title=\"up " + std::to_string(places) + "\">&#9650;" +
             std::to_string(places) + "</td>";
    } else if (places < 0) {
      row += "<td class=\"move down\" title=\"down " + std::to_string(-places) + "\">&#9660;" +
             std::to_string(-places) + "</td>";
    } else {
      row += "<td class=\"move\" title=\"same place\">&#8211;</td>";
    }
    row += "<td>" + std::to_string(s.carNumber) + "</td><td class=\"driver\">" + s.name +
           "</td><td>" + std::to_string(s.points) + "</td>";
    row += k == 0 ? "<td>&#8211;</td><td>&#8211;</td>"
                  : "<td>" + std::to_string(rows[0].points - s.points) + "</td><td>" +
                        std::to_string(rows[k - 1].points - s.points) + "</td>";
    for (const int v :
         {s.starts, s.wins, s.poles, s.laps, s.led, s.top5, s.top10, s.best, s.worst}) {
      row += "<td>" + std::to_string(v) + "</td>";
    }
    lines.push_back(row + "</tr>");
  }
  return lines;
}

std::vector<std::string> PageSection(const std::string& page, const std::string& start,
                                     const std::string& end) {
  const std::size_t from = page.find(start);
  if (from == std::string::npos) return {};
  const std::string part = page.substr(from, page.find(end, from) - from);
  std::vector<std::string> rows;
  for (std::size_t at = part.find("<tr"); at != std::string::npos; at = part.find("<tr", at + 1)) {
    const std::size_t close = part.find("</tr>", at) + 5;
    const std::string row = part.substr(at, close - at);
    if (row.find("<th") == std::string::npos) rows.push_back(row);
  }
  return rows;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A DOS text file's lines.
std::vector<std::string> FileLines(const fs::path& file) {
  const std::string text = ReadText(file);
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  if (at < text.size()) lines.push_back(text.substr(at) + " <no line end>");
  return lines;
}

// race.cfg and every car file, to compare after a race.
std::map<std::string, Bytes> SimFiles(const fs::path& sim) {
  std::map<std::string, Bytes> files{{"race.cfg", ReadBytes(sim / "race.cfg")}};
  for (const auto& entry : fs::directory_iterator(sim / "cars")) {
    if (entry.path().extension() == ".car") {
      files["cars/" + entry.path().filename().string()] = ReadBytes(entry.path());
    }
  }
  return files;
}

// What each kind of program is called with.
struct Front {
  const char* settingsFile;
  const char* pointsTable;
  int ruleWidth;  // equals signs under the standings heading
  // One run of the program through the whole weekend; the player closes
  // every box and says yes to every question.
  // The standings hold the given number of drivers.
  std::function<void(const fs::path& util, std::size_t drivers)> playWeekend;
  // The start after the last race.
  std::function<void(const fs::path& util)> startAfterSeason;
};

// The demo workspace, with the stand-in sim behind a start file that plays
// the qualifying until this race's qualifying result is saved, then the race.
class DemoSeason {
 public:
  DemoSeason() : root(dir.path()), util(root / "demo" / "util"), sim(root / "demo" / "sim") {
    generated = RunProgram(STINTOR_SEASON_DEMO,
                           {"--sim", STINTOR_SEASON_SIM, (root / "demo").string()}, root)
                    .status == 0;
  }

  // The entry list of the race, read from the race folder and the car files.
  std::vector<ResultLine> Field(int race) const {
    const std::string list = host::ToDosPath((util / "races" / Nn(race) / "stintor.lst").string());
    std::vector<ResultLine> field;
    for (const std::string& file : tools::ReadEntryList(list, 40)) {
      const auto car = tools::ReadCarFile(host::ToDosPath((sim / "cars" / file).string()));
      if (car) field.push_back({0, 0, car->carNumber, car->driverName, 0, 0});
    }
    return field;
  }

  // The result the sim saves at race n: the field in a different order each
  // race, the pole elsewhere, the back half a lap or more down.
  std::vector<ResultLine> WriteSessions(int race) const {
    const DemoRace& r = Races[race - 1];
    const std::vector<ResultLine> field = Field(race);
    const std::size_t n = field.size();
    std::vector<ResultLine> lines;
    std::string text = "Race results\nRace " + Nn(race) + "\n" + r.event + "\nLaps " +
                       std::to_string(r.laps) + "\nFin St   Car  Driver\n";
    for (std::size_t k = 0; k < n; ++k) {
      ResultLine line = field[(k * 11 + static_cast<std::size_t>(race) * 3) % n];
      line.finish = static_cast<int>(k) + 1;
      line.start = static_cast<int>((k * 13 + static_cast<std::size_t>(race)) % n) + 1;
      line.laps = k < n / 2 ? r.laps : r.laps - 1 - static_cast<int>(k % 3);
      line.led = k < r.lapsLed.size() ? r.lapsLed[k] : 0;
      const bool crashed = k + 2 >= n;
      if (crashed) line.laps = r.laps / 3;
      line.status = crashed ? "Crash" : "Running";
      text += ColumnsLine({{0, std::to_string(line.finish)},
                           {3, std::to_string(line.start)},
                           {8, std::to_string(line.carNumber)},
                           {13, line.name},
                           {40, std::to_string(line.laps)},
                           {44, std::to_string(line.led)},
                           {48, line.status}});
      lines.push_back(line);
    }
    WriteText(root / ("result-" + Nn(race) + ".txt"), text);
    WriteText(root / "qual.txt", std::string("save-game ") + r.track + " racesave.bin " +
                                     std::to_string(r.lapMs) + "\nwrite-qual-result " + Nn(race) +
                                     " " + r.qualifying + "\n");
    WriteText(root / "race.txt",
              "write-race-result " + Nn(race) + " result-" + Nn(race) + ".txt\n");
    const fs::path start = sim / "nascar.exe";
    fs::remove(start);
#ifdef STINTOR_SEASON_START_FILE
    SetEnv("STINTOR_SEASON_RACE", Nn(race).c_str());
    SetEnv("STINTOR_SEASON_ROOT", root.string().c_str());
    SetEnv("STINTOR_SEASON_STAND_IN", STINTOR_SEASON_SIM);
    fs::copy_file(STINTOR_SEASON_START_FILE, start);
#else
    WriteText(start, "#!/bin/sh\nif [ -f " + Nn(race) +
                         "qual.stn ]; then s=race; else s=qual; fi\n" + "STINTOR_SIM_SCRIPT=\"" +
                         root.string() + "/$s.txt\" exec '" + STINTOR_SEASON_SIM + "' \"$@\"\n");
    fs::permissions(start, fs::perms::owner_all);
#endif
    return lines;
  }

  TempDir dir;
  fs::path root;
  fs::path util;
  fs::path sim;
  bool generated = false;
};

using RaceResults = std::vector<std::vector<ResultLine>>;

// After the last race: every race's result on the page, and a page that a
// strict checker passes.
void CheckFinalPage(const std::string& page, const RaceResults& results) {
  EXPECT_EQ(HtmlProblems(page), std::vector<std::string>{});
  for (std::size_t r = 0; r < results.size(); ++r) {
    const std::string nn = Nn(static_cast<int>(r) + 1);
    SCOPED_TRACE("page, race " + nn);
    const std::vector<std::string> rows =
        PageSection(page, "<article class=\"race\" id=\"race-" + nn + "\">", "</article>");
    const std::vector<Standing> scored = ScoreRace(results[r]);
    std::vector<std::string> wanted;
    for (const ResultLine& line : results[r]) {
      const auto points = std::find_if(scored.begin(), scored.end(),
                                       [&](const Standing& s) { return s.name == line.name; });
      std::string row = "<td>" + std::to_string(line.finish) + "</td><td>" +
                        std::to_string(line.start) + "</td><td>" + std::to_string(line.carNumber) +
                        "</td><td class=\"driver\">" + line.name;
      if (line.start == 1) row += "<span class=\"pole\" title=\"started first\">pole</span>";
      row += "</td><td>" + std::to_string(line.laps) + "</td><td>" + std::to_string(line.led) +
             "</td><td class=\"text\">" + line.status + "</td><td>" +
             std::to_string(points->points) + "</td>";
      wanted.push_back(row);
    }
    std::vector<std::string> shown;
    for (const std::string& row : rows) {
      if (row.find("<td class=\"bonus\"") == std::string::npos) continue;  // qualifying
      const std::size_t open = row.find('>') + 1;
      shown.push_back(row.substr(open, row.find("<td class=\"bonus\"") - open));
    }
    EXPECT_EQ(shown, wanted);
  }
}

// After the last race: stintor_report --new-season keeps the season in
// seasons\01, and the next weekend plays race 1 of the next season into a
// table of its own. Last season's sessions in the sim folder are kept with it.
void PlayTheNextSeason(const Front& front, const DemoSeason& season) {
  SCOPED_TRACE("the next season");
  const Bytes table = ReadBytes(season.util / front.pointsTable);
  const ProgramRun run =
      RunProgram(STINTOR_REPORT_PROGRAM, {"--new-season", season.util.string()}, season.root);
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path past = season.util / "seasons" / "01";
  EXPECT_EQ(ReadBytes(past / front.pointsTable), table);
  EXPECT_TRUE(fs::exists(past / (Nn(RaceCount) + "stand.stn")));
  EXPECT_FALSE(fs::exists(season.util / front.pointsTable));
  EXPECT_FALSE(fs::exists(season.util / "01race.stn"));
  EXPECT_EQ(ReadBytes(season.util / front.settingsFile).at(0), 1 + 0x5A);
  // Last season's sessions went with it: the sim saves each of the next
  // season's anew.
  for (int race = 1; race <= RaceCount; ++race) {
    for (const char* session : {"qual.stn", "race.stn"}) {
      const std::string file = Nn(race) + session;
      EXPECT_FALSE(fs::exists(season.sim / file)) << file;
      EXPECT_TRUE(fs::is_regular_file(past / "sim" / file)) << file;
    }
  }
  const std::vector<Standing> rows = ScoreRace(season.WriteSessions(1));
  front.playWeekend(season.util, rows.size());
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(FileLines(season.util / front.pointsTable), TableLines(rows));
  EXPECT_EQ(ReadBytes(season.util / front.settingsFile).at(0), 2 + 0x5A);
  EXPECT_EQ(ReadBytes(past / front.pointsTable), table);
}

void PlaySeason(const Front& front,
                const std::function<void(const DemoSeason&, const RaceResults&)>& atEnd = {},
                bool nextSeason = false) {
  DemoSeason season;
  ASSERT_TRUE(season.generated);
  std::vector<Standing> table;
  RaceResults results;
  for (int race = 1; race <= RaceCount; ++race) {
    SCOPED_TRACE("race " + Nn(race));
    const std::vector<ResultLine> result = season.WriteSessions(race);
    const std::vector<Standing> rows = ScoreRace(result);
    const std::vector<Standing> before = table;
    if (table.empty()) {
      table = rows;
    } else {
      MergeRace(table, rows);
    }
    const auto simFilesBefore = SimFiles(season.sim);
    front.playWeekend(season.util, table.size());
    if (::testing::Test::HasFatalFailure()) return;

    EXPECT_EQ(FileLines(season.util / front.pointsTable), TableLines(table));
    EXPECT_EQ(FileLines(season.util / (Nn(race) + "stand.stn")),
              StandingsLines(race, table, front.ruleWidth));
    EXPECT_EQ(SimFiles(season.sim), simFilesBefore);
    EXPECT_EQ(ReadBytes(season.util / front.settingsFile).at(0), race + 1 + 0x5A);

    // The page shows this race's standings, and each chart one race more.
    const std::string page = ReadText(season.util / "season.html");
    EXPECT_NE(page.find("Season standings after Race No " + Nn(race) + " at '" +
                        Races[race - 1].event + "'"),
              std::string::npos);
    EXPECT_EQ(PageSection(page, "<table class=\"standings\">", "</table>"),
              PageStandingRows(table, before));
    EXPECT_EQ(Occurrences(page, "class=\"race-tick\""), 2 * static_cast<std::size_t>(race));
    EXPECT_NE(
        page.find("id=\"points-chart\" viewBox=\"0 0 760 340\" role=\"img\" aria-label=\"Points "
                  "after each race\" data-races=\"" +
                  std::to_string(race) + "\""),
        std::string::npos);
    results.push_back(result);
  }
  CheckFinalPage(ReadText(season.util / "season.html"), results);
  if (atEnd) atEnd(season, results);
  const Bytes settings = ReadBytes(season.util / front.settingsFile);
  const Bytes seasonTable = ReadBytes(season.util / front.pointsTable);
  front.startAfterSeason(season.util);
  EXPECT_EQ(ReadBytes(season.util / front.settingsFile), settings);
  EXPECT_EQ(ReadBytes(season.util / front.pointsTable), seasonTable);
  if (nextSeason) PlayTheNextSeason(front, season);
}

#ifdef STINTOR_SEASON_STINTORW
using win::Program;
using win::ScriptedUser;
using win::StartProgram;
using win::TMainForm;

// A new window and engine each race, as a new run of the program.
void PlayStintorwWeekend(const fs::path& util, std::size_t) {
  win::test::App();
  fs::current_path(util);
  ScriptedUser user;
  Program program;
  ASSERT_TRUE(StartProgram(win::StintorwWindowBuild, program))
      << ::testing::PrintToString(win::test::Describe(user.boxes));
  TMainForm& form = *program.mainForm;
  const std::pair<const char*, bool (TMainForm::*)() const> steps[] = {
      {"ButtonOption1", &TMainForm::qualifyingDone},
      {"ButtonOption2", &TMainForm::raceDone},
      {"ButtonOption3", &TMainForm::standingsDone},
  };
  for (const auto& [button, done] : steps) {
    form.findChild<QPushButton*>(button)->click();
    ASSERT_TRUE((form.*done)()) << button << ": "
                                << ::testing::PrintToString(win::test::Describe(user.boxes));
  }
}

Front StintorwFront() {
  return {"stinta.ini", "Stintor.pts", 97, PlayStintorwWeekend, [](const fs::path& util) {
            fs::current_path(util);
            ScriptedUser user;
            Program program;
            EXPECT_FALSE(StartProgram(win::StintorwWindowBuild, program));
            ASSERT_EQ(user.boxes.size(), 1u);
            EXPECT_TRUE(win::test::Describe(user.boxes[0])
                            .starts_with("Warning ! | warning | ok | Your season is over !!!"))
                << win::test::Describe(user.boxes[0]);
          }};
}

TEST(Season, TheDemoSeasonThroughStintorw) { PlaySeason(StintorwFront(), {}, true); }
#endif

#ifdef STINTOR_SEASON_STINTA_B
struct StintaBRun {
  int status = -1;
  std::string out;
  int screens = 0;
};

// The real program headless in the utility directory, keys from a file.
StintaBRun RunStintaB(const fs::path& util, const std::string& keys) {
  const fs::path scratch = util.parent_path().parent_path();
  const fs::path screens = scratch / "screens";
  fs::remove_all(screens);
  WriteText(scratch / "keys", keys);
  const ProgramRun ran = RunProgram(STINTOR_SEASON_STINTA_B, {}, scratch,
                                    {util,
                                     {{"STINTA_SCREEN", screens.string()},
                                      {"STINTA_KEYS", (scratch / "keys").string()},
                                      {"STINTA_NO_PAUSE", "1"}},
                                     true});
  StintaBRun run{ran.status, ran.out, 0};
  if (fs::exists(screens)) {
    run.screens = static_cast<int>(std::distance(fs::directory_iterator(screens), {}));
  }
  return run;
}

Front StintaBFront() {
  return {"stinta.ini", "stintor.pts", 96,
          [](const fs::path& util, std::size_t drivers) {
            // Install box, '1', start box, no sim parameters, done box,
            // grid screen, 'y' to race, the same for the race, 'y' to
            // the standings, a key after each 29 drivers and at the end
            // of the standings, done box.
            const StintaBRun run =
                RunStintaB(util, " 1 \r  y \r  y" + std::string(drivers / 29 + 1, ' ') + " ");
            ASSERT_EQ(run.status, 0) << run.out;
            EXPECT_TRUE(run.out.ends_with("\n\nBye for now ! See you soon !\n")) << run.out;
          },
          [](const fs::path& util) {
            // Only the season-over box, then the end without the farewell.
            const StintaBRun run = RunStintaB(util, " ");
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.screens, 1);
          }};
}

TEST(Season, TheDemoSeasonThroughStintaB) { PlaySeason(StintaBFront(), {}, true); }
#endif

// The demo season through one of the programs built, for the season report.
void PlayDemoSeason(const std::function<void(const DemoSeason&, const RaceResults&)>& atEnd) {
#ifdef STINTOR_SEASON_STINTORW
  PlaySeason(StintorwFront(), atEnd);
#else
  PlaySeason(StintaBFront(), atEnd);
#endif
}

TEST(SeasonReport, TheDemoPageRendersInHeadlessChromiumWithoutConsoleErrors) {
  if (!ChromiumInstalled()) {
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs Debian's "
                    "chromium): the season page is not rendered";
  }
  // The log shows what a page writes to its console.
  TempDir dir;
  WriteText(dir.path() / "noisy.html",
            "<!DOCTYPE html><html><body><script>console.error('boom')</script></body></html>");
  const Rendered noisy = RenderInChromium(dir.path() / "noisy.html", dir.path() / "noisy.png");
  ASSERT_TRUE(noisy.ran);
  EXPECT_NE(noisy.console.find("boom"), std::string::npos) << "the console is not seen";

  PlayDemoSeason([](const DemoSeason& season, const RaceResults& results) {
    // Two corrections, so that the pictures show them with their reasons.
    WriteText(season.util / "stintor.cor",
              "2 | " + results[1][0].name + " | -25 | jumped the restart\n4 | " +
                  results[3][2].name + " | +10 | scoring error: he was not a lap down\n");
    ASSERT_EQ(RunProgram(STINTOR_REPORT_PROGRAM, {season.util.string()}, season.util.parent_path())
                  .status,
              0);
    const fs::path screenshot = STINTOR_PAGE_SCREENSHOT;
    fs::create_directories(screenshot.parent_path());
    fs::remove(screenshot);
    const Rendered rendered = RenderInChromium(season.util / "season.html", screenshot);
    EXPECT_TRUE(rendered.ran);
    EXPECT_EQ(rendered.console, "");
    ASSERT_TRUE(fs::exists(screenshot));
    EXPECT_GT(fs::file_size(screenshot), 20000u) << "an empty picture";
    // The page at a desktop's width and a phone's, for the README's pictures.
    for (const auto& [width, height] : {std::pair{1280, 2200}, std::pair{390, 2400}}) {
      const fs::path at = screenshot.parent_path() / ("season-" + std::to_string(width) + ".png");
      fs::remove(at);
      EXPECT_TRUE(RenderInChromium(season.util / "season.html", at, width, height).ran) << width;
      EXPECT_TRUE(fs::exists(at)) << width;
    }
  });
}

struct ReportRun {
  int status = -1;
  std::string out;
  std::string err;
};

ReportRun RunReport(const fs::path& util, const std::string& option) {
  const ProgramRun run =
      RunProgram(STINTOR_REPORT_PROGRAM, {option, util.string()}, util.parent_path());
  return {run.status, run.out, run.err};
}

// The table of the whole season in the folder, whichever program named it.
fs::path TableIn(const fs::path& util) {
  return fs::exists(util / "Stintor.pts") ? util / "Stintor.pts" : util / "stintor.pts";
}

// The table as a season gives it when each race is counted once.
std::vector<Standing> ScoredStandings(const RaceResults& results) {
  std::vector<Standing> table;
  for (const auto& result : results) {
    const std::vector<Standing> rows = ScoreRace(result);
    const std::vector<Standing> before = table;
    if (table.empty()) {
      table = rows;
    } else {
      MergeRace(table, rows);
    }
  }
  return table;
}
std::vector<std::string> ScoredTable(const RaceResults& results) {
  return TableLines(ScoredStandings(results));
}

// stintor_report on the demo season: a table that matches, one with a
// changed figure, one with a race merged twice, and a mended race result.
TEST(SeasonReport, CheckAndRebuildTheDemoSeasonTable) {
  PlayDemoSeason([](const DemoSeason& season, const RaceResults& results) {
    const fs::path& util = season.util;
    const Bytes played = ReadBytes(TableIn(util));
    const std::string progress =
        "race 01, Ashford 250 at ashford: 25 drivers scored\n"
        "race 02, Pine Crest 150 at pinecrst: 28 drivers scored\n"
        "race 03, Red Mesa Road Race at redmesa: 31 drivers scored\n"
        "race 04, Lakeview 200 at lakeview: 30 drivers scored\n";
    {
      SCOPED_TRACE("untouched");
      const ReportRun check = RunReport(util, "--check");
      EXPECT_EQ(check.status, 0) << check.err;
      EXPECT_EQ(check.out,
                progress + "Stintor.pts matches the table recomputed from races 01 to 04\n");
      // Rebuilt from nothing, it is the table the program wrote, byte for byte.
      const fs::path aside = util.parent_path() / "played.pts";
      fs::rename(TableIn(util), aside);
      EXPECT_EQ(RunReport(util, "--rebuild").status, 0);
      EXPECT_EQ(ReadBytes(TableIn(util)), played);
      EXPECT_FALSE(fs::exists(util / "Stintor.pts.bak")) << "there was no table to keep";
      fs::remove(TableIn(util));
      fs::rename(aside, TableIn(util));
    }
    {
      SCOPED_TRACE("a changed figure");
      std::string text(played.begin(), played.end());
      const std::string first = text.substr(0, text.find(' '));
      const std::string changed = std::to_string(std::stoi(first) + 7);
      text.replace(0, first.size(), changed);
      WriteText(TableIn(util), text);
      const SeasonRow row = SeasonRowFromLine(text.substr(0, text.find('\n')));
      const ReportRun check = RunReport(util, "--check");
      EXPECT_EQ(check.status, 1);
      EXPECT_EQ(check.out, progress + "Stintor.pts: " + row.driverName + ": points " + changed +
                               ", recomputed " + first +
                               "\nStintor.pts: 1 difference from the table recomputed from races "
                               "01 to 04\n");
      const ReportRun rebuild = RunReport(util, "--rebuild");
      EXPECT_EQ(rebuild.status, 0) << rebuild.err;
      EXPECT_NE(rebuild.out.find("the old table is kept as Stintor.pts.bak"), std::string::npos);
      EXPECT_EQ(ReadBytes(TableIn(util)), played);
      EXPECT_EQ(ReadText(util / "Stintor.pts.bak"), text);
      // A second rebuild never overwrites the backup.
      WriteText(TableIn(util), text + "garbage\r\n");
      const ReportRun again = RunReport(util, "--rebuild");
      EXPECT_EQ(again.status, 6);
      EXPECT_NE(again.err.find("Stintor.pts.bak already holds an older table"), std::string::npos);
      EXPECT_EQ(ReadText(util / "Stintor.pts.bak"), text);
      EXPECT_EQ(ReadText(TableIn(util)), text + "garbage\r\n");
      fs::remove(util / "Stintor.pts.bak");
    }
    {
      SCOPED_TRACE("a race merged twice");
      RecordingUi ui;
      Engine engine{StintorReportConfig, ui};
      engine.paths.utilityDir = Dos(util);
      const auto replay = ReplaySeason(engine, 4);
      ASSERT_TRUE(replay);
      host::TextReader table =
          host::TextReader::FromBytes(std::string(played.begin(), played.end()));
      WriteText(TableIn(util), host::ToDosText(SeasonTableText(replay->races[2].raceRows,
                                                               SeasonTableLines(table))));
      const ReportRun check = RunReport(util, "--check");
      EXPECT_EQ(check.status, 1);
      EXPECT_NE(check.out.find("Stintor.pts: it holds race 03 twice\n"), std::string::npos)
          << check.out;
      EXPECT_NE(check.out.find(": starts 5, recomputed 4\n"), std::string::npos) << check.out;
      EXPECT_EQ(RunReport(util, "--rebuild").status, 0);
      EXPECT_EQ(ReadBytes(TableIn(util)), played);
      fs::remove(util / "Stintor.pts.bak");
    }
    {
      SCOPED_TRACE("two corrections and an export");
      const Bytes standings = ReadBytes(util / "04stand.stn");
      const std::string winner = results[1][0].name;
      const std::string third = results[3][2].name;
      WriteText(util / "stintor.cor", "# race | driver | points | reason\n2 | " + winner +
                                          " | -25 | jumped the restart\n4 | " + third +
                                          " | +10 | scoring error: he was not a lap down\n");
      const ReportRun check = RunReport(util, "--check");
      EXPECT_EQ(check.status, 1) << check.err;
      for (const std::string& name : {winner, third}) {
        EXPECT_NE(check.out.find("Stintor.pts: " + name + ": points "), std::string::npos)
            << check.out;
      }
      EXPECT_NE(check.out.find("which the table does not hold yet: --rebuild takes them in"),
                std::string::npos)
          << check.out;
      EXPECT_EQ(RunReport(util, "--rebuild").status, 0);
      const ReportRun corrected = RunReport(util, "--check");
      EXPECT_EQ(corrected.status, 0) << corrected.out;
      EXPECT_NE(corrected.out.find("with 2 corrections of stintor.cor"), std::string::npos);

      const fs::path out = util.parent_path() / "export";
      fs::create_directories(out);
      ASSERT_EQ(RunProgram(STINTOR_REPORT_PROGRAM, {"--export", "csv", out.string(), util.string()},
                           util.parent_path())
                    .status,
                0);
      const fs::path json = util.parent_path() / "season.json";
      ASSERT_EQ(RunProgram(STINTOR_REPORT_PROGRAM,
                           {"--export", "json", json.string(), util.string()}, util.parent_path())
                    .status,
                0);
      for (int race = 1; race <= 4; ++race) {
        EXPECT_TRUE(fs::exists(out / ("race" + Nn(race) + ".csv"))) << race;
      }
      if (const std::string missing = ExportCheckMissing(); missing.empty()) {
        const ProgramRun valid = CheckExport({"json", json.string()}, util.parent_path());
        EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
        const ProgramRun read =
            CheckExport({"csv", (out / "standings.csv").string(), (out / "race02.csv").string()},
                        util.parent_path());
        EXPECT_EQ(read.status, 0) << read.out << read.err;
        // The winner of race 2, corrected: his season points less 25.
        int points = 0;
        for (const Standing& row : ScoredStandings(results)) {
          if (row.name == winner) points = row.points - 25 + (winner == third ? 10 : 0);
        }
        EXPECT_NE(read.out.find(" | " + winner + " | " + std::to_string(points) + " | "),
                  std::string::npos)
            << read.out;
        // The correction's points in a column of their own, its reason in the last.
        EXPECT_NE(read.out.find(" | -25 | "), std::string::npos) << read.out;
        EXPECT_NE(read.out.find(" | jumped the restart\n"), std::string::npos) << read.out;
      } else {
        std::printf("%s\n", missing.c_str());
      }
      fs::remove(util / "stintor.cor");
      fs::remove(util / "Stintor.pts.bak");
      fs::remove(util / "04stand.stn.bak");
      WriteBytes(TableIn(util), played);
      WriteBytes(util / "04stand.stn", standings);
    }
    {
      SCOPED_TRACE("a mended race result");
      // Race 2's first two result lines change places, as a player who
      // mended a wrongly saved result would have them.
      const fs::path stored = util / "02race.stn";
      std::vector<std::string> lines;
      std::istringstream in(ReadText(stored));
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      std::size_t first = 0;
      for (int nonBlank = 0; first < lines.size(); ++first) {
        if (lines[first] != "" && lines[first] != "\r" && ++nonBlank == 8) break;
      }
      ASSERT_LT(first + 1, lines.size());
      std::swap(lines[first], lines[first + 1]);
      std::string text;
      for (const std::string& line : lines) text += line + "\n";
      WriteText(stored, text);
      RaceResults mended = results;
      std::swap(mended[1][0], mended[1][1]);
      const Bytes standings = ReadBytes(util / "04stand.stn");
      EXPECT_EQ(RunReport(util, "--check").status, 1);
      EXPECT_EQ(RunReport(util, "--rebuild").status, 0);
      EXPECT_EQ(FileLines(TableIn(util)), ScoredTable(mended));
      EXPECT_NE(FileLines(TableIn(util)), ScoredTable(results));
      EXPECT_EQ(ReadBytes(util / "Stintor.pts.bak"), played);
      // The last standings follow the table, under the rule the program drew.
      EXPECT_EQ(ReadBytes(util / "04stand.stn.bak"), standings);
      const int rule = static_cast<int>(FileLines(util / "04stand.stn.bak").at(4).size());
      EXPECT_EQ(FileLines(util / "04stand.stn"), StandingsLines(4, ScoredStandings(mended), rule));
      // The rest of the season keeps its bytes; the page follows the table.
      EXPECT_NE(ReadText(util / "season.html").find(mended[1][0].name), std::string::npos);
      fs::remove(util / "Stintor.pts.bak");
      WriteBytes(TableIn(util), played);
      fs::remove(util / "04stand.stn.bak");
      WriteBytes(util / "04stand.stn", standings);
    }
  });
}

}  // namespace
}  // namespace stintor::test
