#include "engine/new_season.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/journal.h"
#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

constexpr std::string_view MarkHeading = "stintor new season";
constexpr std::string_view SeasonsFolder = "seasons";
constexpr std::size_t MarkLimit = 64;
constexpr std::size_t CalendarLimit = 1 << 20;
constexpr std::size_t SettingsLimit = 3 + 255;
constexpr int PastSeasonLimit = 9999;
constexpr std::size_t SimResultLimit = 1 << 20;

// A name in a folder, both DOS paths.
std::string In(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '\\';
  path += name;
  return path;
}

std::string InUtility(const Engine& engine, std::string_view name) {
  return In(engine.paths.utilityDir, name);
}

std::string SeasonsDir(const Engine& engine) { return InUtility(engine, SeasonsFolder); }

std::string ArchiveName(int number) { return In(SeasonsFolder, RaceNumberText(number)); }

std::string MarkName(const Engine& engine) {
  return SeasonFileName(engine, SeasonFile::NewSeasonMark);
}

std::string MarkPath(const Engine& engine) {
  return SeasonFilePath(engine, SeasonFile::NewSeasonMark);
}

// A past season's folder is named by its number, spelt as race numbers are.
std::optional<int> PastSeasonNumber(std::string_view name) {
  if (name.empty() || name.size() > 4) return std::nullopt;
  int number = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > PastSeasonLimit || RaceNumberText(number) != name) {
    return std::nullopt;
  }
  return number;
}

// Every name in seasons that a past season could have; the next season
// kept takes the number after the highest, folder or not.
int NextPastSeasonNumber(const Engine& engine) {
  int highest = 0;
  for (const std::string& name : host::NamesIn(SeasonsDir(engine))) {
    highest = std::max(highest, PastSeasonNumber(name).value_or(0));
  }
  return highest + 1;
}

// The settings files of the programs that may play the season here (the
// menu-screen program shares the first window build's).
std::vector<std::string> SettingsNames() {
  std::vector<std::string> names;
  for (const BuildConfig* build : {&StintorwConfig, &StintorbConfig}) {
    names.emplace_back(build->settingsFileName);
  }
  return names;
}

bool IsSettingsName(std::string_view name) {
  const std::vector<std::string> names = SettingsNames();
  return std::find(names.begin(), names.end(), host::ToLower(name)) != names.end();
}

std::optional<StoredSettings> ReadSettings(std::string_view path) {
  const host::BoundedRead read = host::ReadBoundedFile(path, SettingsLimit);
  if (read.problem != host::ReadProblem::None) return std::nullopt;
  return DecodeSettings(read.bytes);
}

