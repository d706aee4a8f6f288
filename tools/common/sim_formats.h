// The sim's files as the stand-in sim reads them and the demo generator
// writes them: car files, the entry list, the saved qualifying game, and the
// stand-in's own calendar. Names are DOS-style paths (see host/dos_path.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stintor::tools {

// race.cfg: the fields the season manager writes before each run.
inline constexpr std::size_t RaceConfigRecordSize = 94;
inline constexpr std::size_t CfgRealStrength = 0;
inline constexpr std::size_t CfgTag = 12;
inline constexpr std::size_t CfgCarCount = 21;
inline constexpr std::size_t CfgTemperature = 45;
inline constexpr std::size_t CfgWindDirection = 52;
inline constexpr std::size_t CfgWindSpeed = 53;

// Car file fields; every other byte belongs to the sim.
inline constexpr std::size_t CarNumberOffset = 28;
inline constexpr std::size_t PerformanceOffset = 31;
inline constexpr std::size_t DriverNameOffset = 63;

// The saved qualifying game: one 4-byte slot per entry.
inline constexpr std::size_t SaveSlotCount = 40;
inline constexpr std::size_t SaveGameSize = 512;
inline constexpr std::string_view SaveGameNames[] = {"racesave.bin", "racesave.biw"};

struct CarFile {
  int carNumber = 0;
  std::array<std::int32_t, 8> performance{};
  std::string driverName;
  std::string resultName;
};

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value);

// A car file's bytes: the fields above among filler the sim would keep there.
std::vector<std::uint8_t> CarFileBytes(const CarFile& car);
std::optional<CarFile> ReadCarFile(std::string_view dosPath);

std::vector<std::uint8_t> EntryListBytes(const std::vector<std::string>& names);
// The names in order, at most `limit`, ending early at an empty name.
std::vector<std::string> ReadEntryList(std::string_view dosPath, std::size_t limit);

// Slot base of a saved game: 36 in racesave.biw, 314 in racesave.bin.
std::size_t SaveSlotBase(std::string_view fileName);

// The stand-in sim's calendar "standin.cal" in the sim directory, written by
// the demo generator: what the sim needs to play each race by itself.
inline constexpr std::string_view StandinCalendarName = "standin.cal";
struct StandinRace {
  int number = 0;
  std::string track;
  int laps = 0;
  double lapMiles = 0;
  double baseSpeed = 0;   // miles per hour of a mid-field car
  bool timeMode = false;  // the qualifying result shows lap times
};
bool WriteStandinCalendar(std::string_view dosPath, const std::vector<StandinRace>& races);
std::vector<StandinRace> ReadStandinCalendar(std::string_view dosPath);

// A lap time as the sim prints it: "49.421" below a minute, "1:02.345" from one on.
std::string LapText(double seconds);

// A small fixed-seed generator, the same numbers on every platform.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  double Next();
  // Uniform in [low, high].
  int Between(int low, int high);

 private:
  std::uint64_t state_;
};

}  // namespace stintor::tools
