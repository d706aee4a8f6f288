// The settings file, the workspace paths and the path operations.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"

namespace stintor {

// Added to the race number in byte 0 of the settings file.
inline constexpr std::uint8_t RaceNumberOffset = 0x5A;

// Finds the utility directory, creates or reads the settings file and sets
// the sim paths. On success the settings file stays open for LoadCurrentRace.
StartupStatus OpenWorkspace(Engine& engine);
// Moves the settings file on to the next race (byte 0 only, synced).
bool AdvanceRaceNumber(Engine& engine);
// Moves the settings file on past the given race unless it holds another:
// finishes an advance that a run ended before.
bool MoveRaceNumberPast(const Engine& engine, std::uint8_t raceNumber);
// Writes the race number of a settings file (byte 0 only, synced), as a new
// season sets it back to race 1; the sim's start file stays.
bool WriteRaceNumber(std::string_view settingsPath, std::uint8_t raceNumber);

// What a settings file holds; nothing for a file of 2 bytes or fewer, which
// counts as damaged.
struct StoredSettings {
  std::uint8_t raceNumber = 0;
  std::string simStartFile;  // as stored
};
std::optional<StoredSettings> DecodeSettings(std::span<const std::uint8_t> bytes);
// Lower-cases simStartFile, splits it into simDir and simStartName and names
// the sim's entry list.
void SplitStartFile(Workspace& workspace);
// The sim directory (lower-cased, ending with a backslash) of a start file
// as stored, in the utility directory utilityDir.
std::string SimDirOf(std::string_view utilityDir, std::string_view startFile);
// The sim folders of this workspace, each ending with a backslash: the
// start path of each window build's settings file here, each folder once.
std::vector<std::string> SimDirs(const Engine& engine);

std::string JoinPath(std::string_view first, std::string_view second);
void SaveWorkingDir(Workspace& workspace);
// Lower-cases the path in place and makes it the working directory.
bool ChangeToDir(std::string& path);
// utilityDir + "\races\NN\NN" + suffix, lower-cased.
std::string RaceFilePath(const Workspace& workspace, int raceNumber, std::string_view suffix);
// The position just after the last backslash (0 when there is none).
std::size_t AfterLastBackslash(std::string_view path);

}  // namespace stintor