// The files of the player's season in the utility folder, as named on disk.
std::vector<std::string> SeasonNamesIn(const Engine& engine) {
  std::vector<std::string> names;
  for (const std::string& name : host::NamesIn(engine.paths.utilityDir)) {
    const bool archived =
        std::any_of(std::begin(ArchivedSeasonFiles), std::end(ArchivedSeasonFiles),
                    [&](SeasonFile file) { return NameIsSeasonFile(engine, name, file); });
    if (archived && !host::IsFolder(InUtility(engine, name))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool SameBytes(std::string_view a, std::string_view b) {
  const auto first = host::ReadWholeFile(a);
  const auto second = host::ReadWholeFile(b);
  return first && second && *first == *second;
}

// The copy is made once: a later step finds it whole, never half.
bool CopyOnce(std::string_view from, std::string_view to, std::size_t limit) {
  if (host::Exists(to)) return true;
  const host::BoundedRead read = host::ReadBoundedFile(from, limit);
  if (read.problem == host::ReadProblem::Missing) return true;
  return read.problem == host::ReadProblem::None &&
         host::WriteWholeFile(to, read.bytes) == host::WriteOutcome::Written;
}

// A file already at the target is never replaced: the same bytes make the
// move done, other bytes stop it.
bool MoveOnce(std::string_view from, std::string_view to) {
  if (host::Exists(to)) return SameBytes(from, to) && host::Remove(from);
  return host::Rename(from, to);
}

// A move to another drive is a copy, then the move above.
bool MoveOrCopy(std::string_view from, std::string_view to) {
  return MoveOnce(from, to) || (CopyOnce(from, to, SimResultLimit) && MoveOnce(from, to));
}

// The sim's own results of the season that the player saved for the
// utility in each sim folder: every race's NNqual.stn and NNrace.stn. They
// go with the season, so that the next one never reads them as its own:
// each sim folder's into a folder of its own in the archive, "sim", then
// "sim2" for a second sim folder, in the order SimDirs names them.
std::string SimArchiveName(std::size_t index) {
  return index == 0 ? std::string("sim") : "sim" + std::to_string(index + 1);
}

std::vector<std::string> SimResultNames(const Engine& engine) {
  std::vector<std::string> names;
  const std::optional<CalendarLines> lines = ReadCalendarLines(engine);
  for (int race = 1; lines && race <= lines->raceCount; ++race) {
    for (const char* session : {"qual.stn", "race.stn"}) {
      names.push_back(RaceNumberText(race) + session);
    }
  }
  return names;
}

std::string WithoutBackslash(std::string_view dir) {
  return std::string(dir.ends_with('\\') ? dir.substr(0, dir.size() - 1) : dir);
}

// What a step stopped at; empty when it went through.
using Stopped = std::optional<std::string>;

// Only a plain file the sim folder holds itself moves: no link, nothing
// through a linked folder.
Stopped MoveSimResults(const Engine& engine, std::string_view name, std::string_view archive) {
  const std::vector<std::string> simDirs = SimDirs(engine);
  const std::vector<std::string> results = SimResultNames(engine);
  for (std::size_t index = 0; index < simDirs.size(); ++index) {
    const std::string& simDir = simDirs[index];
    const std::string kept = In(archive, SimArchiveName(index));
    for (const std::string& file : results) {
      const std::string live = simDir + file;
      if (!host::IsPlainFile(live) || !host::NoFolderLinkBelow(simDir, live)) continue;
      if (!host::IsFolder(kept) && !host::MakeFolder(kept)) {
        return In(name, SimArchiveName(index));
      }
      if (!MoveOrCopy(live, In(kept, file))) return live;
    }
    if (host::IsFolder(kept)) host::SyncFolder(kept);
    host::SyncFolder(WithoutBackslash(simDir));
  }
  return std::nullopt;
}

// The sim's results moved back where they were, each sim folder's folder
// gone; a file the sim folder has again with other bytes stops it.
bool PutBackSimResults(const Engine& engine, std::string_view archive) {
  const std::vector<std::string> simDirs = SimDirs(engine);
  for (std::size_t index = 0; index < simDirs.size(); ++index) {
    const std::string kept = In(archive, SimArchiveName(index));
    if (!host::IsFolder(kept)) continue;
    for (const std::string& file : host::NamesIn(kept)) {
      const std::string inArchive = In(kept, file);
      const bool moved = host::ToLower(file).ends_with(".tmp")
                             ? host::Remove(inArchive)
                             : MoveOrCopy(inArchive, simDirs[index] + file);
      if (!moved) return false;
    }
    host::SyncFolder(WithoutBackslash(simDirs[index]));
    if (!host::RemoveFolder(kept)) return false;
  }
  return true;
}

// The steps, each made again as often as needed: the folders, the copies
// of the calendar and the settings files, the season's files moved in, the
// settings files set back to race 1, the mark gone.
Stopped Forward(const Engine& engine, int number) {
  const std::string seasons = SeasonsDir(engine);
  const std::string name = ArchiveName(number);
  const std::string archive = InUtility(engine, name);
  if (!host::IsFolder(seasons) && !host::MakeFolder(seasons)) return std::string(SeasonsFolder);
  if (!host::IsFolder(archive) && !host::MakeFolder(archive)) return name;
  const std::string calendar = SeasonFileName(engine, SeasonFile::Calendar);
  if (!CopyOnce(SeasonFilePath(engine, SeasonFile::Calendar), In(archive, calendar),
                CalendarLimit)) {
    return In(name, calendar);
  }
  for (const std::string& settings : SettingsNames()) {
    if (!CopyOnce(InUtility(engine, settings), In(archive, settings), SettingsLimit)) {
      return In(name, settings);
    }
  }
  for (const std::string& file : SeasonNamesIn(engine)) {
    if (!MoveOnce(InUtility(engine, file), In(archive, file))) return file;
  }
  if (Stopped stopped = MoveSimResults(engine, name, archive)) return stopped;
  host::SyncFolder(archive);
  host::SyncFolder(engine.paths.utilityDir);
  for (const std::string& settings : SettingsNames()) {
    const std::string live = InUtility(engine, settings);
    if (host::Exists(live) && host::Exists(In(archive, settings)) && !WriteRaceNumber(live, 1)) {
      return settings;
    }
  }
  const std::string mark = MarkPath(engine);
  if (!host::Remove(mark) && host::Exists(mark)) return MarkName(engine);
  host::SyncFolder(engine.paths.utilityDir);
  return std::nullopt;
}

// The steps undone: the settings files' race numbers from their copies,
// the season's files moved back, the copies and the folder gone. Only what
// matches the live folder is removed, so nothing is lost. False when a step
// could not be undone.
bool Back(const Engine& engine, int number) {
  const std::string archive = InUtility(engine, ArchiveName(number));
  if (host::IsFolder(archive)) {
    if (!PutBackSimResults(engine, archive)) return false;
    for (const std::string& settings : SettingsNames()) {
      const std::string copy = In(archive, settings);
      const std::string live = InUtility(engine, settings);
      if (!host::Exists(copy) || !host::Exists(live)) continue;
      const std::optional<StoredSettings> kept = ReadSettings(copy);
      if (!kept || !WriteRaceNumber(live, kept->raceNumber)) return false;
    }
    const std::string calendar = SeasonFileName(engine, SeasonFile::Calendar);
    for (const std::string& file : host::NamesIn(archive)) {
      const std::string inArchive = In(archive, file);
      const std::string live = InUtility(engine, file);
      // A folder left here is no sim folder's now: it stays, and so does the mark.
      if (host::IsFolder(inArchive)) return false;
      const bool copy = host::ToLower(file) == calendar || IsSettingsName(file);
      const bool moved = copy ? SameBytes(inArchive, live) && host::Remove(inArchive)
                         : host::ToLower(file).ends_with(".tmp") ? host::Remove(inArchive)
                                                                 : MoveOnce(inArchive, live);
      if (!moved) return false;
    }
    host::SyncFolder(engine.paths.utilityDir);
    if (!host::RemoveFolder(archive)) return false;
    // The folder of past seasons goes when this one was its first.
    host::RemoveFolder(SeasonsDir(engine));
  }
  const std::string mark = MarkPath(engine);
  return host::Remove(mark) || !host::Exists(mark);
}

enum class MarkState { None, Read, Unreadable };
struct Mark {
  MarkState state = MarkState::None;
  int number = 0;
};

// The mark: its heading line and the past season's folder line, nothing
// else.
std::string MarkText(int number) {
  return std::string(MarkHeading) + "\n" + ArchiveName(number) + "\n";
}

Mark ReadMark(const Engine& engine) {
  const host::BoundedRead read = host::ReadBoundedFile(MarkPath(engine), MarkLimit);
  if (read.problem == host::ReadProblem::Missing) return {};
  const std::string text(read.bytes.begin(), read.bytes.end());
  const std::string prefix = std::string(MarkHeading) + "\n" + In(SeasonsFolder, "");
  if (read.problem == host::ReadProblem::None && text.starts_with(prefix) && text.ends_with('\n')) {
    const std::string_view digits =
        std::string_view(text).substr(prefix.size(), text.size() - prefix.size() - 1);
    if (const auto number = PastSeasonNumber(digits)) return {MarkState::Read, *number};
  }
  return {MarkState::Unreadable, 0};
}

struct SeasonAt {
  int raceNumber = 0;
  bool any = false;
  std::string unusable;  // a settings file that cannot be read or patched
};

// The furthest race of the settings files.
SeasonAt SettingsRace(const Engine& engine) {
  SeasonAt at;
  for (const std::string& name : SettingsNames()) {
    const std::string path = InUtility(engine, name);
    if (!host::Exists(path)) continue;
    const std::optional<StoredSettings> stored = ReadSettings(path);
    if (!stored || host::WhyNotPatchable(path) != host::PatchRefusal::None) {
      at.unusable = name;
      return at;
    }
    at.any = true;
    at.raceNumber = std::max<int>(at.raceNumber, stored->raceNumber);
  }
  return at;
}

bool NameTaken(const Engine& engine, std::string_view wanted) {
  const std::vector<std::string> names = host::NamesIn(engine.paths.utilityDir);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return host::ToLower(name) == wanted; });
}

}  // namespace

