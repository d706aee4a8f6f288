// The player's lap and the real qualifying list make the starting grid.
#pragma once

#include <string_view>

#include "records.h"

namespace stintor {

// Reads the player's figure from the saved qualifying result; a figure of 0
// is left when the player's line is missing (ReadRealQualifying tells).
void ReadUserQualifying(Engine& engine);
// 0 when every line of the real list belonged to an entry, every entry was
// named with a figure and the player's lap was found, so the grid can be
// built; 1 otherwise (each problem has been shown).
int ReadRealQualifying(Engine& engine);
// 0 when the grid was written to the saved game and the report written; 1
// when the saved game holds no lap for the player or a file could not be
// written (shown). Expects ReadRealQualifying to have returned 0.
int BuildStartingGrid(Engine& engine);
void SortQualifyingOrder(Engine& engine, int first, int count);
// Seconds of a lap text: "49.421" or "1:02.345".
double TimeNotation(std::string_view text);

}  // namespace stintor
