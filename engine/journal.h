// The journal of the sim's originals. Whatever a launch patches in the
// sim's files (race.cfg's record, the cars' performance values, the saved
// game's slots) is first kept here on disk, and the merge of a race into the
// season table leaves a mark here until the race number has moved on. So a
// run that ends at any moment leaves what the next start needs to put the
// sim's files back and to count the race exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records.h"

namespace stintor {

// Takes the utility directory (the working directory) for this run and puts
// back what an interrupted run left in the journal, telling the user. Runs
// before anything else touches the workspace. StartupFailed (shown) when
// another program holds the directory.
int ClaimWorkspace(Engine& engine);

using EntryFilter = std::function<bool(const JournalEntry&)>;

// The original bytes the journal holds for a place of a file, if any.
std::optional<std::vector<std::uint8_t>> RecordedOriginal(const Engine& engine,
                                                          std::string_view file,
                                                          std::int64_t offset);
// Records the originals before they are patched (a place already recorded
// keeps its first original) and syncs the journal. False when it cannot be
// written (shown): then nothing may be patched.
bool KeepOriginals(Engine& engine, const std::vector<JournalEntry>& originals);
// Writes back the originals of the entries that match and forgets those put
// back. False when one could not be put back (it stays in the journal).
bool PutBackOriginals(Engine& engine, const EntryFilter& matches);
// Forgets the entries that match: their patch is meant to stay.
void ForgetOriginals(Engine& engine, const EntryFilter& matches);
// Marks the entries that match as left in on purpose: a later start keeps
// them patched, and the next launch that patches them again starts from the
// recorded originals.
void KeepPatched(Engine& engine, const EntryFilter& matches);

// The merged season table of the current race is whole on disk as the
// temporary table and is about to replace the table; from here on a start
// finishes the move. False when the mark cannot be written (shown).
bool MarkRaceMerged(Engine& engine);
// The race number has moved past the merged race.
void ClearRaceMerged(Engine& engine);

}  // namespace stintor
