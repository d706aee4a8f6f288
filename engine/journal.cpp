#include "journal.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "host/dos_path.h"
#include "host/files.h"
#include "host/text_file.h"
#include "season_files.h"
#include "settings.h"

namespace stintor {
namespace {

constexpr std::string_view Heading = "stintor journal 1";

std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (std::uint8_t b : bytes) {
    text += Digits[b >> 4];
    text += Digits[b & 15];
  }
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
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto high = HexDigit(text[i]);
    const auto low = HexDigit(text[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

// One line per entry: "run|kept <offset> <hex bytes> <path>" (the path
// last, as it may hold blanks), and "merged <race number>".
std::string JournalText(const Journal& journal) {
  std::string text = std::string(Heading) + "\n";
  if (journal.mergedRace >= 0) text += "merged " + std::to_string(journal.mergedRace) + "\n";
  for (const JournalEntry& e : journal.entries) {
    text += e.kept ? "kept " : "run ";
    text += std::to_string(e.offset);
    text += ' ';
    text += Hex(e.original);
    text += ' ';
    text += e.file;
    text += '\n';
  }
  return text;
}

std::optional<JournalEntry> ParseEntry(std::istringstream& line, bool kept) {
  JournalEntry entry;
  entry.kept = kept;
  std::string hex;
  if (!(line >> entry.offset >> hex) || entry.offset < 0) return std::nullopt;
  auto bytes = FromHex(hex);
  line >> std::ws;
  std::getline(line, entry.file);
  if (!bytes || bytes->empty() || entry.file.empty()) return std::nullopt;
  entry.original = std::move(*bytes);
  return entry;
}

// A journal that is not one of ours, or a line of it that does not parse,
// is left out: only what it plainly says is put back.
Journal ReadJournal(const std::string& path) {
  Journal journal;
  const auto bytes = host::ReadWholeFile(path);
  if (!bytes) return journal;
  std::istringstream text(std::string(bytes->begin(), bytes->end()));
  std::string line;
  if (!std::getline(text, line) || line != Heading) return journal;
  while (std::getline(text, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "merged") {
      int race = -1;
      if (fields >> race && race >= 0 && race <= 255) journal.mergedRace = race;
    } else if (kind == "run" || kind == "kept") {
      if (auto entry = ParseEntry(fields, kind == "kept")) journal.entries.push_back(*entry);
    }
  }
  return journal;
}

// The journal on disk follows the one in memory; an empty one is removed.
bool SaveJournal(Engine& engine) {
  const std::string path = SeasonFilePath(engine, SeasonFile::Journal);
  const Journal& journal = engine.journal;
  if (journal.entries.empty() && journal.mergedRace < 0) {
    return host::Remove(path) || !host::Exists(path);
  }
  const std::string text = JournalText(journal);
  if (host::WriteWholeFile(path, host::Bytes(text)) == host::WriteOutcome::Written) return true;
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

// Puts back what an interrupted run left patched: the journal says what
// each place held. A file that is gone, or can no longer be patched, has
// nothing to put back.
std::vector<std::string> PutBackInterrupted(Engine& engine) {
  std::vector<std::string> names;
  std::vector<JournalEntry>& entries = engine.journal.entries;
  for (const JournalEntry& e : entries) {
    if (e.kept || HoldsOriginal(e) || !PutBack(e)) continue;
    std::string name = e.file.substr(AfterLastBackslash(e.file));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [](const JournalEntry& e) { return !e.kept; }),
      entries.end());
  return names;
}

// The merged table was whole on disk before the mark was written: if it has
// not replaced the old table yet it does now, and the race number moves on.
bool FinishMergedRace(Engine& engine) {
  const int race = engine.journal.mergedRace;
  if (race < 0) return false;
  const std::string temp = SeasonFilePath(engine, SeasonFile::TempTable);
  if (host::Exists(temp)) host::Rename(temp, SeasonFilePath(engine, SeasonFile::PointsTable));
  if (!MoveRaceNumberPast(engine, static_cast<std::uint8_t>(race))) return false;
  engine.journal.mergedRace = -1;
  return true;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

int ClaimWorkspace(Engine& engine) {
  engine.paths.utilityDir = host::CurrentDir();
  engine.workspaceLock = host::FolderLock::Take(engine.paths.utilityDir);
  if (!engine.workspaceLock.IsHeld()) {
    engine.ui.Show({Message::WorkspaceInUse, {}, {}});
    return StartupFailed;
  }
  engine.journal = ReadJournal(SeasonFilePath(engine, SeasonFile::Journal));
  const Journal left = engine.journal;
  const std::vector<std::string> restored = PutBackInterrupted(engine);
  const bool counted = FinishMergedRace(engine);
  if (left.entries.size() != engine.journal.entries.size() || counted) SaveJournal(engine);
  if (!restored.empty()) engine.ui.Show({Message::SimFilesRestored, Joined(restored), {}});
  if (counted) {
    engine.ui.Show({Message::RaceCountedAtStart, RaceNumberText(left.mergedRace), {}});
  }
  return StartupOk;
}

std::optional<std::vector<std::uint8_t>> RecordedOriginal(const Engine& engine,
                                                          std::string_view file,
                                                          std::int64_t offset) {
  const JournalEntry* e = Find(engine.journal, file, offset);
  if (e == nullptr) return std::nullopt;
  return e->original;
}

bool KeepOriginals(Engine& engine, const std::vector<JournalEntry>& originals) {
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

bool MarkRaceMerged(Engine& engine) {
  engine.journal.mergedRace = engine.race.raceNumber;
  if (SaveJournal(engine)) return true;
  engine.journal.mergedRace = -1;
  return false;
}

void ClearRaceMerged(Engine& engine) {
  if (engine.journal.mergedRace < 0) return;
  engine.journal.mergedRace = -1;
  SaveJournal(engine);
}

}  // namespace stintor
