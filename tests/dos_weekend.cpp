#include "tests/dos_weekend.h"

#include <vector>

namespace stintor::dos::test {
namespace {

using stintor::test::ColumnsLine;
using stintor::test::ReadText;
using stintor::test::WriteText;

// The name has 18 columns, 7 to 24, before the speed begins.
std::string RealQualLine(int position, const char* number, const std::string& name,
                         const char* speed) {
  return ColumnsLine({{1, std::to_string(position)}, {4, number}, {7, name}, {25, speed}});
}

// Performance values of car 2 and 3 for the race: every column filled.
std::string SetLine(int carNumber, int base) {
  // Eight values follow the car number, at columns 3, 7 and so on to 31, each one higher than the
  // last: base 50 gives 50 to 57.
  std::vector<std::pair<std::size_t, std::string>> fields{{0, std::to_string(carNumber)}};
  for (std::size_t column = 3; column <= 31; column += 4) {
    fields.emplace_back(column, std::to_string(base++));
  }
  return ColumnsLine(fields);
}

}  // namespace

#ifdef _WIN32
DosWeekend::StartFileVariables::StartFileVariables(const fs::path& folder)
    : race("STINTOR_SEASON_RACE", "01"),
      scripts("STINTOR_SEASON_ROOT", folder.string().c_str()),
      standIn("STINTOR_SEASON_STAND_IN", STINTOR_SIM_PROGRAM) {}
#endif

DosWeekend::DosWeekend(int raceType) : ws(dir.path()) {
  ws.WriteSim();
  // A start file that hands over to the stand-in sim with the session's script.
#ifdef _WIN32
  fs::remove(ws.sim / "nascar.exe");
  // copy_file refuses an existing target by default, hence the removal first.
  fs::copy_file(STINTOR_WEEKEND_START_FILE, ws.sim / "nascar.exe");
#else
  // The script looks for 01qual.stn in the folder it is run from at every start, so the same file
  // plays qualifying first and the race later. exec makes the sim's exit status the start file's
  // own.
  const fs::path root = dir.path();
  WriteText(ws.sim / "nascar.exe",
            "#!/bin/sh\nif [ -f 01qual.stn ]; then s=race; else s=qual; fi\n"
            "STINTOR_SIM_SCRIPT=\"" +
                root.string() + "/$s.txt\" exec \"" STINTOR_SIM_PROGRAM "\" \"$@\"\n");
  // A newly written text file is not executable, and the start file has to be.
  fs::permissions(ws.sim / "nascar.exe", fs::perms::owner_all);
#endif
  ws.WriteTrack("daytona");
  ws.WriteCar({FieldCars[0], 1, {1, 2, 3, 4, 5, 6, 7, 8}, PlayerName, "P.PLAYER"});
  ws.WriteCar({FieldCars[1], 2, {11, 12, 13, 14, 15, 16, 17, 18}, "Ann Able", "A.ABLE"});
  ws.WriteCar({FieldCars[2], 3, {21, 22, 23, 24, 25, 26, 27, 28}, "Bob Baker", "B.BAKER"});
  ws.WriteRaceFolder(
      1, {FieldCars[0], FieldCars[1], FieldCars[2]},
      RealQualLine(1, "02", "Ann Able", "181.500") + RealQualLine(2, "03", "Bob Baker", "179.250"),
      SetLine(2, 50) + SetLine(3, 70));
  stintor::test::RaceLine first;
  first.raceType = raceType;
  stintor::test::RaceLine second;
  second.eventName = "Rockingham 200";
  second.trackName = "rock";
  ws.WriteCalendar({first, second});
  // Must follow WriteRaceFolder, which would otherwise write the grid back.
  if (raceType == 1) fs::remove(ws.RaceFolder(1) / "01qual.txt");
  QualifyingScript("record args.txt\nexit 0\n");
  RaceScript("record args.txt\nexit 0\n");
  // This holds for the whole process: relative paths used after construction start at the utility
  // folder.
  fs::current_path(ws.util);
}

// Left out of the constructor, so a test can also begin without stinta.ini.
void DosWeekend::WriteSettings() { ws.WriteSettings("stinta.ini", 1, ws.StartFileDos()); }

void DosWeekend::QualifyingScript(const std::string& commands) {
  WriteText(dir.path() / "qual.txt", commands);
}

void DosWeekend::RaceScript(const std::string& commands) {
  WriteText(dir.path() / "race.txt", commands);
}

void DosWeekend::SimQualifies(const std::string& saveFile) {
  // The player's 180.750 falls between the 181.500 and 179.250 of the other two cars.
  QualifyingScript("record args.txt\nsave-game daytona " + saveFile +
                   " 50000\n"
                   "write-qual-result 01 speed 180.750\n");
}

void DosWeekend::SimRaces() {
  // Five heading lines with no blank among them: the race screen stops at
  // the first empty line.
  std::string result = "Race results\nRace 01\nDaytona\nLaps 20\nFin St   Car  Driver\n";
  result += ColumnsLine({{0, "1"}, {3, "2"}, {8, "2"}, {13, "Ann Able"}, {40, "20"}, {44, "12"}});
  result += ColumnsLine({{0, "2"}, {3, "1"}, {8, "1"}, {13, PlayerName}, {40, "20"}, {44, "8"}});
  result += ColumnsLine({{0, "3"}, {3, "3"}, {8, "3"}, {13, "Bob Baker"}, {40, "19"}, {44, "0"}});
  WriteText(dir.path() / "race-result.txt", result);
  RaceScript("record args.txt\nwrite-race-result 01 race-result.txt\n");
}

std::string DosWeekend::Recorded() const {
  const fs::path file = dir.path() / "args.txt";
  // Before the first recorded run there is no file, which reads as empty text.
  return fs::exists(file) ? ReadText(file) : std::string();
}

std::string SimFilesSnapshot(const stintor::test::Workspace& ws) {
  std::string snapshot = ReadText(ws.sim / "race.cfg");
  // The order is fixed, so two snapshots are equal when no file has changed.
  for (const char* car : FieldCars) snapshot += ReadText(ws.cars() / car);
  return snapshot;
}

}  // namespace stintor::dos::test
