// A figure with its sign in front when it gives points, as stintor.cor
// writes a correction's points: "+5", "-15", "0". The page, the export and
// the table's audit say every such figure this way.
#pragma once

#include <cstdint>
#include <string>

namespace stintor {

inline std::string SignedNumber(std::int64_t value) {
  return (value > 0 ? "+" : "") + std::to_string(value);
}

}  // namespace stintor
