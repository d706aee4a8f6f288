#include "engine/journal.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/entry_table.h"
#include "engine/new_season.h"
#include "engine/season_files.h"
#include "engine/session.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/player_key.h"
#include "platform/host/sha256.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

constexpr std::string_view Heading = "stintor journal 2";
constexpr std::string_view CheckTag = "check ";
constexpr std::string_view SignatureTag = "signed ";
// A launch keeps a few hundred bytes a car; a journal far past that is not
// one a launch wrote, and is never read into memory whole.
constexpr std::size_t JournalLimit = 1 << 20;
constexpr std::size_t OriginalLimit = 1 << 16;
constexpr std::int64_t OffsetLimit = std::numeric_limits<std::int32_t>::max();
// The season table a merge leaves as its temporary table.
constexpr std::size_t TableLimit = 1 << 24;
// The names a message lists of a journal it cannot trust.
constexpr std::size_t NamedLimit = 10;
// The builds whose settings file a season folder may hold.
constexpr const BuildConfig* WindowBuilds[] = {&StintorwConfig, &StintorbConfig};

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// The CRC-32 of zip and PNG: a changed, swapped or lost byte shows.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFU;
  for (std::uint8_t b : bytes) c = CrcTable[(c ^ b) & 0xFFU] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

std::uint32_t Crc32(std::string_view text) { return Crc32(host::Bytes(text)); }

constexpr char Digits[] = "0123456789abcdef";

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(2 * bytes.size());
  for (std::uint8_t b : bytes) {
    text += Digits[b >> 4];
    text += Digits[b & 15];
  }
  return text;
}

std::string Hex32(std::uint32_t value) {
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = Digits[value & 15];
  return text;
}

std::optional<std::uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

