// The entry table: the race's field from the sim's entry list and car files,
// and the race's performance set in and out of the car files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/records.h"

namespace stintor {

// Car file offsets.
inline constexpr int CarNumberOffset = 28;
inline constexpr int PerformanceOffset = 31;
// The performance values from PerformanceOffset on, four bytes each.
inline constexpr std::size_t PerformanceCount = 8;
inline constexpr int DriverNameLengthOffset = 63;
inline constexpr int DriverNameOffset = 67;

// The path of a car file: the entry list's directory and the name.
std::string CarFilePath(const Engine& engine, std::string_view carFile);
// The driver name of a car file, cut to room characters; nothing when the
// file cannot be opened or does not hold the whole name.
std::optional<std::string> ReadDriverName(std::string_view carPath, std::size_t room);
// The player's name from the sim's cars\t_player.car; empty when that car is
// missing or too short.
std::string ReadPlayerName(const Engine& engine);

// Whether the entry list's car files are all there; nothing is shown, the
// missing ones are in missingCars.
enum class CarFiles { Present = 0, Missing = 1 };
CarFiles FindMissingCars(Engine& engine);
// Missing: nothing is read.
CarFiles ReadEntryTable(Engine& engine);

// What ApplyPerformanceSet did. The cars' own values are in the journal
// before the set goes in.
enum class PerformanceOutcome {
  Applied = 0,
  CarsMissing = 1,  // nothing shown (see missingCars); nothing is changed
  NotKept = 2,      // the cars' own values could not be kept in the journal
                    // (shown); nothing is changed
};
PerformanceOutcome ApplyPerformanceSet(Engine& engine);
// Puts the cars' own values back, with those the journal holds for cars of
// an earlier field.
void RestorePerformance(Engine& engine);
// A journal entry of a car's performance values.
bool IsPerformanceEntry(const JournalEntry& entry);

}  // namespace stintor
