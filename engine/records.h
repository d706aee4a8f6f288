// The season engine's shared records. One Engine holds everything a run of
// a program knows, by what it means (the workspace, the weekend, the season
// table); every operation takes it, or the part it needs, by reference, so
// tests can run several engines in one process.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/engine_ui.h"
#include "platform/host/files.h"

namespace stintor {

// What a step that tells the user of its own failures did: Done, or Shown
// when a check failed and the user has been told why.
enum class StepOutcome { Done = 0, Shown = 1 };

// What a start-up step did: Ok; Failed (the message has been shown, the
// program ends with exit code 1); RaceFilesMissing (LoadCurrentRace only:
// files the race type needs are missing, each has been reported; the
// main-window builds end with exit code 1, the menu-screen build with its
// farewell).
enum class StartupStatus { Ok = 0, Failed = 1, RaceFilesMissing = 2 };

inline constexpr int MaxEntries = 40;
inline constexpr int MaxResultRows = 100;
inline constexpr std::size_t RaceConfigSize = 94;

// Paths derived at start-up and by the launches. DOS-style: backslash
// separators, an optional drive letter, lower-cased except utilityDir.
struct WorkspacePaths {
  std::string utilityDir;
  std::string simStartFile;
  std::string simStartName;
  std::string simDir;  // ends with a backslash
  std::string carSetList;
  std::string simEntryList;
  std::string trackDir;  // ends with a backslash
  std::string trackFile;
  std::string raceFolder;
  std::string realGridFile;
  std::string realQualFile;
  std::string raceEntryList;
  std::string raceConfigFile;
  std::string qualSaveFile;
  std::string simQualResult;
  std::string simRaceResult;
  std::string pointsTableFile;
};

struct CurrentRace {
  std::uint8_t raceNumber = 0;
  std::string raceNumberText;
  std::int32_t raceCount = 0;
  std::string eventName;
  std::string trackName;
  std::int32_t carCount = 0;
  std::int32_t aiStrength = 0;
  std::int32_t realStrength = 0;
  std::int32_t raceType = 0;
  std::int32_t temperature = 0;
  std::int32_t windSpeed = 0;
  std::uint8_t windDirection = 0;
};

// One entry of the entry list with what its car file holds. The text fields
// keep the room of the car file's fields (a terminator included).
struct EntryRow {
  std::array<std::int32_t, 8> performance{};
  std::int32_t carNumber = 0;
  std::string driverName;  // at most 39 characters
  std::int32_t driverNameLength = 0;
  std::string resultName;  // at most 31 characters
  std::int32_t resultNameLength = 0;
  std::string carFile;  // at most 15 characters
};

inline constexpr std::size_t EntryDriverNameRoom = 39;
inline constexpr std::size_t EntryResultNameRoom = 31;
inline constexpr std::size_t EntryCarFileRoom = 15;
inline constexpr std::size_t RowDriverNameRoom = 29;
inline constexpr std::size_t RowResultNameRoom = 17;
inline constexpr std::size_t PlayerNameRoom = 29;

// A driver's row of the field: the entry's names and car number with his
// qualifying figures and, once the grid is built, the slot of his grid time.
struct ResultRow {
  std::string driverName;  // at most 29 characters
  std::string resultName;  // at most 17 characters
  std::int32_t carNumber = 0;
  std::int32_t realQualPos = 0;
  float qualSpeed = 0.0F;
  std::uint32_t qualTime = 0;
  std::int32_t saveSlotOffset = 0;  // 0 while no slot is known
};

// A driver's figures as the season table sums them: one line of the table.
struct SeasonRow {
  std::string driverName;  // at most 29 characters
  std::int32_t carNumber = 0;
  std::int32_t points = 0;
  std::int32_t starts = 0;
  std::int32_t wins = 0;
  std::int32_t poles = 0;
  std::int32_t top5 = 0;
  std::int32_t top10 = 0;
  std::int32_t bestFinish = 0;
  std::int32_t worstFinish = 0;
  std::int32_t lapsCompleted = 0;
  std::int32_t lapsLed = 0;
};

// A driver's row of a scored race: his race as the season table adds it
// (one start, his finish as best and worst), his finishing and starting
// positions, and the lap-leader bonuses and the sum of the corrections
// (engine/corrections.h) that points holds.
struct RaceRow : SeasonRow {
  std::int32_t finishPos = 0;
  std::int32_t startPos = 0;  // the stored result's starting position column
  std::int32_t ledLapBonus = 0;
  std::int32_t mostLedBonus = 0;
  std::int32_t correction = 0;
  std::string status;  // a scored race's status column: "Running", or why the car went out
};

// The field of a race: row i is entry i of the entry table (row 0 the
// player's car), so entries.entryCount counts it too. Qualifying fills the
// figures and, once the grid is built, the grid times.
struct RaceField {
  std::array<ResultRow, MaxEntries> rows{};
};

// The scored rows of the stored race result, in points order.
struct RaceRows {
  std::array<RaceRow, MaxEntries> rows{};
  std::int32_t count = 0;
};

// The season table's drivers after a merge, in points order: the first
// MaxResultRows lines of the table (the file keeps all).
struct SeasonRows {
  std::array<SeasonRow, MaxResultRows> rows{};
  std::int32_t count = 0;
};

struct EntryTable {
  std::array<EntryRow, MaxEntries> rows{};
  std::array<EntryRow, MaxEntries> savedRows{};
  std::int32_t entryCount = 0;
  std::string missingCars;  // upper-cased names joined by ", "
  std::string playerName;
};

// One patched place of a sim file with the bytes it held before.
struct JournalEntry {
  std::string file;  // DOS path
  std::int64_t offset = 0;
  std::vector<std::uint8_t> original;
  bool kept = false;  // left patched on purpose; a start does not put it back
};

struct Journal {
  std::vector<JournalEntry> entries;
  int mergedRace = -1;  // the race whose merged table is (being) put in place
  // The merged table as written, and the program that merged it.
  std::int64_t mergedSize = 0;
  std::uint32_t mergedChecksum = 0;
  std::string mergedBy;
};

// What lives for the whole run of a program: the build's constants, its
// user, the paths, the folder lock with the journal, and the settings file.
struct Workspace {
  Workspace(const BuildConfig& buildConfig, EngineUi& engineUi)
      : config(buildConfig), ui(engineUi) {}

