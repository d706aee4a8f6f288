/*
 * Stands in for the racing sim by writing the files of a qualifying session and a race and by
 * working out how the race goes. Times pass through the saved game: WriteSaveGame sets the
 * player's slot and clears the rest, and GridFromSaveGame turns a filled table into entry indexes,
 * the form RunRace takes as its starting order. RunRace returns lines in finishing order, and
 * WriteRaceResult relies on that order when it takes the race length from the first line. All
 * chance comes from the caller's Dice, so adding or moving a draw changes every later one.
 */
#include "tools/stand_in_sim/sessions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor::tools {
namespace {

std::string TrackPath(const std::string& track, std::string_view fileName) {
  return "tracks\\" + track + "\\" + std::string(fileName);
}

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Low byte first: bytes 0x34 0x12 give 0x1234, or 4660. The caller has checked that offset + 1
// lies inside the file.
std::uint16_t SlotTime(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // The season manager writes the low 16 bits of each grid time.
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Laps behind the leader of the k-th of n cars still running at the end.
int LapsDown(std::size_t k, std::size_t n) {
  // With 40 cars, 18 stay on the lead lap. Car k = 18 is one lap down and k = 39 is 1 + 21 * 3 /
  // 22 = 3 down. The division is reached only when k >= leadLap, so n - leadLap is above zero.
  const std::size_t leadLap = std::max<std::size_t>(3, n * 45 / 100);
  if (k < leadLap) return 0;
  return 1 + static_cast<int>((k - leadLap) * 3 / (n - leadLap));
}

// Needs the lines in finishing order, since the first candidate is taken as the winner. The stints
// add up to exactly the race laps.
void ShareLapsLed(std::vector<RaceLine>& lines, int laps, int poleLine, Dice& dice) {
  // Leaders come from the front of the lead lap; the pole sitter leads the
  // first stint when still on it, and the winner leads the last.
  std::vector<int> candidates;
  for (std::size_t i = 0; i < lines.size() && candidates.size() < 5; ++i) {
    if (lines[i].laps == laps) candidates.push_back(static_cast<int>(i));
  }
  if (candidates.empty()) return;
  int leader = poleLine >= 0 && lines[poleLine].laps == laps ? poleLine : candidates.front();
  // A race of 100 laps has stints of 9 to 26 laps.
  const int shortest = laps / 12 + 1;
  const int longest = laps / 4 + 1;
  for (int remaining = laps; remaining > 0;) {
    int stint = std::min(remaining, dice.Between(shortest, longest));
    // A rest too short for a stint of its own joins this one: with 30 laps left and 25 drawn, 5
    // would remain, so the stint becomes 30. The last stint may thus exceed the longest.
    if (remaining - stint < shortest) stint = remaining;
    if (stint == remaining) leader = candidates.front();
    lines[leader].lapsLed += stint;
    remaining -= stint;
    // The lower of two draws favours the front of the list. With five candidates and even draws,
    // the first is picked 9 times in 25 and the last once.
    const int pick = std::min(dice.Between(0, static_cast<int>(candidates.size()) - 1),
                              dice.Between(0, static_cast<int>(candidates.size()) - 1));
    leader = candidates[pick];
  }
}

}  // namespace

bool WriteQualResult(const std::string& raceText, const Entry& player, bool timeMode,
                     std::string_view speedText, std::string_view lapText) {
  host::TextWriter out(raceText + "qual.stn");
  out.Write("Stand-in sim qualifying results, race " + raceText + "\n\n");
  // The result name starts at column 9, the speed at 35, the lap at 47.
  out.Write(timeMode ? "Pos Car  Driver                    Speed       Best Time\n"
                     : "Pos Car  Driver                    Speed       Lap\n");
  out.Write("--- ---- ------------------------- ----------- ---------\n");
  char line[160];
  // The views are copied into strings because %s needs a terminating null. Speed is cut at 11
  // characters in a field of 12, so a space always parts it from the lap.
  std::snprintf(line, sizeof line, "%-4d%-5d%-26.26s%-12.11s%.20s", 1, player.car.carNumber,
                player.car.resultName.c_str(), std::string(speedText).c_str(),
                std::string(lapText).c_str());
  out.Write(TrimmedRight(line) + "\n");
  return out.Close();
}

bool WriteSaveGame(const std::string& track, std::string_view fileName, std::uint32_t playerLapMs) {
  std::vector<std::uint8_t> bytes(SaveGameSize);
  // A fixed pattern (3, 10, 17 and so on) fills the file first; the magic and the slots then
  // overwrite their own parts.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::string_view magic = "N99SAVE";
  std::copy(magic.begin(), magic.end(), bytes.begin());
  const std::size_t base = SaveSlotBase(fileName);
  // Zero means no time to GridFromSaveGame; left in place, the pattern would read as grid times.
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(base), 4 * SaveSlotCount, 0);
  PutInt32(bytes, base, static_cast<std::int32_t>(playerLapMs));
  host::File file = host::File::Create(TrackPath(track, fileName));
  // A failed close counts as a failed write.
  return file.IsOpen() && file.Write(bytes) && file.Close();
}

