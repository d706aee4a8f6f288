// The player's lap and the real qualifying list make the starting grid.
#pragma once

#include <string_view>

#include "records.h"

namespace stintor {

void ReadUserQualifying(Engine& engine);
// 0 when every line of the real list belonged to an entry and the grid can
// be built; 1 otherwise (each problem has been shown).
int ReadRealQualifying(Engine& engine);
void BuildStartingGrid(Engine& engine);
void SortQualifyingOrder(Engine& engine, int first, int count);
// Seconds of a lap text: "49.421" or "1:02.345".
double TimeNotation(std::string_view text);

}  // namespace stintor
