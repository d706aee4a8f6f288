#include "engine/driver_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/journal.h"
#include "engine/points.h"
#include "engine/qualifying.h"
#include "engine/season_files.h"
#include "engine/season_table.h"
#include "platform/host/columns.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

constexpr std::size_t LineLimit = 249;
constexpr std::size_t UserSpeedColumn = 35;
constexpr std::size_t UserTimeColumn = 47;
constexpr std::size_t RealPosColumn = 1;
constexpr std::size_t RealCarColumn = 4;
constexpr std::size_t RealNameColumn = 7;
constexpr std::size_t RealNameLength = 25;
constexpr std::size_t RealFigureColumn = 25;

int EntryRowCount(const Engine& engine) {
  return std::clamp(engine.entries.entryCount, 0, MaxEntries);
}

bool Contains(std::string_view line, std::string_view part) {
  return line.find(part) != std::string_view::npos;
}

std::string_view From(std::string_view line, std::size_t column) {
  return column < line.size() ? line.substr(column) : std::string_view{};
}

// The player's figure is held in float, the real list's in double; the sum
// is rounded once to the width of the seconds.
template <typename Seconds>
Seconds LapSeconds(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return static_cast<Seconds>(host::DecimalAt(text, 0));
  const std::size_t start = colon < 2 ? 0 : colon - 2;
  const std::int32_t minutes = host::NumberAt(text.substr(start, colon - start), 0);
  const auto seconds = static_cast<Seconds>(host::DecimalAt(text, colon + 1));
  return static_cast<Seconds>(minutes * 60.0L + seconds);
}

// Truncation toward zero; a figure past the 32-bit range is held at its end
// rather than left undefined.
std::int32_t Truncated(long double value) {
  if (std::isnan(value)) return 0;
  constexpr long double Low = std::numeric_limits<std::int32_t>::min();
  constexpr long double High = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, Low, High));
}

// x times 1/divisor, or x divided by divisor in the menu-screen build.
long double Scaled(const Engine& engine, long double x, int divisor) {
  if (engine.config.divideConstants) return x / divisor;
  return x * (1.0 / divisor);
}

std::string RealNameField(std::string_view line) {
  return host::NameAt(line, RealNameColumn, RealNameLength);
}

// A real list's line is an entry's when it holds his name.
bool HoldsName(std::string_view line, std::string_view, std::string_view name) {
  return Contains(line, name);
}

// The entry from 1 upward whose driver takes the line; 0 for none.
int OwnerOf(const Engine& engine, std::string_view line, int count, const NameFields& fields) {
  const std::span<const ResultRow> realDrivers(engine.field.rows.data() + 1,
                                               static_cast<std::size_t>(std::max(count - 1, 0)));
  return LineOwner(realDrivers, line, RealNameField(line), fields, HoldsName) + 1;
}

// The lines of the real list: up to an empty line, the end of the file or
// a position that no entry can have.
std::optional<std::vector<std::string>> RealListLines(const std::string& path, int count) {
  host::TextReader file(path);
  if (!file.IsOpen()) return std::nullopt;
  std::vector<std::string> lines;
  while (const auto read = file.ReadLine(LineLimit)) {
    if (host::IsEmptyLine(*read)) break;
    const std::string_view line = host::WithoutLineFeed(*read);
    const std::int32_t position = host::NumberAt(line, RealPosColumn);
    if (static_cast<std::uint32_t>(position) >= static_cast<std::uint32_t>(count)) break;
    lines.emplace_back(line);
  }
  return lines;
}

// Whether the line holds the name as a whole field: after a blank or at the
// start, and followed by a double blank or the line's end.
bool HoldsNameField(std::string_view line, std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t at = line.find(name); at != std::string_view::npos;
       at = line.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    const bool starts = at == 0 || line[at - 1] == ' ';
    const bool ends = end == line.size() || line.substr(end, 2) == "  ";
    if (starts && ends) return true;
  }
  return false;
}

