#include "engine/entry_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/journal.h"
#include "engine/settings.h"
#include "platform/host/columns.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

constexpr std::size_t SetLineLimit = 119;

// Columns of a performance set line: where each value starts and which
// performance index it sets.
constexpr std::array<std::pair<std::size_t, std::size_t>, PerformanceCount> SetColumns{
    {{3, 6}, {7, 7}, {11, 4}, {15, 5}, {19, 2}, {23, 3}, {27, 0}, {31, 1}}};

struct LengthPrefixed {
  std::int32_t length = 0;
  std::string text;  // cut to the room of its field
  std::int64_t end = 0;
};

// A length field and its bytes. The length comes from the file, so one that
// is negative or runs past the end of the file gives nothing.
std::optional<LengthPrefixed> ReadLengthPrefixed(std::span<const std::uint8_t> file,
                                                 std::int64_t offset, std::size_t room) {
  const auto size = static_cast<std::int64_t>(file.size());
  if (offset < 0 || offset + 4 > size) return std::nullopt;
  LengthPrefixed out;
  out.length = host::LoadInt32(file.subspan(static_cast<std::size_t>(offset)).first<4>());
  out.end = offset + 4 + out.length;
  if (out.length < 0 || out.end > size) return std::nullopt;
  const auto text = file.subspan(static_cast<std::size_t>(offset) + 4,
                                 std::min<std::size_t>(static_cast<std::size_t>(out.length), room));
  // The sim keeps its names as terminated texts: a NUL ends one.
  out.text.assign(text.begin(), std::find(text.begin(), text.end(), std::uint8_t{0}));
  return out;
}

struct CarFields {
  std::int32_t carNumber = 0;
  std::array<std::int32_t, PerformanceCount> performance{};
  LengthPrefixed driver;
  LengthPrefixed result;
};

// Nothing when the file cannot be opened or is too short for every field.
// A car file is small: it is read whole, once.
std::optional<CarFields> ReadCarFile(const std::string& path) {
  const auto bytes = host::ReadWholeFile(path);
  if (!bytes || bytes->size() < DriverNameLengthOffset) return std::nullopt;
  const std::span<const std::uint8_t> file(*bytes);
  CarFields car;
  car.carNumber = file[CarNumberOffset];
  for (std::size_t i = 0; i < PerformanceCount; ++i) {
    car.performance[i] = host::LoadInt32(file.subspan(PerformanceOffset + 4 * i).first<4>());
  }
  auto driver = ReadLengthPrefixed(file, DriverNameLengthOffset, EntryDriverNameRoom);
  if (!driver) return std::nullopt;
  auto result = ReadLengthPrefixed(file, driver->end, EntryResultNameRoom);
  if (!result) return std::nullopt;
  car.driver = std::move(*driver);
  car.result = std::move(*result);
  return car;
}

// Up to `count` names of the entry list; an entry whose length or name is
// not all there ends the list.
std::vector<std::string> ReadEntryNames(const Engine& engine, std::size_t count) {
  std::vector<std::string> names;
  const auto bytes = host::ReadWholeFile(engine.paths.simEntryList);
  if (!bytes) return names;
  const std::span<const std::uint8_t> list(*bytes);
  std::size_t pos = 0;
  while (names.size() < count && list.size() - pos >= 4) {
    const std::int32_t length = host::LoadInt32(list.subspan(pos).first<4>());
    pos += 4;
    if (length < 0 || static_cast<std::size_t>(length) > list.size() - pos) break;
    names.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(pos),
                       list.begin() + static_cast<std::ptrdiff_t>(pos) + length);
    pos += static_cast<std::size_t>(length);
  }
  return names;
}

struct ListedCar {
  std::string name;
  std::optional<CarFields> car;
  bool missing() const { return !name.empty() && !car; }
};

// A name from the entry list only ever opens a file in the cars directory.
bool UsableCarFileName(std::string_view name) {
  return name.size() <= EntryCarFileRoom && host::IsPlainFileName(name);
}

std::size_t UsableCarCount(std::int32_t carCount) {
  return static_cast<std::size_t>(std::clamp(carCount, 0, MaxEntries));
}

