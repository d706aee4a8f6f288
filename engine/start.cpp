#include "engine/start.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/new_season.h"
#include "engine/season_files.h"
#include "engine/session.h"
#include "engine/settings.h"
#include "platform/host/crc32.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"

namespace stintor {
namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

void AddOnce(std::vector<std::string>& names, std::string name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

bool InFolder(std::string_view dir, std::string_view file) {
  return file.size() > dir.size() && file.substr(0, dir.size()) == dir;
}

// The saved game's slots as a launch keeps them: two bytes every four from
// the build's first slot on, one slot for each entry.
bool SlotsPlace(const BuildConfig& build, const JournalEntry& entry) {
  const std::size_t size = entry.original.size();
  return entry.offset == build.saveSlotBase && size % 4 == 2 && size <= 4 * (MaxEntries - 1) + 2;
}

// What a launch of this workspace can patch in the sim folder simDir:
// race.cfg's record, a car file's performance values in cars, a saved
// game's slots in a track folder; names as the launches build them, never
// through "..", and no folder on the way a link.
bool LaunchMayPatchIn(std::string_view simDir, const JournalEntry& entry) {
  const std::string_view file = entry.file;
  if (!InFolder(simDir, file)) return false;
  const std::string_view rest = file.substr(simDir.size());
  const std::size_t size = entry.original.size();
  bool known = rest == "race.cfg" && entry.offset == 0 && size == RaceConfigSize;
  if (rest.starts_with("cars\\")) {
    known = host::IsPlainFileName(rest.substr(5)) && entry.offset == PerformanceOffset &&
            size == 4 * PerformanceCount;
  }
  if (rest.starts_with("tracks\\")) {
    const std::string_view inTracks = rest.substr(7);
    const std::size_t slash = inTracks.find('\\');
    const std::string_view save =
        slash == std::string_view::npos ? std::string_view() : inTracks.substr(slash + 1);
    known = slash != std::string_view::npos && host::IsPlainFileName(inTracks.substr(0, slash)) &&
            std::any_of(std::begin(WindowBuilds), std::end(WindowBuilds),
                        [&](const BuildConfig* build) {
                          return save == build->qualSaveFileName && SlotsPlace(*build, entry);
                        });
  }
  return known && host::NoFolderLinkBelow(simDir, file);
}

bool LaunchMayPatch(const std::vector<std::string>& simDirs, const JournalEntry& entry) {
  return std::any_of(simDirs.begin(), simDirs.end(),
                     [&](const std::string& dir) { return LaunchMayPatchIn(dir, entry); });
}

// A folder as a message shows it, without the closing backslash.
std::string Shown(std::string_view dir) {
  if (dir.size() > 1 && dir.back() == '\\') dir.remove_suffix(1);
  std::string shown(dir);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return shown;
}

// The sim folder of simDirs that holds the file, or else the file's folder.
std::string FolderOf(const std::vector<std::string>& simDirs, std::string_view file) {
  for (const std::string& dir : simDirs) {
    if (InFolder(dir, file)) return Shown(dir);
  }
  return Shown(file.substr(0, AfterLastBackslash(file)));
}

// Places a launch of this workspace cannot have patched are left alone and
// forgotten; the rest stays for the put-back.
std::vector<std::string> RefuseForeignEntries(Engine& engine) {
  const std::vector<std::string> simDirs = SimDirs(engine);
  std::vector<std::string> refused;
  std::vector<JournalEntry>& entries = engine.journal.entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const JournalEntry& e) {
                                 if (LaunchMayPatch(simDirs, e)) return false;
                                 AddOnce(refused, e.file);
                                 return true;
                               }),
                entries.end());
  return refused;
}

struct PutBackSaid {
  // The names of the files put back in each sim folder (as shown).
  std::vector<std::pair<std::string, std::vector<std::string>>> restored;
  // The paths of the files that could not be, by why.
  std::vector<std::string> linkedOut, hardLinked, notWritten;
};

