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

#include "engine/records.h"

namespace stintor {

enum class ClaimMode {
  PutBack,       // a program's start: puts back and finishes what a run left
  LookOnly,      // writes nothing; says when a journal or a new season waits for a start
  LeaveJournal,  // finishes a new season a run left; the journal waits for a program
};

// Takes the utility directory (the working directory) for this run and puts
// back what an interrupted run left in the journal, telling the user. Runs
// before anything else touches the workspace. The journal is read as outside
// input: only a whole journal signed with the player's own key counts, and
// only the bytes a launch of this workspace can patch are put back (the
// others, and files that cannot be patched in place, are named with why and
// left alone). A damaged journal puts back nothing and is set aside under
// its own name, which stops the launches until the player has looked at the
// sim's files and removed it. A whole one without the player's signature
// came from elsewhere: it puts back nothing and is set aside under a name of
// its own, naming the files and the sim folder it points at. An interrupted merge is finished with
// its standings report and season page, and the temporary files of the programs' own writes go.
// Before all that, a new season that a run left is finished (new_season.h).
// StartupFailed (shown) when another program holds the directory, the sim
// that an ended run started still runs (it holds the lock's mark), a
// damaged journal cannot be set aside, or a new season can be neither
// finished nor undone.
int ClaimWorkspace(Engine& engine, ClaimMode mode = ClaimMode::PutBack);
// True while the journal holds what a program's start puts back or
// finishes (a damaged one too); false for none, or one that only keeps a
// race's set in the cars on purpose.
bool JournalWaits(const Engine& engine);
// The sim folders of this workspace, each ending with a backslash: the
// start path of each program's settings file here, each folder once.
std::vector<std::string> SimDirs(const Engine& engine);
// False (shown) while a damaged journal is set aside: a launch would start a
// new journal over the sim's files that one may still name.
bool LaunchAllowed(Engine& engine);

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

// The merged season table of the current race (its bytes on disk) is whole
// as the temporary table and is about to replace the table; from here on a
// start finishes the move, the standings report and the page. False when
// the mark cannot be written (shown).
bool MarkRaceMerged(Engine& engine, std::span<const std::uint8_t> table);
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
