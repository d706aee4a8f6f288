#include "tools/common/sim_formats.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor::tools {
namespace {

void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
  // PutInt32 writes in place, so the four bytes have to exist before the call.
  bytes.resize(bytes.size() + 4);
  PutInt32(bytes, bytes.size() - 4, value);
}

void AppendText(std::vector<std::uint8_t>& bytes, std::string_view text) {
  AppendInt32(bytes, static_cast<std::int32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// A length-prefixed text at offset, or nothing when the file ends first.
std::optional<std::string> TextAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return std::nullopt;
  const std::int32_t length = Int32At(bytes, offset);
  // The negative test must come before the cast: a length of -1 would become the largest size_t,
  // the sum would wrap round to offset + 3, and the check would pass.
  if (length < 0 || offset + 4 + static_cast<std::size_t>(length) > bytes.size()) {
    return std::nullopt;
  }
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4);
  return std::string(begin, begin + length);
}

}  // namespace

// Does no bounds check; the caller guarantees that offset + 4 lies within the bytes.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return host::LoadInt32(std::span<const std::uint8_t, 4>(bytes.data() + offset, 4));
}

void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  host::StoreInt32(std::span<std::uint8_t, 4>(bytes.data() + offset, 4), value);
}

std::vector<std::uint8_t> CarFileBytes(const CarFile& car) {
  std::vector<std::uint8_t> bytes = {'N', '9', '9', 'C', 'A', 'R', 0, 1};
  while (bytes.size() < CarNumberOffset) bytes.push_back(static_cast<std::uint8_t>(bytes.size()));
  // Only the low byte is stored, so numbers from 0 to 255 survive a round trip.
  bytes.push_back(static_cast<std::uint8_t>(car.carNumber));
  bytes.push_back(0x10);  // body style and paint scheme of the sim
  bytes.push_back(0x02);
  // ReadCarFile finds these values and the driver name at fixed offsets, so a byte added or
  // removed before them must go with a change of those constants.
  for (std::int32_t value : car.performance) AppendInt32(bytes, value);
  AppendText(bytes, car.driverName);
  AppendText(bytes, car.resultName);
  // Sponsor and colour data the season manager never touches.
  for (int i = 0; i < 48; ++i) bytes.push_back(static_cast<std::uint8_t>(0xC0 + i));
  return bytes;
}

std::optional<CarFile> ReadCarFile(std::string_view dosPath) {
  const auto bytes = host::ReadWholeFile(dosPath);
  // Covers the fixed part up to and including the driver name's length, so the direct reads below
  // need no checks of their own.
  if (!bytes || bytes->size() < DriverNameOffset + 4) return std::nullopt;
  CarFile car;
  car.carNumber = (*bytes)[CarNumberOffset];
  for (std::size_t i = 0; i < car.performance.size(); ++i) {
    car.performance[i] = Int32At(*bytes, PerformanceOffset + 4 * i);
  }
  const auto driver = TextAt(*bytes, DriverNameOffset);
  if (!driver) return std::nullopt;
  // The second text starts right after the first: with "Pat Player", ten characters, its length
  // field is at DriverNameOffset + 14. Whatever follows it is ignored.
  const auto result = TextAt(*bytes, DriverNameOffset + 4 + driver->size());
  if (!result) return std::nullopt;
  car.driverName = *driver;
  car.resultName = *result;
  return car;
}

std::vector<std::uint8_t> EntryListBytes(const std::vector<std::string>& names) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& name : names) AppendText(bytes, name);
  return bytes;
}

std::vector<std::string> ReadEntryList(std::string_view dosPath, std::size_t limit) {
  std::vector<std::string> names;
  const auto bytes = host::ReadWholeFile(dosPath);
  if (!bytes) return names;
  std::size_t offset = 0;
  while (names.size() < limit) {
    const auto name = TextAt(*bytes, offset);
    // Four zero bytes read as an empty name, so zero padding ends the list just as the end of the
    // file does.
    if (!name || name->empty()) break;
    offset += 4 + name->size();
    names.push_back(*name);
  }
  return names;
}

// The extension is compared without regard to case, so "X.BIW" also gives 36.
std::size_t SaveSlotBase(std::string_view fileName) {
  return host::ToLower(fileName).ends_with(".biw") ? 36 : 314;
}

bool WriteStandinCalendar(std::string_view dosPath, const std::vector<StandinRace>& races) {
  host::TextWriter out(dosPath);
  out.Write("# race track laps lap-miles speed qualifying-shows\n");
  for (const StandinRace& race : races) {
    std::ostringstream line;
    // Fields are split at white space on reading, so a track name must not contain any.
    line << race.number << ' ' << race.track << ' ' << race.laps << ' ' << race.lapMiles << ' '
         << race.baseSpeed << ' ' << (race.timeMode ? "time" : "speed") << '\n';
    out.Write(line.str());
  }
  return out.Close();
}

std::vector<StandinRace> ReadStandinCalendar(std::string_view dosPath) {
  std::vector<StandinRace> races;
  host::TextReader in(dosPath);
  if (!in.IsOpen()) return races;
  while (const auto line = in.ReadLine(250)) {
    if (line->starts_with('#')) continue;
    std::istringstream fields{std::string(host::WithoutLineFeed(*line))};
    StandinRace race;
    std::string mode;
    // A line counts only if all six fields parse; others are skipped without an error. Any mode
    // word but "time" means speed.
    if (fields >> race.number >> race.track >> race.laps >> race.lapMiles >> race.baseSpeed >>
        mode) {
      race.timeMode = mode == "time";
      races.push_back(race);
    }
  }
  return races;
}

std::string LapText(double seconds) {
  // Rounds to whole milliseconds before choosing the form, so 59.9996 becomes 60000 and prints as
  // "1:00.000", not "60.000". Likewise 83.4567 gives 83457 and "1:23.457".
  const auto ms = static_cast<long>(std::lround(seconds * 1000));
  char text[32];
  if (ms < 60000) {
    std::snprintf(text, sizeof text, "%ld.%03ld", ms / 1000, ms % 1000);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld.%03ld", ms / 60000, ms / 1000 % 60, ms % 1000);
  }
  return text;
}

double Dice::Next() {
  // splitmix64: tiny, well mixed and fully specified.
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them to a value from 0 up
  // to but not including 1. The result depends on the state alone, so equal starting states give
  // equal sequences.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// Both ends are included, and low must not exceed high. For 1 to 6, a draw of 0.0 gives 1 and
// 0.999 gives 1 + 5 = 6; 7 is out of reach because Next stays below 1.
int Dice::Between(int low, int high) {
  return low + static_cast<int>(Next() * static_cast<double>(high - low + 1));
}

}  // namespace stintor::tools
