// The lines that the programs both write and read back, each described once
// as a table of columns. The writer prints a line's columns in their order,
// each with its format; the reader takes each field from its column; and
// stintor_report --check names a field by its column's name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/records.h"

namespace stintor {

enum class FieldKind {
  Number,     // a whole number, printed by the format
  CarNumber,  // a car number: 107 prints as 07 (CarNumberField) and reads back as 7
  Name,       // a name: at most width characters, ending before a double blank
  Position,   // the line's place in its report, from 1; not a field of the row
  Figure,     // a figure with three decimals, printed as text by the format
  Speed,      // a figure with three decimals and a blank before it below 100
};

// One column of a line: its name (as the report headings and --check call
// it), where the reader finds it, the width the writer gives it at least (a
// wider value pushes the rest of the line to the right), the writer's format
// for the field and the text up to the next column, and the row's field.
template <typename Row>
struct LayoutColumn {
  std::string_view name;
  std::size_t column;
  std::size_t width;
  std::string_view format;
  FieldKind kind;
  std::int32_t Row::*number = nullptr;
  std::string Row::*text = nullptr;
  float Row::*figure = nullptr;
};

// The season table: one line per driver, the season's sums.
inline constexpr LayoutColumn<SeasonRow> SeasonTableColumns[] = {
    {"points", 0, 4, "%-4d ", FieldKind::Number, &SeasonRow::points},
    {"#num", 5, 2, "%-2d ", FieldKind::CarNumber, &SeasonRow::carNumber},
    {"Driver", 8, 25, "%-25s ", FieldKind::Name, nullptr, &SeasonRow::driverName},
    {"lcompl", 34, 5, "%-5d ", FieldKind::Number, &SeasonRow::lapsCompleted},
    {"lled", 40, 5, "%-5d ", FieldKind::Number, &SeasonRow::lapsLed},
    {"starts", 46, 2, "%-2d ", FieldKind::Number, &SeasonRow::starts},
    {"wins", 49, 2, "%-2d ", FieldKind::Number, &SeasonRow::wins},
    {"poles", 52, 2, "%-2d ", FieldKind::Number, &SeasonRow::poles},
    {"top5", 55, 2, "%-2d ", FieldKind::Number, &SeasonRow::top5},
    {"top10", 58, 2, "%-2d ", FieldKind::Number, &SeasonRow::top10},
    {"best", 61, 2, "%-2d ", FieldKind::Number, &SeasonRow::bestFinish},
    {"worst", 64, 2, "%-2d\n", FieldKind::Number, &SeasonRow::worstFinish},
};

// One line of the qualifying report: the driver at position k + 1 of the
// sorted order, his speed (speed mode) and his grid time in seconds.
struct QualifyingReportRow {
  std::string driverName;
  float qualSpeed = 0.0F;
  float gridSeconds = 0.0F;
};

// The qualifying report's line in speed mode and in time mode. A name longer
// than its field pushes the figures to the right, so the reader takes them
// as the last words of the line and the name as what lies before them.
inline constexpr LayoutColumn<QualifyingReportRow> QualifyingSpeedColumns[] = {
    {"Pos.", 0, 2, "%-2d     ", FieldKind::Position},
    {"Driver", 7, 25, "%-25s              ", FieldKind::Name, nullptr,
     &QualifyingReportRow::driverName},
    {"qual_speed", 46, 7, "%s       ", FieldKind::Speed, nullptr, nullptr,
     &QualifyingReportRow::qualSpeed},
    {"qual_time", 60, 6, "%s\n", FieldKind::Figure, nullptr, nullptr,
     &QualifyingReportRow::gridSeconds},
};
inline constexpr LayoutColumn<QualifyingReportRow> QualifyingTimeColumns[] = {
    QualifyingSpeedColumns[0],
    QualifyingSpeedColumns[1],
    {"qual_time", 46, 6, " %s\n", FieldKind::Figure, nullptr, nullptr,
     &QualifyingReportRow::gridSeconds},
};

// The qualifying report of one mode: the line of the columns' names, the
// rule of hyphens under it and the rows' columns. Above them stands the
// title line and a blank line.
struct QualifyingReportLayout {
  std::string_view heading;
  std::size_t ruleLength;
  std::span<const LayoutColumn<QualifyingReportRow>> columns;
};
inline constexpr QualifyingReportLayout QualifyingBySpeed{
    "Pos.  Driver                                qual_speed    qual_time", 69,
    QualifyingSpeedColumns};
inline constexpr QualifyingReportLayout QualifyingByTime{
    "Pos.  Driver                                qual_time", 53, QualifyingTimeColumns};
inline constexpr const char* QualifyingTitle = "%sQualifying order in Race No %s at %s track\n\n";
// The title, the blank line, the columns' names and the rule.
inline constexpr std::size_t QualifyingHeadingLines = 4;

// The stored race result: a heading of two lines in front of the sim's race
// result as the sim saved it, whose own heading takes five more lines before
// its result lines. The heading's second line holds the race number (its
// first two characters), the event and the track between these texts, and
// ends in a line feed and a carriage return.
struct StoredRaceHeading {
  std::string_view firstLine;
  std::string_view beforeNumber;
};
inline constexpr StoredRaceHeading RaceHeadingWithBlanks{"          Race results:\n",
                                                         "               Race No "};
inline constexpr StoredRaceHeading RaceHeadingWithTabs{"\t\t\tRace results:\n", "\t\tRace No "};
inline constexpr std::string_view RaceHeadingBeforeEvent = " at '";
inline constexpr std::string_view RaceHeadingBeforeTrack = "' ('";
inline constexpr std::string_view RaceHeadingEnd = "' track)\n\r";
inline constexpr std::size_t RaceNumberLength = 2;
inline constexpr int StoredRaceHeadingLines = 2;
inline constexpr int SimResultHeadingLines = 5;

// Whether each column starts where the one before ends when its value fits
// its width: the column, the width and the text the format adds to it.
template <typename Row>
constexpr bool ColumnsFollowEachOther(std::span<const LayoutColumn<Row>> columns) {
  for (std::size_t i = 1; i < columns.size(); ++i) {
    const LayoutColumn<Row>& before = columns[i - 1];
    const std::size_t percent = before.format.find('%');
    const std::size_t conversion = before.format.find_first_of("ds", percent) + 1 - percent;
    const std::size_t added = before.format.size() - conversion;
    if (columns[i].column != before.column + before.width + added) return false;
  }
  return true;
}
static_assert(ColumnsFollowEachOther<SeasonRow>(SeasonTableColumns));
static_assert(ColumnsFollowEachOther<QualifyingReportRow>(QualifyingSpeedColumns));
static_assert(ColumnsFollowEachOther<QualifyingReportRow>(QualifyingTimeColumns));

// A row's line of the season table, line feed included.
std::string SeasonTableLine(const SeasonRow& row);
// Fills the season fields of a row from a table line (no line feed); the
// other fields stay. A number wider than its column pushes the fields after
// it to the right, and they are read where they stand.
void ReadSeasonTableLine(SeasonRow& row, std::string_view line);

// The stored race result's heading of a race.
std::string StoredRaceHeadingText(const StoredRaceHeading& heading, const CurrentRace& race);

// The qualifying report's line of the row at a position, line feed included.
std::string QualifyingReportLine(const QualifyingReportLayout& layout,
                                 const QualifyingReportRow& row, int position);
// The row of a report line (no line feed); nothing when the line holds no
// row: no name, or a figure missing or not a number.
std::optional<QualifyingReportRow> ReadQualifyingReportLine(const QualifyingReportLayout& layout,
                                                            std::string_view line);

// The car number field of the table and the report: 107 stands for 07.
std::string CarNumberField(std::int32_t carNumber, const char* plainFormat);

// printf-style text of the reports. Only whole numbers and names go through
// it, so no locale changes a byte.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A figure as the report prints it: three decimals, no locale.
std::string Fixed3(float value);

}  // namespace stintor