// Exactly what Hex writes: pairs of lower-case hex digits, nothing else.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto high = HexDigit(text[i]);
    const auto low = HexDigit(text[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

std::optional<std::uint32_t> FromHex32(std::string_view text) {
  const auto bytes = FromHex(text);
  if (!bytes || bytes->size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  for (std::uint8_t b : *bytes) value = value << 8 | b;
  return value;
}

// A decimal number as Number writes it: digits only, no sign, no leading
// zero, at most `limit`.
std::optional<std::int64_t> FromDecimal(std::string_view text, std::int64_t limit) {
  if (text.empty() || text.size() > 12 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > limit) return std::nullopt;
  return value;
}

// Splits off the text up to the next blank.
std::string_view NextField(std::string_view& line) {
  const std::size_t blank = line.find(' ');
  const std::string_view field = line.substr(0, blank);
  line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  return field;
}

// Heading, one line per entry: "merged <race> <table size> <table crc>
// <program>",
// "run|kept <offset> <hex bytes> <path>" (the path last, as it may hold
// blanks), then "check <crc of all lines before>". A journal that was cut,
// or has a byte changed, fails the check. Signed adds the signature line
// before it is written.
std::string JournalText(const Journal& journal) {
  std::string text = std::string(Heading) + "\n";
  if (journal.mergedRace >= 0) {
    text += "merged " + std::to_string(journal.mergedRace) + ' ' +
            std::to_string(journal.mergedSize) + ' ' + Hex32(journal.mergedChecksum) + ' ' +
            journal.mergedBy + "\n";
  }
  for (const JournalEntry& e : journal.entries) {
    text += e.kept ? "kept " : "run ";
    text += std::to_string(e.offset);
    text += ' ';
    text += Hex(e.original);
    text += ' ';
    text += e.file;
    text += '\n';
  }
  text += std::string(CheckTag) + Hex32(Crc32(text)) + "\n";
  return text;
}

std::optional<JournalEntry> ParseEntry(std::string_view line, bool kept) {
  JournalEntry entry;
  entry.kept = kept;
  const auto offset = FromDecimal(NextField(line), OffsetLimit);
  auto bytes = FromHex(NextField(line));
  if (!offset || !bytes || bytes->empty() || bytes->size() > OriginalLimit || line.empty()) {
    return std::nullopt;
  }
  entry.offset = *offset;
  entry.original = std::move(*bytes);
  entry.file = std::string(line);
  return entry;
}

bool ParseMerged(std::string_view line, Journal& journal) {
  const auto race = FromDecimal(NextField(line), 255);
  const auto size = FromDecimal(NextField(line), TableLimit);
  const auto checksum = FromHex32(NextField(line));
  if (!race || !size || !checksum || line.empty() || line.size() > 32 ||
      line.find(' ') != std::string_view::npos) {
    return false;
  }
  journal.mergedBy = std::string(line);
  journal.mergedRace = static_cast<int>(*race);
  journal.mergedSize = *size;
  journal.mergedChecksum = *checksum;
  return true;
}

std::string Signature(const host::PlayerKeyBytes& key, std::string_view checked) {
  return Hex(host::HmacSha256(key, host::Bytes(checked)));
}

// The checked text with the line "signed <HMAC-SHA-256 of all lines before,
// with the player's key>": only the player's own programs can write it.
// Nothing when the key can be neither read nor made.
std::optional<std::string> Signed(std::string checked) {
  const std::optional<host::PlayerKeyBytes> key = host::PlayerKey();
  if (!key) return std::nullopt;
  checked += std::string(SignatureTag) + Signature(*key, checked) + "\n";
  return checked;
}

// True when the signature is the player's key's of the checked text.
bool SignedHere(std::string_view checked, std::span<const std::uint8_t> signature) {
  const std::optional<host::PlayerKeyBytes> key = host::ReadPlayerKey();
  if (!key || signature.size() != sizeof(host::Digest)) return false;
  host::Digest given{};
  std::copy(signature.begin(), signature.end(), given.begin());
  return host::SameDigest(host::HmacSha256(*key, host::Bytes(checked)), given);
}

// The lines before the check line, when the check holds.
std::optional<std::string_view> CheckedBody(std::string_view text) {
  if (text.size() < CheckTag.size() + 9 || text.back() != '\n') return std::nullopt;
  const std::size_t start = text.rfind('\n', text.size() - 2) + 1;
  const std::string_view body = text.substr(0, start);
  std::string_view check = text.substr(start, text.size() - start - 1);
  if (check.substr(0, CheckTag.size()) != CheckTag) return std::nullopt;
  check.remove_prefix(CheckTag.size());
  const auto crc = FromHex32(check);
  if (!crc || *crc != Crc32(body)) return std::nullopt;
  return body;
}

// Only a journal whose every line is one a launch or a merge writes counts.
std::optional<Journal> ParseJournal(std::string_view text) {
  const auto body = CheckedBody(text);
  if (!body) return std::nullopt;
  std::string_view rest = *body;
  Journal journal;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (first) {
      if (line != Heading) return std::nullopt;
      first = false;
      continue;
    }
    const std::string_view kind = NextField(line);
    if (kind == "merged" && journal.mergedRace < 0) {
      if (!ParseMerged(line, journal)) return std::nullopt;
    } else if (kind == "run" || kind == "kept") {
      auto entry = ParseEntry(line, kind == "kept");
      if (!entry) return std::nullopt;
      journal.entries.push_back(std::move(*entry));
    } else {
      return std::nullopt;
    }
  }
  if (first) return std::nullopt;
  return journal;
}

// What a journal that cannot be trusted seems to name, for the player to
// look at: the file name at the end of each entry line that reads as one.
std::string NamedFiles(std::string_view text) {
  std::vector<std::string> names;
  std::size_t more = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string_view kind = NextField(line);
    if (kind != "run" && kind != "kept") continue;
    NextField(line);
    NextField(line);
    if (line.empty() || line.size() > 255) continue;
    std::string name(line.substr(AfterLastBackslash(line)));
    if (name.empty()) continue;
    for (char& c : name) {
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    if (names.size() < NamedLimit) {
      names.push_back(std::move(name));
    } else {
      ++more;
    }
  }
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  if (more > 0) joined += " and " + std::to_string(more) + " more";
  return joined;
}

std::string JournalPath(const Engine& engine) {
  return SeasonFilePath(engine, SeasonFile::Journal);
}

std::string DamagedPath(const Engine& engine) {
  return SeasonFilePath(engine, SeasonFile::DamagedJournal);
}

// The journal on disk follows the one in memory; an empty one is removed.
bool SaveJournal(Engine& engine) {
  const std::string path = JournalPath(engine);
  const Journal& journal = engine.journal;
  if (journal.entries.empty() && journal.mergedRace < 0) {
    return host::Remove(path) || !host::Exists(path);
  }
  const std::optional<std::string> text = Signed(JournalText(journal));
  if (!text) {
    const std::string key = host::PlayerKeyPath();
    engine.ui.Show({Message::FileWriteFailed, key.empty() ? "journal.key" : key, {}});
    return false;
  }
  if (host::WriteWholeFile(path, host::Bytes(*text)) == host::WriteOutcome::Written) return true;
  engine.ui.Show({Message::FileWriteFailed, SeasonFileName(engine, SeasonFile::Journal), {}});
  return false;
}

// Journal or const Journal.
template <typename J>
auto* Find(J& journal, std::string_view file, std::int64_t offset) {
  const auto at = std::find_if(journal.entries.begin(), journal.entries.end(),
                               [&](const auto& e) { return e.file == file && e.offset == offset; });
  return at == journal.entries.end() ? nullptr : &*at;
}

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

bool HoldsOriginal(const JournalEntry& entry) {
  const host::File file = host::File::OpenRead(entry.file);
  std::vector<std::uint8_t> bytes(entry.original.size());
  return file.IsOpen() && file.ReadAt(entry.offset, bytes) == bytes.size() &&
         bytes == entry.original;
}

// True when the place holds its original again (or never lost it: a file
// that could not be patched).
bool PutBack(const JournalEntry& entry) {
  host::File file = host::File::OpenForPatch(entry.file);
  // Never lengthen a file that shrank since it was patched.
  const auto end = entry.offset + static_cast<std::int64_t>(entry.original.size());
  if (file.IsOpen() && file.Length() >= end && file.WriteAt(entry.offset, entry.original) &&
      file.Sync()) {
    return true;
  }
  return HoldsOriginal(entry);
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
    if (PutBack(e)) {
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
  const host::BoundedRead read = host::ReadBoundedFile(path, TableLimit);
  return read.problem == host::ReadProblem::None &&
         static_cast<std::int64_t>(read.bytes.size()) == journal.mergedSize &&
         Crc32(read.bytes) == journal.mergedChecksum;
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
  if (WriteStandingsOf(engine, race)) journal.mergedRace = -1;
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

// Foreign: whole, but not signed with this player's key (written
// elsewhere, or by another player).
enum class JournalState { None, Read, Damaged, Foreign };

struct JournalOnDisk {
  JournalState state = JournalState::None;
  Journal journal;
  std::string named;    // what a damaged or foreign journal seems to name
  std::string folders;  // the sim folders a foreign journal points at
};

// The text before the signature line and the signature, or the whole text
// and nothing when the last line is no signature line.
std::pair<std::string_view, std::optional<std::vector<std::uint8_t>>> SplitSignature(
    std::string_view text) {
  if (text.size() < 2 || text.back() != '\n') return {text, std::nullopt};
  const std::size_t start = text.rfind('\n', text.size() - 2) + 1;
  const std::string_view last = text.substr(start, text.size() - start - 1);
  if (!last.starts_with(SignatureTag)) return {text, std::nullopt};
  auto signature = FromHex(last.substr(SignatureTag.size()));
  if (!signature || signature->size() != sizeof(host::Digest)) return {{}, std::nullopt};
  return {text.substr(0, start), std::move(signature)};
}

// The folders a journal's entries lie in (the sim folder of the workspace
// that holds one), for the player to look at.
std::string PointedFolders(const Engine& engine, const Journal& journal) {
  const std::vector<std::string> simDirs = SimDirs(engine);
  std::vector<std::string> folders;
  for (const JournalEntry& e : journal.entries) {
    if (folders.size() == NamedLimit) break;
    std::string folder = FolderOf(simDirs, e.file);
    if (folder.size() <= 255) AddOnce(folders, std::move(folder));
  }
  return Joined(folders);
}

JournalOnDisk ReadJournal(const Engine& engine) {
  JournalOnDisk found;
  const host::BoundedRead read = host::ReadBoundedFile(JournalPath(engine), JournalLimit);
  if (read.problem == host::ReadProblem::Missing) return found;
  const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  std::optional<Journal> journal;
  const auto [checked, signature] = SplitSignature(text);
  if (read.problem == host::ReadProblem::None) journal = ParseJournal(checked);
  found.named = NamedFiles(text);
  if (!journal) {
    found.state = JournalState::Damaged;
    return found;
  }
  if (!signature || !SignedHere(checked, *signature)) {
    found.state = JournalState::Foreign;
    found.folders = PointedFolders(engine, *journal);
    return found;
  }
  found.named.clear();
  found.state = JournalState::Read;
  found.journal = std::move(*journal);
  return found;
}

// A damaged journal, or one from elsewhere, is kept beside the season for
// the player to look at, and nothing is put back from it. False when it
// could not be moved aside.
bool SetJournalAside(Engine& engine, const JournalOnDisk& found) {
  const bool foreign = found.state == JournalState::Foreign;
  const SeasonFile asideAs = foreign ? SeasonFile::ForeignJournal : SeasonFile::DamagedJournal;
  const std::string aside = SeasonFilePath(engine, asideAs);
  const bool moved = !host::Exists(aside) && host::Rename(JournalPath(engine), aside);
  Notice notice{foreign ? Message::JournalForeign : Message::JournalDamaged,
                SeasonFileName(engine, moved ? asideAs : SeasonFile::Journal), found.named};
  notice.folder = found.folders;
  engine.ui.Show(notice);
  return moved;
}

bool Waiting(const JournalOnDisk& found) {
  return found.state == JournalState::Damaged || found.state == JournalState::Foreign ||
         found.journal.mergedRace >= 0 ||
         std::any_of(found.journal.entries.begin(), found.journal.entries.end(),
                     [](const JournalEntry& e) { return !e.kept; });
}

}  // namespace

// The sim folders of this workspace: the start path of each program's
// settings file here (a season may be played with both window builds).
std::vector<std::string> SimDirs(const Engine& engine) {
  std::vector<std::string> dirs;
  for (const BuildConfig* build : WindowBuilds) {
    const std::string path = SeasonFilePath(engine, SeasonFile::Settings, *build);
    const host::BoundedRead read = host::ReadBoundedFile(path, 3 + 255);
    if (read.problem != host::ReadProblem::None) continue;
    const auto stored = DecodeSettings(read.bytes);
    if (stored) AddOnce(dirs, SimDirOf(engine.paths.utilityDir, stored->simStartFile));
  }
  return dirs;
}

int ClaimWorkspace(Engine& engine, ClaimMode mode) {
  engine.paths.utilityDir = host::CurrentDir();
  engine.workspaceLock = host::FolderLock::Take(engine.paths.utilityDir);
  if (!engine.workspaceLock.IsHeld()) {
    // The sim that a killed run left goes on writing the files a start
    // would put back under it.
    const bool simRuns = engine.workspaceLock.StartedProgramRuns();
    engine.ui.Show({simRuns ? Message::SimStillRunning : Message::WorkspaceInUse, {}, {}});
    return StartupFailed;
  }
  if (mode == ClaimMode::LookOnly) {
    if (NewSeasonWaits(engine)) engine.ui.Show({Message::NewSeasonWaiting, {}, {}});
    if (JournalWaits(engine)) engine.ui.Show({Message::JournalWaiting, {}, {}});
    return StartupOk;
  }
  // The season files are read only once they are all in one season.
  if (FinishNewSeason(engine) == NewSeasonLeft::Stuck) return StartupFailed;
  if (mode == ClaimMode::LeaveJournal) return StartupOk;
  JournalOnDisk found = ReadJournal(engine);
  if (found.state == JournalState::Damaged || found.state == JournalState::Foreign) {
    // Left in place, it would be written over by the next journal.
    // The temporary table may be the one its lost mark was for: it stays.
    return SetJournalAside(engine, found) ? StartupOk : StartupFailed;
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
  return StartupOk;
}

bool JournalWaits(const Engine& engine) { return Waiting(ReadJournal(engine)); }

bool LaunchAllowed(Engine& engine) {
  if (!host::Exists(DamagedPath(engine))) return true;
  engine.ui.Show({Message::JournalDamaged, SeasonFileName(engine, SeasonFile::DamagedJournal), {}});
  return false;
}

std::optional<std::vector<std::uint8_t>> RecordedOriginal(const Engine& engine,
                                                          std::string_view file,
                                                          std::int64_t offset) {
  const JournalEntry* e = Find(engine.journal, file, offset);
  if (e == nullptr) return std::nullopt;
  return e->original;
}

bool KeepOriginals(Engine& engine, const std::vector<JournalEntry>& originals) {
  // What a start would refuse to put back is never patched: the launches
  // name their files as a start expects, but a folder on the way may be a
  // link out of the sim. (An engine that opened no workspace has no sim.)
  const std::string& simDir = engine.paths.simDir;
  for (const JournalEntry& original : originals) {
    if (!simDir.empty() && !host::NoFolderLinkBelow(simDir, original.file)) {
      engine.ui.Show({Message::SimFileRefused, original.file, {}});
      return false;
    }
  }
  const Journal before = engine.journal;
  for (const JournalEntry& original : originals) {
    if (JournalEntry* e = Find(engine.journal, original.file, original.offset)) {
      e->kept = false;  // patched again: a start puts it back
    } else {
      engine.journal.entries.push_back(original);
    }
  }
  if (SaveJournal(engine)) return true;
  engine.journal = before;
  return false;
}

bool PutBackOriginals(Engine& engine, const EntryFilter& matches) {
  std::vector<JournalEntry>& entries = engine.journal.entries;
  const std::size_t before = entries.size();
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const JournalEntry& e) { return matches(e) && PutBack(e); }),
                entries.end());
  const bool all = std::none_of(entries.begin(), entries.end(), matches);
  if (entries.size() != before) SaveJournal(engine);
  return all;
}

void ForgetOriginals(Engine& engine, const EntryFilter& matches) {
  std::vector<JournalEntry>& entries = engine.journal.entries;
  const std::size_t before = entries.size();
  entries.erase(std::remove_if(entries.begin(), entries.end(), matches), entries.end());
  if (entries.size() != before) SaveJournal(engine);
}

void KeepPatched(Engine& engine, const EntryFilter& matches) {
  bool changed = false;
  for (JournalEntry& e : engine.journal.entries) {
    if (matches(e) && !e.kept) e.kept = changed = true;
  }
  if (changed) SaveJournal(engine);
}

bool MarkRaceMerged(Engine& engine, std::span<const std::uint8_t> table) {
  Journal& journal = engine.journal;
  journal.mergedRace = engine.race.raceNumber;
  journal.mergedSize = static_cast<std::int64_t>(table.size());
  journal.mergedChecksum = Crc32(table);
  journal.mergedBy = std::string(engine.config.programName);
  if (SaveJournal(engine)) return true;
  journal.mergedRace = -1;
  return false;
}

bool RaceMarkedMerged(const Engine& engine) {
  return engine.journal.mergedRace == engine.race.raceNumber;
}

void ClearRaceMerged(Engine& engine) {
  if (engine.journal.mergedRace < 0) return;
  engine.journal.mergedRace = -1;
  SaveJournal(engine);
}

std::string SealedJournalText(std::string_view body) {
  std::string checked = std::string(body) + std::string(CheckTag) + Hex32(Crc32(body)) + "\n";
  return Signed(checked).value_or(checked);
}

}  // namespace stintor