std::optional<std::vector<int>> GridFromSaveGame(const std::string& track, std::size_t entryCount) {
  for (std::string_view name : SaveGameNames) {
    const auto bytes = host::ReadWholeFile(TrackPath(track, name));
    const std::size_t base = SaveSlotBase(name);
    // A missing file, or one too short for all the entries, passes the turn to the next name.
    if (!bytes || bytes->size() < base + 4 * entryCount) continue;
    std::vector<std::uint16_t> times(entryCount);
    for (std::size_t i = 0; i < entryCount; ++i) times[i] = SlotTime(*bytes, base + 4 * i);
    // The player's slot is left out of the test. With one entry or none the range is empty, so no
    // file counts as a grid.
    if (std::all_of(times.begin() + std::min<std::size_t>(1, entryCount), times.end(),
                    [](std::uint16_t t) { return t == 0; })) {
      continue;  // the player's lap only: no grid yet
    }
    std::vector<int> order(entryCount);
    std::iota(order.begin(), order.end(), 0);
    // Times 0, 500, 0, 300 give the order 3, 1, 0, 2; the stable sort keeps equal times in entry
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const bool aTimed = times[a] != 0;
      const bool bTimed = times[b] != 0;
      if (aTimed != bTimed) return aTimed;
      return times[a] < times[b];
    });
    return order;
  }
  return std::nullopt;
}