// The player's line: the first that holds the result name as its own
// field, else the first that contains it; nothing when no line does.
std::optional<std::size_t> PlayerLine(const std::vector<std::string>& lines,
                                      std::string_view name) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (HoldsNameField(lines[i], name)) return i;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Contains(lines[i], name)) return i;
  }
  return std::nullopt;
}

bool HasFigure(const Engine& engine, const ResultRow& row) {
  return engine.qualBySpeed ? row.qualSpeed > 0.0F : row.qualTime != 0;
}

std::uint32_t ReadReference(const Engine& engine, const host::File& save) {
  std::array<std::uint8_t, 4> bytes{};
  const bool shortReference = engine.config.shortTimeReference && !engine.qualBySpeed;
  const std::size_t width = shortReference ? 2 : 4;
  if (save.ReadAt(engine.config.saveSlotBase, std::span(bytes).first(width)) != width) return 0;
  return static_cast<std::uint32_t>(host::LoadInt32(bytes));
}

bool WriteQualifyingReport(Engine& engine) {
  const QualifyingReport qualifying = QualifyingReportRows(engine);
  const QualifyingReportLayout& layout = qualifying.bySpeed ? QualifyingBySpeed : QualifyingByTime;
  host::TextWriter report(SeasonFilePath(engine, SeasonFile::QualifyingReport));
  const char* lead = engine.config.tabbedHeadings ? "\t\t" : "          ";
  report.Write(FormatText(QualifyingTitle, lead, qualifying.raceNumberText.c_str(),
                          qualifying.trackName.c_str()));
  report.Write(std::string(layout.heading) + "\n");
  report.Write(std::string(layout.ruleLength, '-') + "\n");
  int position = 0;
  for (const QualifyingReportRow& row : qualifying.rows) {
    report.Write(QualifyingReportLine(layout, row, ++position));
  }
  if (report.Close()) return true;
  engine.ui.Show(
      {Message::FileWriteFailed, SeasonFileName(engine, SeasonFile::QualifyingReport), {}});
  return false;
}

// The grid goes into the saved game only when the file holds every slot
// (it is never lengthened) and the slots' old bytes are in the journal.
bool KeepSlots(Engine& engine, const host::File& save, int count) {
  if (count <= 0) return true;
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  std::int64_t end = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t offset = engine.field.rows[i].saveSlotOffset;
    first = std::min(first, offset);
    end = std::max(end, offset + 2);
  }
  const std::string& path = engine.paths.qualSaveFile;
  if (first < 0 || end > save.Length()) {
    engine.ui.Show({Message::SimFileRefused, path, {}});
    return false;
  }
  std::vector<std::uint8_t> original(static_cast<std::size_t>(end - first));
  if (save.ReadAt(first, original) != original.size()) return false;
  return KeepOriginals(engine, {{path, first, std::move(original), false}}) == StepOutcome::Done;
}

bool FasterOrEqualSpeed(const ResultRow& later, const ResultRow& earlier) {
  return later.qualSpeed >= earlier.qualSpeed;
}
bool ShorterTime(const ResultRow& later, const ResultRow& earlier) {
  return later.qualTime < earlier.qualTime;
}

}  // namespace

double TimeNotation(std::string_view text) { return LapSeconds<double>(text); }

void ReadUserQualifying(Engine& engine) {
  ResultRow& player = engine.field.rows[0];
  // A figure of an earlier session is no lap of this one.
  player.qualSpeed = 0.0F;
  player.qualTime = 0;
  std::vector<std::string> lines;
  host::TextReader file(engine.paths.simQualResult);
  while (const auto read = file.ReadLine(LineLimit))
    lines.emplace_back(host::WithoutLineFeed(*read));

  // Lines after the player's are never read, so they cannot change the mode.
  const std::optional<std::size_t> own = PlayerLine(lines, player.resultName);
  const std::size_t seen = own ? *own + 1 : lines.size();
  for (std::size_t i = 0; i < seen; ++i) {
    if (Contains(lines[i], "Time")) engine.qualBySpeed = false;
  }
  if (!own) return;
  const std::string_view line = lines[*own];
  if (engine.qualBySpeed) {
    player.qualSpeed = static_cast<float>(host::DecimalAt(line, UserSpeedColumn));
  } else {
    const float seconds = LapSeconds<float>(From(line, UserTimeColumn));
    player.qualTime = static_cast<std::uint32_t>(Truncated(seconds * 1000.0L));
  }
}

