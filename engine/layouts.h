// The lines that the programs both write and read back, each described once
// as a table of columns. The writer prints a line's columns in their order,
// each with its format; the reader takes each field from its column; and
// stintor_report --check names a field by its column's name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records.h"

namespace stintor {

enum class FieldKind {
  Number,     // a whole number, printed by the format
  CarNumber,  // a car number: 107 prints as 07 (CarNumberField) and reads back as 7
  Name,       // a name: at most width characters, ending before a double blank
};

// One column of a line: its name (as the report headings and --check call
// it), where the reader finds it, the width the writer gives it at least (a
// wider value pushes the rest of the line to the right), the writer's format
// for the field and the text up to the next column, and the row's field.
struct LayoutColumn {
  std::string_view name;
  std::size_t column;
  std::size_t width;
  std::string_view format;
  FieldKind kind;
  std::int32_t ResultRow::*number = nullptr;
  std::string ResultRow::*text = nullptr;
};

// The season table: one line per driver, the season's sums.
inline constexpr LayoutColumn SeasonTableColumns[] = {
    {"points", 0, 4, "%-4d ", FieldKind::Number, &ResultRow::points},
    {"#num", 5, 2, "%-2d ", FieldKind::CarNumber, &ResultRow::carNumber},
    {"Driver", 8, 25, "%-25s ", FieldKind::Name, nullptr, &ResultRow::driverName},
    {"lcompl", 34, 5, "%-5d ", FieldKind::Number, &ResultRow::lapsCompleted},
    {"lled", 40, 5, "%-5d ", FieldKind::Number, &ResultRow::lapsLed},
    {"starts", 46, 2, "%-2d ", FieldKind::Number, &ResultRow::starts},
    {"wins", 49, 2, "%-2d ", FieldKind::Number, &ResultRow::wins},
    {"poles", 52, 2, "%-2d ", FieldKind::Number, &ResultRow::poles},
    {"top5", 55, 2, "%-2d ", FieldKind::Number, &ResultRow::top5},
    {"top10", 58, 2, "%-2d ", FieldKind::Number, &ResultRow::top10},
    {"best", 61, 2, "%-2d ", FieldKind::Number, &ResultRow::bestFinish},
    {"worst", 64, 2, "%-2d\n", FieldKind::Number, &ResultRow::worstFinish},
};

// Whether each column starts where the one before ends when its value fits
// its width: the column, the width and the text the format adds after it.
constexpr bool ColumnsFollowEachOther(std::span<const LayoutColumn> columns) {
  for (std::size_t i = 1; i < columns.size(); ++i) {
    const LayoutColumn& before = columns[i - 1];
    const std::size_t conversion = before.format.find_first_of("ds", before.format.find('%')) + 1;
    const std::size_t after = before.format.size() - conversion;
    if (columns[i].column != before.column + before.width + after) return false;
  }
  return true;
}
static_assert(ColumnsFollowEachOther(SeasonTableColumns));

// A row's line of the season table, line feed included.
std::string SeasonTableLine(const ResultRow& row);
// Fills the season fields of a row from a table line (no line feed); the
// other fields stay. A number wider than its column pushes the fields after
// it to the right, and they are read where they stand.
void ReadSeasonTableLine(ResultRow& row, std::string_view line);

}  // namespace stintor
