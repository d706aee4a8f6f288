/*
 * Plays one session of the demo season per start and keeps its progress only in files. RunDemo
 * picks the first race of the calendar without a saved result, loads the field, and then runs
 * either Qualify or Race. What these two save decides what the next start plays.
 */
#include <cmath>
#include <cstdio>
#include <iostream>

#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "tools/stand_in_sim/field.h"
#include "tools/stand_in_sim/modes.h"
#include "tools/stand_in_sim/sessions.h"

namespace stintor::tools {
namespace {

// The same race always plays the same way; qualifying and race differ.
std::uint64_t Seed(int race, int session) {
  // The sessions are 1 and 2, far less than the step between races, so no two share a seed.
  // Qualifying for race 1 gets 19998430.
  return 19990510ULL + static_cast<std::uint64_t>(race) * 7919 +
         static_cast<std::uint64_t>(session);
}

int Qualify(const StandinRace& race, const Field& field) {
  const std::string nn = RaceText(race.number);
  const Entry& player = field.entries.front();
  Dice dice(Seed(race.number, 1));
  // Within 1.5 percent of the base speed: 172 mph gives 169.42 to 174.58.
  const double speed = race.baseSpeed * (0.985 + 0.03 * dice.Next());
  const double lapSeconds = 3600.0 * race.lapMiles / speed;
  char speedText[32];
  std::snprintf(speedText, sizeof speedText, "%.3f", speed);
  const std::string lap = LapText(lapSeconds);
  const auto lapMs = static_cast<std::uint32_t>(std::lround(lapSeconds * 1000));
  // In the loop below the call stands before "&& saved", so one failed save does not skip the
  // next.
  bool saved = WriteQualResult(nn, player, race.timeMode, speedText, lap);
  // The two window builds look for different saved games; leave both.
  for (std::string_view name : SaveGameNames)
    saved = WriteSaveGame(race.track, name, lapMs) && saved;
  std::cout << "stand-in sim: qualified race " << nn << " at " << race.track << ": "
            << player.car.resultName << " " << speedText << " mph, lap " << lap
            << (saved ? ", saved " + nn + "qual.stn and racesave.bin/.biw" : ", saving FAILED")
            << "\n";
  return saved ? 0 : 1;
}

int Race(const StandinRace& race, const Field& field, const std::vector<int>& grid) {
  const std::string nn = RaceText(race.number);
  Dice dice(Seed(race.number, 2));
  const auto lines = RunRace(field, grid, race.laps, dice);
  const bool saved = WriteRaceResult(nn, race.track, field, lines);
  const RaceLine* leader = &lines.front();
  // The strict comparison leaves a tie with the line listed first.
  for (const RaceLine& line : lines) leader = line.lapsLed > leader->lapsLed ? &line : leader;
  std::cout << "stand-in sim: ran race " << nn << " at " << race.track << ", " << race.laps
            << " laps: won by " << lines.front().driver << ", most laps led by " << leader->driver
            << (saved ? ", saved " + nn + "race.stn" : ", saving FAILED") << "\n";
  return saved ? 0 : 1;
}

}  // namespace

int RunDemo() {
  const std::vector<StandinRace> races = ReadStandinCalendar(StandinCalendarName);
  if (races.empty()) {
    std::cout << "stand-in sim: no " << StandinCalendarName << " here, nothing to play\n";
    return 1;
  }
  // The next race is the first one without a saved race result.
  const StandinRace* next = nullptr;
  // Goes by calendar order, not by race number. The pointer refers into races, which must stay
  // unchanged while it is used.
  for (const StandinRace& race : races) {
    if (!host::Exists(RaceText(race.number) + "race.stn")) {
      next = &race;
      break;
    }
  }
  if (next == nullptr) {
    std::cout << "stand-in sim: every race of the season has been run\n";
    return 0;
  }
  const Field field = LoadField();
  if (field.entries.empty() || !host::IsPlainFileName(next->track)) {
    std::cout << "stand-in sim: no field to race with (cars\\stintor.lst)\n";
    return 1;
  }
  // Race once qualifying is saved and the season manager has set the grid.
  const auto grid = GridFromSaveGame(next->track, field.entries.size());
  if (host::Exists(RaceText(next->number) + "qual.stn") && grid) {
    return Race(*next, field, *grid);
  }
  // Starting again before the grid is set repeats qualifying with the same seed, so the speed
  // comes out the same.
  return Qualify(*next, field);
}

}  // namespace stintor::tools
