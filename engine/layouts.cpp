#include "layouts.h"

#include <string>

#include "host/columns.h"
#include "season_table.h"

namespace stintor {
namespace {

// Reads a line's fields from left to right. A number wider than its column
// (points past 9999, a hundred starts) is written whole and pushes the rest
// of its line to the right, so the fields after it are read where they
// stand; a line whose numbers fit their columns is read at the fixed
// columns.
class ColumnReader {
 public:
  explicit ColumnReader(std::string_view line) : line_(line) {}
  std::int32_t Number(const LayoutColumn& at) {
    const std::size_t column = at.column + shift_;
    const std::int32_t value = host::NumberAt(line_, column);
    const std::string written = std::to_string(value);
    if (written.size() > at.width && column < line_.size() &&
        line_.substr(column).starts_with(written)) {
      shift_ += written.size() - at.width;
    }
    return value;
  }
  std::string Name(const LayoutColumn& at) const {
    return host::NameAt(line_, at.column + shift_, at.width);
  }

 private:
  std::string_view line_;
  std::size_t shift_ = 0;
};

std::string ColumnText(const LayoutColumn& column, const ResultRow& row) {
  const std::string format(column.format);
  switch (column.kind) {
    case FieldKind::Number:
      return FormatText(format.c_str(), row.*column.number);
    case FieldKind::CarNumber:
      return CarNumberField(row.*column.number, format.c_str());
    case FieldKind::Name:
      return FormatText(format.c_str(), (row.*column.text).c_str());
  }
  return {};
}

std::string LineOf(std::span<const LayoutColumn> columns, const ResultRow& row) {
  std::string line;
  for (const LayoutColumn& column : columns) line += ColumnText(column, row);
  return line;
}

void ReadColumns(std::span<const LayoutColumn> columns, ResultRow& row, std::string_view line) {
  ColumnReader read(line);
  for (const LayoutColumn& column : columns) {
    if (column.kind == FieldKind::Name) {
      row.*column.text = read.Name(column);
    } else {
      row.*column.number = read.Number(column);
    }
  }
}

}  // namespace

std::string SeasonTableLine(const ResultRow& row) { return LineOf(SeasonTableColumns, row); }

void ReadSeasonTableLine(ResultRow& row, std::string_view line) {
  ReadColumns(SeasonTableColumns, row, line);
}

}  // namespace stintor