std::vector<PastSeason> PastSeasons(const Engine& engine) {
  std::vector<PastSeason> seasons;
  const std::string dir = SeasonsDir(engine);
  if (!host::IsFolder(dir)) return seasons;
  for (const std::string& name : host::NamesIn(dir)) {
    const auto number = PastSeasonNumber(name);
    if (number && host::IsFolder(In(dir, name))) {
      seasons.push_back({*number, ArchiveName(*number), In(dir, name)});
    }
  }
  std::sort(seasons.begin(), seasons.end(),
            [](const PastSeason& a, const PastSeason& b) { return a.number < b.number; });
  return seasons;
}

NewSeasonResult StartNewSeason(Engine& engine, bool beforeEnd) {
  NewSeasonResult result;
  const auto refuse = [&](NewSeasonOutcome outcome, std::string file = {}) {
    result.outcome = outcome;
    result.file = std::move(file);
    return result;
  };
  if (host::Exists(SeasonFilePath(engine, SeasonFile::DamagedJournal))) {
    return refuse(NewSeasonOutcome::JournalDamaged,
                  SeasonFileName(engine, SeasonFile::DamagedJournal));
  }
  if (JournalWaits(engine)) {
    return refuse(NewSeasonOutcome::JournalWaits, SeasonFileName(engine, SeasonFile::Journal));
  }
  const SeasonAt at = SettingsRace(engine);
  if (!at.unusable.empty()) return refuse(NewSeasonOutcome::SettingsUnusable, at.unusable);
  if (!at.any) return refuse(NewSeasonOutcome::NoSettings);
  result.raceNumber = at.raceNumber;
  const std::string calendar = SeasonFileName(engine, SeasonFile::Calendar);
  const std::optional<CalendarLines> lines = ReadCalendarLines(engine);
  if (!lines || !lines->complete) return refuse(NewSeasonOutcome::CalendarUnusable, calendar);
  result.raceCount = lines->raceCount;
  // Whatever lies here before race 1 is scored (an empty page, a
  // qualifying report) is no season worth a past season's folder.
  if (at.raceNumber <= 1) return refuse(NewSeasonOutcome::NoRaceScored);
  if (!beforeEnd && at.raceNumber <= lines->raceCount) {
    return refuse(NewSeasonOutcome::SeasonNotOver);
  }
  const std::vector<std::string> kept = SeasonNamesIn(engine);
  if (kept.empty()) return refuse(NewSeasonOutcome::NothingToKeep);
  if (NameTaken(engine, SeasonsFolder) && !host::IsFolder(SeasonsDir(engine))) {
    return refuse(NewSeasonOutcome::ArchiveUnusable, std::string(SeasonsFolder));
  }
  // A number past the last is no past season's: the mark would not read
  // back, and the next season kept would take the same folder.
  const int number = NextPastSeasonNumber(engine);
  if (number > PastSeasonLimit) {
    return refuse(NewSeasonOutcome::NumbersUsedUp, ArchiveName(PastSeasonLimit));
  }
  result.archive = ArchiveName(number);
  if (host::WriteWholeFile(MarkPath(engine), host::Bytes(MarkText(number))) !=
      host::WriteOutcome::Written) {
    return refuse(NewSeasonOutcome::NotWritten, MarkName(engine));
  }
  const Stopped stopped = Forward(engine, number);
  if (!stopped) {
    result.kept = kept;
    return result;
  }
  return refuse(Back(engine, number) ? NewSeasonOutcome::NotWritten : NewSeasonOutcome::Stuck,
                *stopped);
}

NewSeasonLeft FinishNewSeason(Engine& engine) {
  const Mark mark = ReadMark(engine);
  if (mark.state == MarkState::None) return NewSeasonLeft::Nothing;
  if (mark.state == MarkState::Unreadable) {
    engine.ui.Show({Message::NewSeasonStuck, MarkName(engine), {}});
    return NewSeasonLeft::Stuck;
  }
  const std::string archive = ArchiveName(mark.number);
  const Stopped stopped = Forward(engine, mark.number);
  if (!stopped) {
    engine.ui.Show({Message::NewSeasonFinished, archive, {}});
    return NewSeasonLeft::Finished;
  }
  if (Back(engine, mark.number)) {
    engine.ui.Show({Message::NewSeasonUndone, archive, *stopped});
    return NewSeasonLeft::Undone;
  }
  engine.ui.Show({Message::NewSeasonStuck, MarkName(engine), *stopped});
  return NewSeasonLeft::Stuck;
}

bool NewSeasonWaits(const Engine& engine) { return ReadMark(engine).state != MarkState::None; }

}  // namespace stintor