std::vector<ListedCar> ScanEntryList(const Engine& engine) {
  const host::FolderScope step;
  std::vector<ListedCar> listed;
  for (std::string& name : ReadEntryNames(engine, UsableCarCount(engine.race.carCount))) {
    ListedCar entry{std::move(name), std::nullopt};
    // A car file the race could not patch safely counts as missing.
    const std::string path = CarFilePath(engine, entry.name);
    if (UsableCarFileName(entry.name) && host::StaysInFolder(path)) entry.car = ReadCarFile(path);
    listed.push_back(std::move(entry));
  }
  return listed;
}

CarFiles CollectMissingCars(Engine& engine, const std::vector<ListedCar>& listed) {
  std::string& missing = engine.entries.missingCars;
  missing.clear();
  for (const ListedCar& entry : listed) {
    if (!entry.missing()) continue;
    if (!missing.empty()) missing += ", ";
    missing += host::ToUpper(entry.name);
  }
  return missing.empty() ? CarFiles::Present : CarFiles::Missing;
}

EntryRow MakeEntryRow(const ListedCar& entry) {
  EntryRow row;
  row.performance = entry.car->performance;
  row.carNumber = entry.car->carNumber;
  row.driverName = entry.car->driver.text;
  row.driverNameLength = entry.car->driver.length;
  row.resultName = entry.car->result.text;
  row.resultNameLength = entry.car->result.length;
  row.carFile = entry.name;
  return row;
}

void FillResultRow(const EntryRow& entry, ResultRow& row) {
  row.driverName = entry.driverName.substr(0, RowDriverNameRoom);
  row.resultName = entry.resultName.substr(0, RowResultNameRoom);
  row.carNumber = entry.carNumber;
}

// A field the line does not reach keeps the car's value.
void ApplySetLine(std::string_view line, EntryRow& row) {
  for (const auto& [column, index] : SetColumns) {
    if (column < line.size()) row.performance[index] = host::NumberAt(line, column);
  }
}

void ApplySetFile(Engine& engine, std::size_t count) {
  host::TextReader set(RaceFilePath(engine, engine.race.raceNumber, ".set"));
  if (!set.IsOpen()) return;
  while (const auto read = set.ReadLine(SetLineLimit)) {
    const std::string_view line = host::WithoutLineFeed(*read);
    const std::int32_t number = host::NumberAt(line, 0);
    // The player's car (entry 0) keeps its values.
    for (std::size_t i = 1; i < count; ++i) {
      if (engine.entries.rows[i].carNumber == number) {
        ApplySetLine(line, engine.entries.rows[i]);
        break;
      }
    }
  }
}

using Performance = std::array<std::int32_t, PerformanceCount>;

std::vector<std::uint8_t> PerformanceBytes(const Performance& performance) {
  std::vector<std::uint8_t> bytes(4 * PerformanceCount);
  for (std::size_t i = 0; i < PerformanceCount; ++i) {
    host::StoreInt32(std::span(bytes).subspan(4 * i).first<4>(), performance[i]);
  }
  return bytes;
}

Performance PerformanceFrom(std::span<const std::uint8_t> bytes) {
  Performance performance{};
  for (std::size_t i = 0; i < PerformanceCount; ++i) {
    performance[i] = host::LoadInt32(bytes.subspan(4 * i).first<4>());
  }
  return performance;
}

// True when the values are in the file (and on disk, when asked).
bool WritePerformance(const Engine& engine, const std::string& carFile,
                      const Performance& performance, bool sync = false) {
  host::File file = host::File::OpenForPatch(CarFilePath(engine, carFile));
  // Never lengthen a car file that shrank since it was read.
  if (!file.IsOpen() || file.Length() < DriverNameLengthOffset) return false;
  return file.WriteAt(PerformanceOffset, PerformanceBytes(performance)) && (!sync || file.Sync());
}

// The journal holds the cars' own values while a set is in them: a race
// left without a result keeps its set, and its next start saves the values
// from before the set, not the set.
void TakeSavedRows(Engine& engine, std::size_t count) {
  EntryTable& table = engine.entries;
  std::copy_n(table.rows.begin(), count, table.savedRows.begin());
  for (std::size_t i = 0; i < count; ++i) {
    const auto recorded =
        RecordedOriginal(engine, CarFilePath(engine, table.rows[i].carFile), PerformanceOffset);
    if (recorded && recorded->size() == 4 * PerformanceCount) {
      table.savedRows[i].performance = PerformanceFrom(*recorded);
    }
  }
}