StepOutcome ReadRealQualifying(Engine& engine) {
  const int count = EntryRowCount(engine);
  const auto lines = RealListLines(engine.paths.realQualFile, count);
  if (!lines) {
    engine.ui.Show({Message::RealQualMissing, engine.paths.realQualFile, {}});
    return StepOutcome::Shown;
  }
  const std::int32_t base = engine.config.saveSlotBase;
  engine.field.rows[0].saveSlotOffset = base;
  for (int i = 1; i < count; ++i) engine.field.rows[i].saveSlotOffset = 0;
  NameFields fields;
  for (const std::string& line : *lines) fields.insert(RealNameField(line));

  StepOutcome result = StepOutcome::Done;
  for (const std::string_view line : *lines) {
    const std::int32_t position = host::NumberAt(line, RealPosColumn);
    const int i = OwnerOf(engine, line, count, fields);
    if (i == 0) {
      engine.ui.Show({Message::QualMismatch, std::string(From(line, RealCarColumn).substr(0, 2)),
                      RealNameField(line)});
      result = StepOutcome::Shown;
      continue;
    }
    ResultRow& owner = engine.field.rows[i];
    owner.realQualPos = position;
    const std::string_view figure = From(line, RealFigureColumn);
    if (engine.qualBySpeed) {
      owner.qualSpeed = static_cast<float>(host::DecimalAt(figure, 0));
    } else {
      const long double seconds = TimeNotation(figure);
      owner.qualTime =
          static_cast<std::uint32_t>(Truncated(Scaled(engine, seconds * 100, 100) * 1000));
    }
    owner.saveSlotOffset = base + 4 * i;
  }

  // Without a slot and a figure for every entry the grid would be garbage.
  const ResultRow& player = engine.field.rows[0];
  if (!HasFigure(engine, player)) {
    engine.ui.Show({Message::PlayerLapNotFound, player.resultName, {}});
    result = StepOutcome::Shown;
  }
  for (int i = 1; i < count; ++i) {
    const ResultRow& row = engine.field.rows[i];
    if (row.saveSlotOffset == 0) {
      engine.ui.Show({Message::EntryNotInRealList, row.driverName, {}});
      result = StepOutcome::Shown;
    } else if (!HasFigure(engine, row)) {
      engine.ui.Show({Message::ZeroQualifyingFigure, row.driverName, {}});
      result = StepOutcome::Shown;
    }
  }
  return result;
}