// Puts back what an interrupted run left patched: the journal says what
// each place held. A file that is gone has nothing to put back; one that
// cannot be patched in place is named with why.
PutBackSaid PutBackInterrupted(Engine& engine) {
  const std::vector<std::string> simDirs = SimDirs(engine);
  PutBackSaid said;
  std::vector<JournalEntry>& entries = engine.journal.entries;
  for (const JournalEntry& e : entries) {
    if (e.kept || HoldsOriginal(e)) continue;
    if (PutBackOriginal(e)) {
      const std::string folder = FolderOf(simDirs, e.file);
      auto at = std::find_if(said.restored.begin(), said.restored.end(),
                             [&](const auto& put) { return put.first == folder; });
      if (at == said.restored.end()) at = said.restored.insert(at, {folder, {}});
      AddOnce(at->second, e.file.substr(AfterLastBackslash(e.file)));
      continue;
    }
    switch (host::WhyNotPatchable(e.file)) {
      case host::PatchRefusal::NotThere:
        break;
      case host::PatchRefusal::LinkOutOfFolder:
        AddOnce(said.linkedOut, e.file);
        break;
      case host::PatchRefusal::HardLinked:
        AddOnce(said.hardLinked, e.file);
        break;
      case host::PatchRefusal::ReadOnly:
      case host::PatchRefusal::None:
        AddOnce(said.notWritten, e.file);
        break;
    }
  }
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [](const JournalEntry& e) { return !e.kept; }),
      entries.end());
  return said;
}

// True when the file holds exactly the table the merge wrote.
bool HoldsMergedTable(const Journal& journal, const std::string& path) {
  const host::BoundedRead read = host::ReadBoundedFile(path, MergedTableLimit);
  return read.problem == host::ReadProblem::None &&
         static_cast<std::int64_t>(read.bytes.size()) == journal.mergedSize &&
         host::Crc32(read.bytes) == journal.mergedChecksum;
}

std::optional<StoredSettings> OwnSettings(const Engine& engine) {
  const host::BoundedRead read =
      host::ReadBoundedFile(SeasonFilePath(engine, SeasonFile::Settings), 3 + 255);
  if (read.problem != host::ReadProblem::None) return std::nullopt;
  return DecodeSettings(read.bytes);
}

enum class Finished { Nothing, Counted, StandingsWritten };

// A merge leaves its mark with the table it wrote, whole on disk as the
// temporary table. Only that table is taken in, and only while the race
// number stands at the race or just past it; then the race number moves on
// and the standings report and the page of the race are written. A mark that
// fits neither is not this workspace's and goes. Another program's mark is
// its own to finish: its reports have its own layout.
Finished FinishMergedRace(Engine& engine) {
  Journal& journal = engine.journal;
  const int race = journal.mergedRace;
  if (race < 0 || journal.mergedBy != engine.config.programName) return Finished::Nothing;
  const std::optional<StoredSettings> settings = OwnSettings(engine);
  if (!settings) return Finished::Nothing;
  engine.paths.simStartFile = settings->simStartFile;
  SplitStartFile(engine);
  const std::string table = SeasonFilePath(engine, SeasonFile::PointsTable);
  const bool notMoved = settings->raceNumber == race;
  const bool moved = settings->raceNumber == static_cast<std::uint8_t>(race + 1);
  if (notMoved) {
    const std::string temp = SeasonFilePath(engine, SeasonFile::TempTable);
    if (HoldsMergedTable(journal, temp)) host::Rename(temp, table);
    if (!HoldsMergedTable(journal, table)) {
      journal.mergedRace = -1;
      return Finished::Nothing;
    }
    if (!MoveRaceNumberPast(engine, static_cast<std::uint8_t>(race))) return Finished::Nothing;
  } else if (!moved) {
    journal.mergedRace = -1;
    return Finished::Nothing;
  }
  if (WriteStandingsOf(engine, race) == RewriteOutcome::Written) journal.mergedRace = -1;
  return notMoved ? Finished::Counted : Finished::StandingsWritten;
}

// A temporary file of one of the programs' own whole writes in the utility
// folder: a report, the stored race result, missing.txt, the page, the
// journal, the table's backup, the kept replay or the new season's mark
// with ".tmp" after its name, and the temporary table.
bool IsOwnTemporary(const Engine& engine, std::string_view name) {
  if (NameIsSeasonFile(engine, name, SeasonFile::TempTable)) return true;
  const std::string lower = host::ToLower(name);
  if (!lower.ends_with(".tmp")) return false;
  const std::string_view target = std::string_view(lower).substr(0, lower.size() - 4);
  const SeasonFile written[] = {
      SeasonFile::QualifyingReport, SeasonFile::StoredRaceResult, SeasonFile::StandingsReport,
      SeasonFile::MissingCars,      SeasonFile::Journal,          SeasonFile::SeasonPage,
      SeasonFile::TableBackup,      SeasonFile::KeptReplay,       SeasonFile::NewSeasonMark};
  return std::any_of(std::begin(written), std::end(written),
                     [&](SeasonFile file) { return NameIsSeasonFile(engine, target, file); });
}

