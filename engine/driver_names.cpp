#include "driver_names.h"

namespace stintor {

int LineOwner(std::span<const ResultRow> rows, std::string_view line, std::string_view field,
              const NameFields& fields, NameInText nameIn) {
  const auto count = static_cast<int>(rows.size());
  if (!field.empty()) {
    for (int i = 0; i < count; ++i) {
      if (rows[i].driverName == field) return i;
    }
  }
  for (int i = 0; i < count; ++i) {
    const std::string& name = rows[i].driverName;
    const bool listedExactly = !name.empty() && fields.contains(name);
    if (!listedExactly && nameIn(line, name)) return i;
  }
  return -1;
}

}  // namespace stintor