std::vector<RaceLine> RunRace(const Field& field, const std::vector<int>& startOrder, int laps,
                              Dice& dice) {
  const std::size_t n = startOrder.size();
  std::vector<double> strength(field.entries.size());
  for (std::size_t i = 0; i < strength.size(); ++i) {
    const auto& perf = field.entries[i].car.performance;
    strength[i] = std::accumulate(perf.begin(), perf.end(), 0.0);
  }
  // The floor of 1 keeps the division below sound when the performance values are all zero.
  const double mean =
      std::max(1.0, std::accumulate(strength.begin(), strength.end(), 0.0) /
                        static_cast<double>(std::max<std::size_t>(1, strength.size())));

  struct Run {
    int entry;
    int startPos;
    double score;
  };
  std::vector<Run> runs;
  for (std::size_t s = 0; s < n; ++s) {
    const int entry = startOrder[s];
    // Percent above the mean strength, less 0.3 for each place down the grid, plus luck. A car 2
    // percent above the mean in tenth place has 2 - 2.7 = -0.7 before the draw.
    const double score =
        100.0 * (strength[entry] / mean - 1.0) - 0.3 * static_cast<double>(s) + 12.0 * dice.Next();
    runs.push_back({entry, static_cast<int>(s) + 1, score});
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return a.score > b.score; });

  // A few cars drop out; they finish behind every car still running.
  const int dropouts = n >= 10 ? dice.Between(0, 3) : 0;
  std::vector<Run> out;
  for (int d = 0; d < dropouts; ++d) {
    // Any place can drop out, the leader's too. At least seven cars remain, because dropouts need
    // a field of ten.
    const auto at = runs.begin() + dice.Between(0, static_cast<int>(runs.size()) - 1);
    out.push_back(*at);
    runs.erase(at);
  }

  std::vector<RaceLine> lines;
  // The finishing position is the count of lines so far plus one, so calls must come in finishing
  // order.
  auto addLine = [&](const Run& run, int lapsRun, const char* status) {
    const CarFile& car = field.entries[run.entry].car;
    lines.push_back({static_cast<int>(lines.size()) + 1, run.startPos, car.carNumber,
                     car.driverName, lapsRun, 0, status});
  };
  for (std::size_t k = 0; k < runs.size(); ++k) {
    addLine(runs[k], std::max(1, laps - LapsDown(k, runs.size())), "Running");
  }
  // Laps never rise down the order, so the last running car has the fewest. With 96 laps there,
  // dropouts get 24 to 95.
  const int lastRunning = lines.empty() ? laps : lines.back().laps;
  std::vector<int> outLaps;
  for (std::size_t d = 0; d < out.size(); ++d) {
    outLaps.push_back(dice.Between(std::max(1, lastRunning / 4), std::max(1, lastRunning - 1)));
  }
  // Descending, so the car that lasted longer finishes ahead.
  std::sort(outLaps.rbegin(), outLaps.rend());
  static const char* const Reasons[] = {"Engine", "Crash", "Transmission", "Overheating"};
  for (std::size_t d = 0; d < out.size(); ++d)
    addLine(out[d], outLaps[d], Reasons[dice.Between(0, 3)]);

  int poleLine = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].startPos == 1) poleLine = static_cast<int>(i);
  }
  ShareLapsLed(lines, laps, poleLine, dice);
  return lines;
}

bool WriteRaceResult(const std::string& raceText, const std::string& track, const Field& field,
                     const std::vector<RaceLine>& lines) {
  host::TextWriter out(raceText + "race.stn");
  const int laps = lines.empty() ? 0 : lines.front().laps;
  int leaders = 0;
  for (const RaceLine& line : lines) leaders += line.lapsLed > 0 ? 1 : 0;
  char text[200];
  out.Write("Stand-in sim race results\n");
  std::snprintf(text, sizeof text, "Race %s at %s, %d laps\n", raceText.c_str(), track.c_str(),
                laps);
  out.Write(text);
  // Temperature and wind are held in tenths: 725 prints as 72.5.
  std::snprintf(text, sizeof text, "Cars: %zu   Leaders: %d   Temperature: %d.%d   Wind: %d.%d\n",
                lines.size(), leaders, ConfigValue(field, CfgTemperature) / 10,
                std::abs(ConfigValue(field, CfgTemperature) % 10),
                ConfigValue(field, CfgWindSpeed) / 10,
                std::abs(ConfigValue(field, CfgWindSpeed) % 10));
  out.Write(text);
  // No blank line among the headings: the results views end at the first one.
  // Finish at column 0, start 3, car 8, driver 13, laps 40, laps led 44.
  out.Write("Fin St   Car  Driver                     Laps Led Status\n");
  out.Write("--- ---- ---- -------------------------- ---- --- ------------\n");
  for (const RaceLine& line : lines) {
    // The driver is cut at 25 characters in a field of 27, which leaves two spaces before the
    // laps.
    std::snprintf(text, sizeof text, "%-3d%-5d%-5d%-27.25s%-4d%-4d%s\n", line.finishPos,
                  line.startPos, line.carNumber, line.driver.c_str(), line.laps, line.lapsLed,
                  line.status.c_str());
    out.Write(text);
  }
  return out.Close();
}

}  // namespace stintor::tools
