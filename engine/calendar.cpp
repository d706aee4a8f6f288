/*
 * Turns the current race's line of the season calendar into engine.race and the paths of its track
 * and race files. LoadCurrentRace finds the line through ReadRaceLine, cuts it into columns with
 * ParseRaceLine, copies the fields and then checks that the files exist. It relies on
 * engine.race.raceNumber being set beforehand. A failing step shows one message and ends the load,
 * whereas missing race files are all reported and get a status of their own. Every way out closes
 * the settings file.
 */
#include "engine/calendar.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/columns.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

constexpr std::size_t CalendarLineLimit = 249;

struct WindEntry {
  std::string_view text;
  std::uint8_t value;
};
// The values run counter-clockwise from east in steps of 32, an eighth of a 256-step turn, so each
// fits in one byte.
constexpr std::array<WindEntry, 8> windDirectionTable{{{"E", 0},
                                                       {"NE", 32},
                                                       {"N", 64},
                                                       {"NW", 96},
                                                       {"W", 128},
                                                       {"SW", 160},
                                                       {"S", 192},
                                                       {"SE", 224}}};

// Early exits of the load go through here, so that none leaves the settings file open.
StartupStatus Fail(Engine& engine, Message message, std::string text = {}) {
  engine.ui.Show({message, std::move(text), {}});
  engine.settingsFile.Close();
  return StartupStatus::Failed;
}

// Multiplies in 64 bits and clamps to the 32-bit range: 72 gives 720, while 300000000 would give
// 3000000000 and becomes 2147483647.
std::int32_t TimesTen(std::int32_t value) {
  const std::int64_t wide = std::int64_t{value} * 10;
  constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(wide > Max ? Max : (wide < Min ? Min : wide));
}

// The race line of the current race, or nothing when the calendar is short.
struct CalendarRead {
  StartupStatus status = StartupStatus::Ok;
  std::string raceLine;
};

CalendarRead ReadRaceLine(Engine& engine) {
  const std::optional<CalendarLines> calendar = ReadCalendarLines(engine);
  if (!calendar) return {Fail(engine, Message::CalendarMissing), {}};
  // Stored before the checks, so the engine knows the race count even when the calendar turns out
  // short or the season is over.
  engine.race.raceCount = calendar->raceCount;
  if (!calendar->complete) return {Fail(engine, Message::NotEnoughRaces), {}};
  if (engine.race.raceNumber > engine.race.raceCount) {
    return {Fail(engine, Message::SeasonOver), {}};
  }
  const std::size_t index = std::size_t{engine.race.raceNumber} + 1;
  return {StartupStatus::Ok, index < calendar->lines.size() ? calendar->lines[index] : ""};
}

// Checks the files the race type needs; each missing one is reported.
bool RaceFilesPresent(Engine& engine) {
  const WorkspacePaths& p = engine.paths;
  bool present = true;
  // Notes a missing file and carries on, so one run tells the user about all of them.
  auto require = [&](const std::string& path, Message message, std::string text) {
    if (host::Exists(path)) return;
    engine.ui.Show({message, std::move(text), {}});
    present = false;
  };
  // Type 0 needs the qualifying file, type 1 the grid file as well, and type 2 the points table;
  // other types need none.
  switch (engine.race.raceType) {
    case 0:
      require(p.realQualFile, Message::RealQualMissing, p.realQualFile);
      break;
    case 1:
      require(p.realGridFile, Message::RealGridMissing, p.realGridFile);
      require(p.realQualFile, Message::RealQualMissing, p.realQualFile);
      break;
    case 2:
      require(p.pointsTableFile, Message::PointsTableMissing, "stintor.pts");
      break;
    default:
      break;
  }
  return present;
}

}  // namespace

std::optional<CalendarLines> ReadCalendarLines(const Workspace& workspace) {
  host::TextReader calendar(SeasonFilePathOfRace(workspace, SeasonFile::Calendar, NoRace));
  if (!calendar.IsOpen()) return std::nullopt;
  CalendarLines read;
  // An empty file still gives one empty line, so front() below is valid.
  read.lines.push_back(calendar.ReadLine(CalendarLineLimit).value_or(""));
  read.raceCount = host::NumberAt(read.lines.front(), 0);
  // The line after the count is needed as well as one for each race. The sum is taken in 64 bits
  // because the count comes from the file and adding 1 to the largest 32-bit value would overflow.
  const std::int64_t needed = std::int64_t{read.raceCount} + 1;
  std::int64_t present = 0;
  while (present < needed) {
    auto line = calendar.ReadLine(CalendarLineLimit);
    // The end of the file stops the loop, so a count far above the real number of lines costs no
    // extra reading; complete then turns false.
    if (!line) break;
    read.lines.push_back(std::move(*line));
    ++present;
  }
  read.complete = present >= needed;
  return read;
}

