// The season's replay kept in the utility folder (season.rpl) from one
// standings step to the next, so that a step merges only its own race
// instead of the whole season. Like every file of a season it is input from
// outside: it is taken only when it is whole (its checksum), was made by
// the same points rule, scoring and merge (its first line) and fits the
// season as it is now (each race's digest covers its scored rows and every
// race before it); else the season is replayed from race 1.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"

namespace stintor {

struct KeptStanding {
  std::int32_t points = 0;
  std::string driverName;
};

struct KeptRace {
  std::uint64_t digest = 0;
  // The replayed table after the race, in points order: what the page's
  // charts draw from it.
  std::vector<KeptStanding> standings;
};

struct KeptReplay {
  std::vector<KeptRace> races;  // races 1 to n
  // The replayed table after race n, which race n + 1 merges into; none
  // before a race result was found.
  bool hasTable = false;
  std::string tableText;
};

// The version of the scoring and of the season merge whose standings and
// table a kept replay holds: raise it with any change to them that makes
// other standings or another table from the same scored rows (the page's
// tests pin a season's kept replay with it).
inline constexpr std::uint32_t KeptReplayVersion = 1;

// The digest before race 1.
inline constexpr std::uint64_t SeasonStartDigest = 0xcbf29ce484222325ULL;
// The digest after a race: the one before it, the race's number, whether
// its stored result was found and its scored rows.
std::uint64_t RaceDigest(std::uint64_t before, int raceNumber, bool resultFound,
                         std::span<const RaceRow> rows);

// The kept replay of the utility folder; nothing when there is none or it
// is damaged, too large or from other code.
std::optional<KeptReplay> ReadKeptReplay(const Engine& engine);
// The file's bytes for a kept replay.
std::string KeptReplayText(const KeptReplay& kept);
// The races and the table of a kept replay's text made whole: this build's
// heading before them and the check line after them, as KeptReplayText
// writes them.
std::string SealedKeptReplay(std::string_view body);
// Written whole or not at all; false when it could not be.
bool WriteKeptReplay(const Engine& engine, const KeptReplay& kept);

}  // namespace stintor
