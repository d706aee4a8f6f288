// The calendar and the current race.
#pragma once

#include <cstdint>
#include <string_view>

#include "records.h"

namespace stintor {

// One more start-up result: files the race type needs are missing; each has
// been reported. The main-window builds end with exit code 1, the
// menu-screen build with its farewell.
inline constexpr int StartupRaceFilesMissing = 2;

// Reads the current race's calendar line, checks it against the sim and the
// race folder, fills CurrentRace and closes the settings file. Returns
// StartupOk, StartupFailed or StartupRaceFilesMissing.
int LoadCurrentRace(Engine& engine);

// The compass code of a wind text: the longest table entry it begins with.
std::uint8_t WindDirectionCode(std::string_view text);

}  // namespace stintor
