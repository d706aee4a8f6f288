/*
 * Reads numbers and names out of a text line by column; a column at or past the line's end gives 0
 * or an empty string. The number readers skip blanks of any length, so a blank field yields the
 * number of the field after it. Nothing is kept between calls.
 */
#include "platform/host/columns.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace stintor::host {
namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t NumberAt(std::string_view line, std::size_t column) {
  if (column >= line.size()) return 0;
  std::size_t i = column;
  while (i < line.size() && IsBlank(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  std::int64_t value = 0;
  // One past the int32 maximum, so that -2147483648 can still be reached; a positive value is cut
  // to 2147483647 below. Clamping after each digit keeps the next multiplication within 64 bits,
  // however long the number is.
  constexpr std::int64_t Cap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < line.size() && IsDigit(line[i]); ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > Cap) value = Cap;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    value = std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

double DecimalAt(std::string_view line, std::size_t column) {
  if (column >= line.size()) return 0.0;
  std::size_t i = column;
  while (i < line.size() && IsBlank(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  // Only plain decimal notation: no "inf", "nan" or hexadecimal forms.
  if (i >= line.size() || !(IsDigit(line[i]) || line[i] == '.')) return 0.0;
  double value = 0.0;
  const auto [end, ec] =
      std::from_chars(line.data() + i, line.data() + line.size(), value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    value = std::numeric_limits<double>::max();
  } else if (ec != std::errc{}) {
    return 0.0;
  }
  (void)end;
  return negative ? -value : value;
}

std::string_view BeforeDoubleBlank(std::string_view text) {
  const std::size_t cut = text.find("  ");
  return cut == std::string_view::npos ? text : text.substr(0, cut);
}

// The length limit applies first, then the newline, then the double blank: "Red Car  12" from
// column 0 with 20 characters gives "Red Car". A single blank at the end stays.
std::string NameAt(std::string_view line, std::size_t column, std::size_t maxLength) {
  if (column >= line.size()) return {};
  std::string_view field = line.substr(column, maxLength);
  const std::size_t end = field.find('\n');
  if (end != std::string_view::npos) field = field.substr(0, end);
  return std::string(BeforeDoubleBlank(field));
}

}  // namespace stintor::host
