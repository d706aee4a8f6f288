#include "engine/layouts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/host/columns.h"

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
  std::int32_t Number(const LayoutColumn<SeasonRow>& at) {
    const std::size_t column = at.column + shift_;
    const std::int32_t value = host::NumberAt(line_, column);
    const std::string written = std::to_string(value);
    if (written.size() > at.width && column < line_.size() &&
        line_.substr(column).starts_with(written)) {
      shift_ += written.size() - at.width;
    }
    return value;
  }
  std::string Name(const LayoutColumn<SeasonRow>& at) const {
    return host::NameAt(line_, at.column + shift_, at.width);
  }

 private:
  std::string_view line_;
  std::size_t shift_ = 0;
};

template <typename Row>
std::string ColumnText(const LayoutColumn<Row>& column, const Row& row, int position) {
  const std::string format(column.format);
  switch (column.kind) {
    case FieldKind::Number:
      return FormatText(format.c_str(), row.*column.number);
    case FieldKind::CarNumber:
      return CarNumberField(row.*column.number, format.c_str());
    case FieldKind::Name:
      return FormatText(format.c_str(), (row.*column.text).c_str());
    case FieldKind::Position:
      return FormatText(format.c_str(), position);
    case FieldKind::Figure:
      return FormatText(format.c_str(), Fixed3(row.*column.figure).c_str());
    case FieldKind::Speed: {
      const float speed = row.*column.figure;
      return FormatText(format.c_str(), ((speed >= 100.0F ? "" : " ") + Fixed3(speed)).c_str());
    }
  }
  return {};
}

template <typename Row>
std::string LineOf(std::span<const LayoutColumn<Row>> columns, const Row& row, int position) {
  std::string line;
  for (const LayoutColumn<Row>& column : columns) line += ColumnText(column, row, position);
  return line;
}

void ReadColumns(std::span<const LayoutColumn<SeasonRow>> columns, SeasonRow& row,
                 std::string_view line) {
  ColumnReader read(line);
  for (const LayoutColumn<SeasonRow>& column : columns) {
    if (column.kind == FieldKind::Name) {
      row.*column.text = read.Name(column);
    } else {
      row.*column.number = read.Number(column);
    }
  }
}

// The start of the last blank-separated word of a text, or nothing.
std::optional<std::size_t> LastWordStart(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return std::nullopt;
  const std::size_t blank = text.find_last_of(' ', end);
  return blank == std::string_view::npos ? 0 : blank + 1;
}

}  // namespace

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // Nearly every line fits the small buffer (vsnprintf fills it); a longer
  // text is made twice.
  std::array<char, 256> small;
  const int length = std::vsnprintf(small.data(), small.size(), format, args);
  va_end(args);
  std::string text;
  if (length > 0 && static_cast<std::size_t>(length) < small.size()) {
    text.assign(small.data(), static_cast<std::size_t>(length));
  } else if (length > 0) {
    text.resize(static_cast<std::size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}

std::string CarNumberField(std::int32_t carNumber, const char* plainFormat) {
  if (carNumber < 100) return FormatText(plainFormat, carNumber);
  const std::int32_t number = carNumber - 100;
  if (number >= 10) return FormatText(plainFormat, number);
  // The leading zero takes the place of the field's width; the blanks after
  // the number stay those of the plain field.
  const std::string_view plain(plainFormat);
  const std::string zeroFormat = "0%d" + std::string(plain.substr(plain.find('d') + 1));
  return FormatText(zeroFormat.c_str(), number);
}

std::string Fixed3(float value) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(),
                                    static_cast<double>(value), std::chars_format::fixed, 3);
  return std::string(text.data(), result.ptr);
}

std::string SeasonTableLine(const SeasonRow& row) {
  return LineOf<SeasonRow>(SeasonTableColumns, row, 0);
}

void ReadSeasonTableLine(SeasonRow& row, std::string_view line) {
  ReadColumns(SeasonTableColumns, row, line);
}

// Joined as texts, not printed through a format: the names go in whole.
std::string StoredRaceHeadingText(const StoredRaceHeading& heading, const CurrentRace& race) {
  std::string text(heading.firstLine);
  text += heading.beforeNumber;
  text += race.raceNumberText.substr(0, RaceNumberLength);
  text += RaceHeadingBeforeEvent;
  text += race.eventName;
  text += RaceHeadingBeforeTrack;
  text += race.trackName;
  text += RaceHeadingEnd;
  return text;
}

std::string QualifyingReportLine(const QualifyingReportLayout& layout,
                                 const QualifyingReportRow& row, int position) {
  return LineOf(layout.columns, row, position);
}

// The figures are the last words, read from the right; the name is the
// rest from its column on, without its trailing blanks. The position is the
// line's place and is not read.
std::optional<QualifyingReportRow> ReadQualifyingReportLine(const QualifyingReportLayout& layout,
                                                            std::string_view line) {
  const auto nameColumn = std::find_if(layout.columns.begin(), layout.columns.end(),
                                       [](const auto& c) { return c.kind == FieldKind::Name; });
  if (nameColumn == layout.columns.end()) return std::nullopt;
  QualifyingReportRow row;
  std::string_view rest = line;
  for (auto column = layout.columns.rbegin(); column != layout.columns.rend(); ++column) {
    if (column->kind == FieldKind::Name) {
      if (rest.size() <= column->column) return std::nullopt;
      const std::string_view name = rest.substr(column->column);
      const std::size_t nameEnd = name.find_last_not_of(' ');
      if (nameEnd == std::string_view::npos) return std::nullopt;
      row.*column->text = std::string(name.substr(0, nameEnd + 1));
      return row;
    }
    const auto word = LastWordStart(rest);
    if (!word || *word <= nameColumn->column ||
        !std::isdigit(static_cast<unsigned char>(rest[*word]))) {
      return std::nullopt;
    }
    row.*column->figure = static_cast<float>(host::DecimalAt(rest, *word));
    rest = rest.substr(0, *word);
  }
  return std::nullopt;
}

}  // namespace stintor