StepOutcome BuildStartingGrid(Engine& engine) {
  const std::string& savePath = engine.paths.qualSaveFile;
  host::File save = host::File::OpenForPatch(savePath);
  if (!save.IsOpen()) {
    const bool planted = host::Exists(savePath) && !host::StaysInFolder(savePath);
    engine.ui.Show({planted ? Message::SimFileRefused : Message::FileWriteFailed, savePath, {}});
    return StepOutcome::Shown;
  }
  const std::uint32_t reference = ReadReference(engine, save);
  if (reference == 0) {
    engine.ui.Show({Message::ZeroReferenceLap, {}, {}});
    return StepOutcome::Shown;
  }

  const int count = EntryRowCount(engine);
  if (!KeepSlots(engine, save, count)) return StepOutcome::Shown;
  double lapDistance = 0.0;
  float timeFactor = 100.0F;
  bool written = true;
  for (int i = 0; i < count; ++i) {
    ResultRow& row = engine.field.rows[i];
    if (i == 0) {
      const int k = 200 - engine.race.aiStrength;
      if (engine.qualBySpeed) {
        const auto distance =
            static_cast<double>(static_cast<long double>(reference) * row.qualSpeed);
        const auto perKilo = static_cast<double>(Scaled(engine, distance, 1000));
        lapDistance = static_cast<double>(Scaled(engine, perKilo, 3600));
        const auto scaled = static_cast<float>(static_cast<long double>(k) * row.qualSpeed);
        row.qualSpeed = static_cast<float>(Scaled(engine, scaled, 100));
      } else {
        // The factor is a whole percentage, from 32-bit unsigned arithmetic.
        // NOLINTNEXTLINE(bugprone-integer-division)
        timeFactor = static_cast<float>(row.qualTime * 100U / reference);
      }
    }
    float grid = 0.0F;
    if (engine.qualBySpeed) {
      const auto quotient = static_cast<double>(3600.0L * lapDistance * 1000 / row.qualSpeed);
      grid = static_cast<float>(std::floor(quotient));
    } else {
      grid = static_cast<float>(row.qualTime * Scaled(engine, timeFactor, 100));
      // Set again after every row, though only the player's row changes it:
      // the player's time alone is scaled, the real drivers keep theirs.
      timeFactor = 100.0F;
    }
    row.qualTime = static_cast<std::uint32_t>(Truncated(grid));
    const std::array<std::uint8_t, 2> low{static_cast<std::uint8_t>(row.qualTime),
                                          static_cast<std::uint8_t>(row.qualTime >> 8)};
    written = save.WriteAt(row.saveSlotOffset, low) && written;
  }
  written = save.Sync() && written;
  if (!save.Close() || !written) {
    // The journal keeps the slots' old bytes: the next start puts them back.
    engine.ui.Show({Message::FileWriteFailed, savePath, {}});
    return StepOutcome::Shown;
  }
  // The grid is meant to stay in the saved game.
  ForgetOriginals(engine, [&](const JournalEntry& e) { return e.file == savePath; });

  std::copy_n(engine.field.rows.begin(), count, engine.qualOrder.begin());
  SortQualifyingOrder(engine, 0, count);
  engine.gridBuilt = true;
  return WriteQualifyingReport(engine) ? StepOutcome::Done : StepOutcome::Shown;
}

std::optional<QualifyingReport> ReadQualifyingReport(const Workspace& workspace,
                                                     const CurrentRace& race) {
  host::TextReader file(SeasonFilePathOfRace(workspace, SeasonFile::QualifyingReport, race));
  if (!file.IsOpen()) return std::nullopt;
  QualifyingReport report{race.raceNumberText, race.trackName, true, {}};
  std::size_t lineNumber = 0;
  while (const auto read = file.ReadLine(LineLimit)) {
    const std::string_view line = host::WithoutLineFeed(*read);
    // The line of the columns' names tells the mode.
    if (++lineNumber <= QualifyingHeadingLines) {
      if (lineNumber == 3 && !line.starts_with(QualifyingSpeedColumns[0].name)) return std::nullopt;
      if (lineNumber == 3) report.bySpeed = Contains(line, QualifyingSpeedColumns[2].name);
      continue;
    }
    const QualifyingReportLayout& layout = report.bySpeed ? QualifyingBySpeed : QualifyingByTime;
    if (auto row = ReadQualifyingReportLine(layout, line)) report.rows.push_back(std::move(*row));
  }
  if (lineNumber < QualifyingHeadingLines) return std::nullopt;
  return report;
}

std::optional<QualifyingReport> ReadQualifyingReport(const Engine& engine) {
  return ReadQualifyingReport(engine, engine.race);
}

QualifyingReport QualifyingReportRows(const Engine& engine) {
  QualifyingReport report{
      engine.race.raceNumberText, engine.race.trackName, engine.qualBySpeed, {}};
  const int count = EntryRowCount(engine);
  for (int k = 0; k < count; ++k) {
    const ResultRow& row = engine.qualOrder[k];
    report.rows.push_back(
        {row.driverName, row.qualSpeed, static_cast<float>(Scaled(engine, row.qualTime, 1000))});
  }
  return report;
}

void SortQualifyingOrder(RaceWeekend& weekend, int first, int count) {
  ExchangeSort<ResultRow>(weekend.qualOrder, first, count,
                          weekend.qualBySpeed ? FasterOrEqualSpeed : ShorterTime);
}

}  // namespace stintor
