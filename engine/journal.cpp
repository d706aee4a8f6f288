#include "engine/journal.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/crc32.h"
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

std::uint32_t Crc32Of(std::string_view text) { return host::Crc32(host::Bytes(text)); }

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
  text += std::string(CheckTag) + Hex32(Crc32Of(text)) + "\n";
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
  const auto size = FromDecimal(NextField(line), MergedTableLimit);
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
  if (!crc || *crc != Crc32Of(body)) return std::nullopt;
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
    if (names.size() < UntrustedNamesShown) {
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

std::string DamagedPath(const Engine& engine) {
  return SeasonFilePath(engine, SeasonFile::DamagedJournal);
}

// Journal or const Journal.
template <typename J>
auto* Find(J& journal, std::string_view file, std::int64_t offset) {
  const auto at = std::find_if(journal.entries.begin(), journal.entries.end(),
                               [&](const auto& e) { return e.file == file && e.offset == offset; });
  return at == journal.entries.end() ? nullptr : &*at;
}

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

}  // namespace

JournalOnDisk ReadJournal(const Engine& engine) {
  JournalOnDisk found;
  const host::BoundedRead read =
      host::ReadBoundedFile(SeasonFilePath(engine, SeasonFile::Journal), JournalLimit);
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
    found.journal = std::move(*journal);
    return found;
  }
  found.named.clear();
  found.state = JournalState::Read;
  found.journal = std::move(*journal);
  return found;
}

bool SaveJournal(Engine& engine) {
  const std::string path = SeasonFilePath(engine, SeasonFile::Journal);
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

bool HoldsOriginal(const JournalEntry& entry) {
  const host::File file = host::File::OpenRead(entry.file);
  std::vector<std::uint8_t> bytes(entry.original.size());
  return file.IsOpen() && file.ReadAt(entry.offset, bytes) == bytes.size() &&
         bytes == entry.original;
}

bool PutBackOriginal(const JournalEntry& entry) {
  host::File file = host::File::OpenForPatch(entry.file);
  // Never lengthen a file that shrank since it was patched.
  const auto end = entry.offset + static_cast<std::int64_t>(entry.original.size());
  if (file.IsOpen() && file.Length() >= end && file.WriteAt(entry.offset, entry.original) &&
      file.Sync()) {
    return true;
  }
  return HoldsOriginal(entry);
}

bool JournalWaits(const JournalOnDisk& found) {
  return found.state == JournalState::Damaged || found.state == JournalState::Foreign ||
         found.journal.mergedRace >= 0 ||
         std::any_of(found.journal.entries.begin(), found.journal.entries.end(),
                     [](const JournalEntry& e) { return !e.kept; });
}

bool JournalWaits(const Engine& engine) { return JournalWaits(ReadJournal(engine)); }

StepOutcome LaunchAllowed(Engine& engine) {
  if (!host::Exists(DamagedPath(engine))) return StepOutcome::Done;
  engine.ui.Show({Message::JournalDamaged, SeasonFileName(engine, SeasonFile::DamagedJournal), {}});
  return StepOutcome::Shown;
}

std::optional<std::vector<std::uint8_t>> RecordedOriginal(const Engine& engine,
                                                          std::string_view file,
                                                          std::int64_t offset) {
  const JournalEntry* e = Find(engine.journal, file, offset);
  if (e == nullptr) return std::nullopt;
  return e->original;
}

StepOutcome KeepOriginals(Engine& engine, const std::vector<JournalEntry>& originals) {
  // What a start would refuse to put back is never patched: the launches
  // name their files as a start expects, but a folder on the way may be a
  // link out of the sim. (An engine that opened no workspace has no sim.)
  const std::string& simDir = engine.paths.simDir;
  for (const JournalEntry& original : originals) {
    if (!simDir.empty() && !host::NoFolderLinkBelow(simDir, original.file)) {
      engine.ui.Show({Message::SimFileRefused, original.file, {}});
      return StepOutcome::Shown;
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
  if (SaveJournal(engine)) return StepOutcome::Done;
  engine.journal = before;
  return StepOutcome::Shown;
}

bool PutBackOriginals(Engine& engine, const EntryFilter& matches) {
  std::vector<JournalEntry>& entries = engine.journal.entries;
  const std::size_t before = entries.size();
  entries.erase(
      std::remove_if(entries.begin(), entries.end(),
                     [&](const JournalEntry& e) { return matches(e) && PutBackOriginal(e); }),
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

StepOutcome MarkRaceMerged(Engine& engine, std::span<const std::uint8_t> table) {
  Journal& journal = engine.journal;
  journal.mergedRace = engine.race.raceNumber;
  journal.mergedSize = static_cast<std::int64_t>(table.size());
  journal.mergedChecksum = host::Crc32(table);
  journal.mergedBy = std::string(engine.config.programName);
  if (SaveJournal(engine)) return StepOutcome::Done;
  journal.mergedRace = -1;
  return StepOutcome::Shown;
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
  std::string checked = std::string(body) + std::string(CheckTag) + Hex32(Crc32Of(body)) + "\n";
  return Signed(checked).value_or(checked);
}

}  // namespace stintor