bool KeepSavedRows(Engine& engine, std::size_t count) {
  std::vector<JournalEntry> originals;
  for (std::size_t i = 0; i < count; ++i) {
    const EntryRow& saved = engine.entries.savedRows[i];
    originals.push_back({CarFilePath(engine, saved.carFile), PerformanceOffset,
                         PerformanceBytes(saved.performance)});
  }
  return KeepOriginals(engine, originals) == StepOutcome::Done;
}

}  // namespace

std::string CarFilePath(const Engine& engine, std::string_view carFile) {
  const std::string& list = engine.paths.simEntryList;
  std::string path(list, 0, AfterLastBackslash(list));
  path += carFile;
  return host::ToLower(path);
}

std::optional<std::string> ReadDriverName(std::string_view carPath, std::size_t room) {
  const auto bytes = host::ReadWholeFile(carPath);
  if (!bytes) return std::nullopt;
  auto driver = ReadLengthPrefixed(*bytes, DriverNameLengthOffset, room);
  if (!driver) return std::nullopt;
  return std::move(driver->text);
}

std::string ReadPlayerName(const Engine& engine) {
  return ReadDriverName(CarFilePath(engine, "t_player.car"), PlayerNameRoom).value_or("");
}

CarFiles FindMissingCars(Engine& engine) {
  return CollectMissingCars(engine, ScanEntryList(engine));
}

CarFiles ReadEntryTable(Engine& engine) {
  const std::vector<ListedCar> listed = ScanEntryList(engine);
  if (CollectMissingCars(engine, listed) == CarFiles::Missing) return CarFiles::Missing;
  std::int32_t& carCount = engine.race.carCount;
  carCount = static_cast<std::int32_t>(UsableCarCount(carCount));
  std::int32_t filled = 0;
  for (; filled < carCount; ++filled) {
    const auto i = static_cast<std::size_t>(filled);
    if (i >= listed.size() || listed[i].name.empty()) {
      carCount = filled;
      break;
    }
    engine.entries.rows[i] = MakeEntryRow(listed[i]);
    FillResultRow(engine.entries.rows[i], engine.field.rows[i]);
  }
  engine.entries.entryCount = filled;
  return CarFiles::Present;
}

PerformanceOutcome ApplyPerformanceSet(Engine& engine) {
  const host::FolderScope step;
  if (ReadEntryTable(engine) == CarFiles::Missing) return PerformanceOutcome::CarsMissing;
  const std::size_t count = UsableCarCount(engine.race.carCount);
  EntryTable& table = engine.entries;
  TakeSavedRows(engine, count);
  ApplySetFile(engine, count);
  if (!KeepSavedRows(engine, count)) return PerformanceOutcome::NotKept;
  for (std::size_t i = 0; i < count; ++i) {
    WritePerformance(engine, table.rows[i].carFile, table.rows[i].performance);
  }
  return PerformanceOutcome::Applied;
}

void RestorePerformance(Engine& engine) {
  const std::size_t count = UsableCarCount(engine.race.carCount);
  std::vector<std::string> restored;
  {
    const host::FolderScope step;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& carFile = engine.entries.rows[i].carFile;
      if (WritePerformance(engine, carFile, engine.entries.savedRows[i].performance, true)) {
        restored.push_back(CarFilePath(engine, carFile));
      }
    }
  }
  // The journal lets go of the cars put back; those of an earlier field that
  // still hold a set go back from the journal.
  ForgetOriginals(engine, [&](const JournalEntry& e) {
    return IsPerformanceEntry(e) &&
           std::find(restored.begin(), restored.end(), e.file) != restored.end();
  });
  PutBackOriginals(engine, IsPerformanceEntry);
}

bool IsPerformanceEntry(const JournalEntry& entry) {
  return entry.offset == PerformanceOffset && entry.original.size() == 4 * PerformanceCount;
}

}  // namespace stintor