CalendarEntry ParseRaceLine(std::string_view line) {
  CalendarEntry entry;
  entry.eventName = host::NameAt(line, 4, 20);
  // The length is tested first because substr throws when the start lies past the end of the line.
  const std::string_view trackField = line.size() > 25 ? line.substr(25, 10) : std::string_view{};
  // Two blanks in a row end the track name, so a name with single blanks inside stays whole. A
  // field of "Daytona" and three blanks is cut at 7.
  const std::size_t cut = trackField.find("  ");
  if (cut == std::string_view::npos) {
    // Without two blanks there is no usable name. A field that is short or contains the line end
    // means the line stops before its data; ten full characters count as an unknown track.
    const bool holdsLineEnd =
        trackField.size() < 10 || trackField.find('\n') != std::string_view::npos;
    entry.trackProblem = holdsLineEnd ? TrackProblem::NoData : TrackProblem::Unknown;
  } else {
    entry.trackName = std::string(trackField.substr(0, cut));
  }
  entry.carCount = host::NumberAt(line, 37);
  entry.aiStrength = host::NumberAt(line, 43);
  entry.realStrength = host::NumberAt(line, 50);
  entry.raceType = host::NumberAt(line, 58);
  entry.temperature = TimesTen(host::NumberAt(line, 65));
  entry.windSpeed = TimesTen(host::NumberAt(line, 71));
  std::string_view wind = line.size() > 77 ? line.substr(77, 3) : "";
  wind = wind.substr(0, wind.find('\n'));
  entry.windDirection = WindDirectionCode(wind);
  return entry;
}

// The longest matching entry wins, whatever the table order: "NE" matches both "N" and "NE" and
// gives 32, not 64. Empty or unknown text gives 0, the same value as east.
std::uint8_t WindDirectionCode(std::string_view text) {
  std::size_t best = 0;
  std::uint8_t value = 0;
  for (const WindEntry& entry : windDirectionTable) {
    if (entry.text.size() > best && text.starts_with(entry.text)) {
      best = entry.text.size();
      value = entry.value;
    }
  }
  return value;
}

// Leaves the race number and its text alone, since the entry does not carry them; callers set
// those themselves.
void TakeRaceFields(CurrentRace& race, const CalendarEntry& entry) {
  race.eventName = entry.eventName;
  race.trackName = entry.trackName;
  race.carCount = entry.carCount;
  race.aiStrength = entry.aiStrength;
  race.realStrength = entry.realStrength;
  race.raceType = entry.raceType;
  race.temperature = entry.temperature;
  race.windSpeed = entry.windSpeed;
  race.windDirection = entry.windDirection;
}

// Builds a race without an engine or any file checks. The number is narrowed to one byte, so it
// must lie in 0 to 255 to agree with its text.
CurrentRace CalendarRace(int raceNumber, const CalendarEntry& entry) {
  CurrentRace race;
  race.raceNumber = static_cast<std::uint8_t>(raceNumber);
  race.raceNumberText = RaceNumberText(raceNumber);
  TakeRaceFields(race, entry);
  return race;
}

StartupStatus LoadCurrentRace(Engine& engine) {
  CalendarRead read = ReadRaceLine(engine);
  if (read.status != StartupStatus::Ok) return read.status;
  const std::string& line = read.raceLine;
  CurrentRace& race = engine.race;
  WorkspacePaths& p = engine.paths;

  const CalendarEntry entry = ParseRaceLine(line);
  // The fields are copied before the track is judged, so engine.race holds this line's values even
  // when the load fails below.
  TakeRaceFields(race, entry);
  if (entry.trackProblem != TrackProblem::None) {
    return Fail(engine, entry.trackProblem == TrackProblem::NoData ? Message::NoRaceData
                                                                   : Message::UnknownTrack);
  }
  // The track name names a folder and a file: it must stay inside tracks.
  if (!host::IsPlainFileName(race.trackName)) {
    return Fail(engine, Message::TrackNotFound, race.trackName);
  }
  // With simDir "C:\SIM\" and track "Daytona" the folder becomes "c:\sim\tracks\daytona\" and the
  // file below it "daytona.dat".
  p.trackDir = host::ToLower(p.simDir + "tracks\\" + race.trackName + "\\");
  p.trackFile = host::ToLower(p.trackDir + race.trackName + ".dat");
  if (!host::Exists(p.trackFile)) return Fail(engine, Message::TrackNotFound, race.trackName);

  p.realGridFile = RaceFilePath(engine, race.raceNumber, "grid.txt");
  p.realQualFile = RaceFilePath(engine, race.raceNumber, "qual.txt");
  // The result is kept rather than returned at once, so the settings file is closed and
  // raceNumberText set even when race files are missing.
  const bool present = RaceFilesPresent(engine);

  engine.settingsFile.Close();
  race.raceNumberText = RaceNumberText(race.raceNumber);
  return present ? StartupStatus::Ok : StartupStatus::RaceFilesMissing;
}

}  // namespace stintor
