// The calendar and the current race.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"

namespace stintor {

// Reads the current race's calendar line, checks it against the sim and the
// race folder, fills CurrentRace and closes the settings file.
StartupStatus LoadCurrentRace(Engine& engine);

// The calendar's lines as far as line 1 says: line 1, the heading line and
// race r at index r + 1. complete is false when fewer lines follow line 1
// than the races and the heading need.
struct CalendarLines {
  std::int32_t raceCount = 0;
  std::vector<std::string> lines;
  bool complete = false;
};
// Nothing when the calendar cannot be opened.
std::optional<CalendarLines> ReadCalendarLines(const Workspace& workspace);

enum class TrackProblem {
  None,
  NoData,   // the line ends within the track field
  Unknown,  // the track field holds no double blank
};
// One race line of the calendar, read by its columns.
struct CalendarEntry {
  std::string eventName;
  std::string trackName;  // empty with a track problem
  TrackProblem trackProblem = TrackProblem::None;
  std::int32_t carCount = 0;
  std::int32_t aiStrength = 0;
  std::int32_t realStrength = 0;
  std::int32_t raceType = 0;
  std::int32_t temperature = 0;  // times 10
  std::int32_t windSpeed = 0;    // times 10
  std::uint8_t windDirection = 0;
};
CalendarEntry ParseRaceLine(std::string_view line);
// Puts the race fields of a calendar line into the current race: the event,
// the track and the race's settings; its number and the race count stay.
void TakeRaceFields(CurrentRace& race, const CalendarEntry& entry);
// The current race as the calendar line of race raceNumber gives it.
CurrentRace CalendarRace(int raceNumber, const CalendarEntry& entry);

// The compass code of a wind text: the longest table entry it begins with.
std::uint8_t WindDirectionCode(std::string_view text);

}  // namespace stintor