void RemoveOwnTemporaries(const Engine& engine) {
  for (const std::string& name : host::NamesIn(engine.paths.utilityDir)) {
    if (IsOwnTemporary(engine, name)) host::Remove(engine.paths.utilityDir + "\\" + name);
  }
}

// The folders a journal's entries lie in (the sim folder of the workspace
// that holds one), for the player to look at.
std::string PointedFolders(const Engine& engine, const Journal& journal) {
  const std::vector<std::string> simDirs = SimDirs(engine);
  std::vector<std::string> folders;
  for (const JournalEntry& e : journal.entries) {
    if (folders.size() == UntrustedNamesShown) break;
    std::string folder = FolderOf(simDirs, e.file);
    if (folder.size() <= 255) AddOnce(folders, std::move(folder));
  }
  return Joined(folders);
}

// A damaged journal, or one from elsewhere, is kept beside the season for
// the player to look at, and nothing is put back from it. False when it
// could not be moved aside.
bool SetJournalAside(Engine& engine, const JournalOnDisk& found) {
  const bool foreign = found.state == JournalState::Foreign;
  const SeasonFile asideAs = foreign ? SeasonFile::ForeignJournal : SeasonFile::DamagedJournal;
  const std::string aside = SeasonFilePath(engine, asideAs);
  const bool moved =
      !host::Exists(aside) && host::Rename(SeasonFilePath(engine, SeasonFile::Journal), aside);
  Notice notice{foreign ? Message::JournalForeign : Message::JournalDamaged,
                SeasonFileName(engine, moved ? asideAs : SeasonFile::Journal), found.named};
  if (foreign) notice.folder = PointedFolders(engine, found.journal);
  engine.ui.Show(notice);
  return moved;
}

}  // namespace

StartupStatus ClaimWorkspace(Engine& engine, ClaimMode mode) {
  engine.paths.utilityDir = host::CurrentDir();
  engine.workspaceLock = host::FolderLock::Take(engine.paths.utilityDir);
  if (!engine.workspaceLock.IsHeld()) {
    // The sim that a killed run left goes on writing the files a start
    // would put back under it.
    const bool simRuns = engine.workspaceLock.StartedProgramRuns();
    engine.ui.Show({simRuns ? Message::SimStillRunning : Message::WorkspaceInUse, {}, {}});
    return StartupStatus::Failed;
  }
  if (mode == ClaimMode::LookOnly) {
    if (NewSeasonWaits(engine)) engine.ui.Show({Message::NewSeasonWaiting, {}, {}});
    if (JournalWaits(engine)) engine.ui.Show({Message::JournalWaiting, {}, {}});
    return StartupStatus::Ok;
  }
  // The season files are read only once they are all in one season.
  if (FinishNewSeason(engine) == NewSeasonLeft::Stuck) return StartupStatus::Failed;
  if (mode == ClaimMode::LeaveJournal) return StartupStatus::Ok;
  JournalOnDisk found = ReadJournal(engine);
  if (found.state == JournalState::Damaged || found.state == JournalState::Foreign) {
    // Left in place, it would be written over by the next journal.
    // The temporary table may be the one its lost mark was for: it stays.
    return SetJournalAside(engine, found) ? StartupStatus::Ok : StartupStatus::Failed;
  }
  engine.journal = std::move(found.journal);
  const Journal left = engine.journal;
  const std::vector<std::string> refused = RefuseForeignEntries(engine);
  const PutBackSaid putBack = PutBackInterrupted(engine);
  const Finished finished = FinishMergedRace(engine);
  if (left.entries.size() != engine.journal.entries.size() ||
      left.mergedRace != engine.journal.mergedRace) {
    SaveJournal(engine);
  }
  RemoveOwnTemporaries(engine);
  if (!refused.empty()) engine.ui.Show({Message::JournalRefused, Joined(refused), {}});
  const std::pair<Message, const std::vector<std::string>*> notPutBack[] = {
      {Message::JournalLinkedOut, &putBack.linkedOut},
      {Message::JournalHardLinked, &putBack.hardLinked},
      {Message::JournalNotPutBack, &putBack.notWritten}};
  for (const auto& [message, files] : notPutBack) {
    if (!files->empty()) engine.ui.Show({message, Joined(*files), {}});
  }
  for (const auto& [folder, names] : putBack.restored) {
    Notice notice{Message::SimFilesRestored, Joined(names), {}};
    notice.folder = folder;
    engine.ui.Show(notice);
  }
  if (finished == Finished::Counted) {
    engine.ui.Show({Message::RaceCountedAtStart, RaceNumberText(left.mergedRace), {}});
  }
  return StartupStatus::Ok;
}

}  // namespace stintor