  const BuildConfig& config;
  EngineUi& ui;

  WorkspacePaths paths;
  // The directory that ChangeToDir goes back to (SaveWorkingDir).
  std::string returnDir;
  // Open from OpenWorkspace to the end of LoadCurrentRace.
  host::File settingsFile;

  // What the launches patched, as on disk in the utility directory.
  Journal journal;
  // Held from ClaimWorkspace to the end of the run.
  host::FolderLock workspaceLock;
};

// What one race weekend holds: the race, its entries and field, the
// qualifying order with the grid, the scored race and the race
// configuration record around the launches.
struct RaceWeekend {
  CurrentRace race;
  EntryTable entries;
  RaceField field;
  // The field sorted for the qualifying report.
  std::array<ResultRow, MaxEntries> qualOrder{};
  bool qualBySpeed = true;
  bool gridBuilt = false;  // qualOrder holds this run's grid
  RaceRows raceRows;

  std::array<std::uint8_t, RaceConfigSize> savedRaceConfig{};
  std::array<std::uint8_t, RaceConfigSize> workingRaceConfig{};
  bool raceConfigPatched = false;  // savedRaceConfig holds a record to put back
};

// A program's engine: its workspace, the weekend it runs and the season
// table. An operation that needs only the workspace or only the weekend
// takes that part; one Engine converts to either.
struct Engine : Workspace, RaceWeekend {
  Engine(const BuildConfig& buildConfig, EngineUi& engineUi) : Workspace(buildConfig, engineUi) {}

  SeasonRows seasonTable;
};

}  // namespace stintor
