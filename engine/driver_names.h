// Drivers are found in the season's lists by their names. A name that
// equals a line's name field takes that line; a name is looked for as text
// in a line only when no line of the list carries it exactly, so that
// "Al Unser" never takes the line of "Al Unser Jr" when both are listed.
// What counts as a name found as text is the list's own rule.
#pragma once

#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace stintor {

// The name fields of a list's lines.
using NameFields = std::set<std::string, std::less<>>;
// Whether a driver's name takes, as text, a list line whose name field is
// not his name.
using TakesAsText = bool (*)(std::string_view line, std::string_view field, std::string_view name);

// The rows are the field's, a race's or the season's: any rows with a
// driverName, in their order.

// The index in rows of the first driver named exactly name; -1 for nobody
// (an empty name names nobody).
template <typename Rows>
int DriverNamed(const Rows& rows, std::string_view name) {
  if (name.empty()) return -1;
  const auto count = static_cast<int>(std::size(rows));
  for (int i = 0; i < count; ++i) {
    if (rows[static_cast<std::size_t>(i)].driverName == name) return i;
  }
  return -1;
}

// The index in rows of the driver who takes a list line whose name field is
// `field`: the first whose name equals the field, else the first, in row
// order, whose name is none of the list's fields and takes the line as
// text; -1 for nobody. An empty name equals no field.
template <typename Rows>
int LineOwner(const Rows& rows, std::string_view line, std::string_view field,
              const NameFields& fields, TakesAsText takesAsText) {
  if (const int exact = DriverNamed(rows, field); exact >= 0) return exact;
  const auto count = static_cast<int>(std::size(rows));
  for (int i = 0; i < count; ++i) {
    const std::string& name = rows[static_cast<std::size_t>(i)].driverName;
    const bool listedExactly = !name.empty() && fields.contains(name);
    if (!listedExactly && takesAsText(line, field, name)) return i;
  }
  return -1;
}

}  // namespace stintor
