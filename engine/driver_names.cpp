#include "engine/driver_names.h"

namespace stintor {

int LineOwner(std::span<const ResultRow> rows, std::string_view line, std::string_view field,
              const NameFields& fields, TakesAsText takesAsText) {
  const auto count = static_cast<int>(rows.size());
  if (!field.empty()) {
    for (int i = 0; i < count; ++i) {
      if (rows[i].driverName == field) return i;
    }
  }
  for (int i = 0; i < count; ++i) {
    const std::string& name = rows[i].driverName;
    const bool listedExactly = !name.empty() && fields.contains(name);
    if (!listedExactly && takesAsText(line, field, name)) return i;
  }
  return -1;
}

}  // namespace stintor
