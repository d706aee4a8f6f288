// Fixed-column fields of the calendar, the season update's lists, the sim's
// result files and the points table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace stintor::host {

// The number at a column: blanks skipped, an optional sign, decimal digits
// as far as they go. No number, or a column past the line, gives 0. Values
// past the int32 range saturate.
std::int32_t NumberAt(std::string_view line, std::size_t column);
// The decimal number with a fraction at a column, as strtod reads it (no
// number gives 0).
double DecimalAt(std::string_view line, std::size_t column);
// Up to maxLength characters from a column, ending before the first double
// blank and at the line's end.
std::string NameAt(std::string_view line, std::size_t column, std::size_t maxLength);
// Cuts a text before its first double blank.
std::string_view BeforeDoubleBlank(std::string_view text);

}  // namespace stintor::host
