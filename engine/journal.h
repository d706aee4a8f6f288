// The journal of the sim's originals. Whatever a launch patches in the
// sim's files (race.cfg's record, the cars' performance values, the saved
// game's slots) is first kept here on disk, and the merge of a race into the
// season table leaves a mark here until the race number has moved on. So a
// run that ends at any moment leaves what the next start needs to put the
// sim's files back and to count the race exactly once. This is the journal's
// format, its reads and its writes; what a start does with what it finds is
// the start's (start.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/records.h"

namespace stintor {

// The largest season table a merge's mark names.
inline constexpr std::size_t MergedTableLimit = 1 << 24;
// The names a message lists of a journal it cannot trust.
inline constexpr std::size_t UntrustedNamesShown = 10;

// What lies where the journal is kept. Foreign: whole, but not signed with
// this player's key (written elsewhere, or by another player).
enum class JournalState { None, Read, Damaged, Foreign };
struct JournalOnDisk {
  JournalState state = JournalState::None;
  Journal journal;    // read and foreign: what it holds
  std::string named;  // what a damaged or foreign journal seems to name
};
// The journal is read as outside input: only a whole journal signed with
// the player's own key is Read; one that was cut or changed is Damaged.
JournalOnDisk ReadJournal(const Engine& engine);
// The journal on disk follows the one in memory; an empty one is removed.
// False when it cannot be written (shown).
bool SaveJournal(Engine& engine);
// True when the entry's place holds its original.
bool HoldsOriginal(const JournalEntry& entry);
// Writes the entry's original back in place (synced); true when the place
// holds its original again (or never lost it: a file that could not be
// patched). A file that shrank since it was patched is never lengthened.
bool PutBackOriginal(const JournalEntry& entry);

// True while the journal holds what a program's start puts back or
// finishes (a damaged one too); false for none, or one that only keeps a
// race's set in the cars on purpose.
bool JournalWaits(const JournalOnDisk& found);
bool JournalWaits(const Engine& engine);
// Shown while a damaged journal is set aside: a launch would start a new
// journal over the sim's files that one may still name.
StepOutcome LaunchAllowed(Engine& engine);

using EntryFilter = std::function<bool(const JournalEntry&)>;

// The original bytes the journal holds for a place of a file, if any.
std::optional<std::vector<std::uint8_t>> RecordedOriginal(const Engine& engine,
                                                          std::string_view file,
                                                          std::int64_t offset);
// Records the originals before they are patched (a place already recorded
// keeps its first original) and syncs the journal. Shown when a file is
// refused or the journal cannot be written: then nothing may be patched.
StepOutcome KeepOriginals(Engine& engine, const std::vector<JournalEntry>& originals);
// Writes back the originals of the entries that match and forgets those put
// back. False when one could not be put back (it stays in the journal).
bool PutBackOriginals(Engine& engine, const EntryFilter& matches);
// Forgets the entries that match: their patch is meant to stay.
void ForgetOriginals(Engine& engine, const EntryFilter& matches);
// Marks the entries that match as left in on purpose: a later start keeps
// them patched, and the next launch that patches them again starts from the
// recorded originals.
void KeepPatched(Engine& engine, const EntryFilter& matches);

// The merged season table of the current race (its bytes on disk) is whole
// as the temporary table and is about to replace the table; from here on a
// start finishes the move, the standings report and the page. Shown when
// the mark cannot be written.
StepOutcome MarkRaceMerged(Engine& engine, std::span<const std::uint8_t> table);
// True while the journal marks the current race as merged: it is in the
// table and is never merged again.
bool RaceMarkedMerged(const Engine& engine);
// The race number has moved past the merged race and its standings report
// and page are written.
void ClearRaceMerged(Engine& engine);

// A journal's text with the check line and the signature a journal ends
// with (the player's key made at need; unsigned when it cannot be), for
// tools that make journals by hand.
std::string SealedJournalText(std::string_view body);

}  // namespace stintor
