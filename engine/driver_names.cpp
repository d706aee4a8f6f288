/*
 * Searches result rows for a driver, by exact name first and by the list's own text rule second,
 * so an exact match in a later row beats a text match in an earlier one.
 */
#include "engine/driver_names.h"

namespace stintor {

int DriverNamed(std::span<const ResultRow> rows, std::string_view name) {
  if (name.empty()) return -1;
  const auto count = static_cast<int>(rows.size());
  for (int i = 0; i < count; ++i) {
    if (rows[i].driverName == name) return i;
  }
  return -1;
}

int LineOwner(std::span<const ResultRow> rows, std::string_view line, std::string_view field,
              const NameFields& fields, TakesAsText takesAsText) {
  if (const int exact = DriverNamed(rows, field); exact >= 0) return exact;
  const auto count = static_cast<int>(rows.size());
  for (int i = 0; i < count; ++i) {
    const std::string& name = rows[i].driverName;
    // An empty name is still handed to takesAsText.
    const bool listedExactly = !name.empty() && fields.contains(name);
    if (!listedExactly && takesAsText(line, field, name)) return i;
  }
  return -1;
}

}  // namespace stintor
