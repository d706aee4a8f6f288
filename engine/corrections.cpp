/*
 * Turns the text of the corrections file into checked corrections and problems, then adds the
 * corrections to a race's rows. ReadCorrections fetches the bytes for ParseCorrections, which cuts
 * them into lines, and ParseLine files each line as a correction or a problem or skips it. Parsing
 * sees no race rows, so a name nobody carries mostly comes to light in ApplyCorrections.
 * AddProblems can join those later problems to the parser's by line number, and CorrectionNotice
 * turns one into a notice.
 */
#include "engine/corrections.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/driver_names.h"
#include "engine/points.h"
#include "engine/season_files.h"
#include "platform/host/files.h"

namespace stintor {
namespace {

// A driver's name as the race's result and the table hold it.
constexpr std::size_t DriverNameField = 25;
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Without this return, substr would get npos as its start and throw on a blank text.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Control characters (a tab aside) never stand in a name or a reason.
bool HoldsControlCharacter(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    // Plain char may be signed: the bytes of an accented UTF-8 letter would then be negative and
    // pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
  });
}

// A whole number of digits alone, at most limit; nothing otherwise.
std::optional<std::int32_t> Digits(std::string_view text, std::int32_t limit) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after every digit, so with a limit of 999 a long row of digits stops before value can
    // overflow. Leading zeros do no harm: "03" gives 3.
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Takes one sign at most: "-25" gives -25 and "+25" gives 25, while "+-5" fails in Digits. Zero is
// refused with either sign, as it would change nothing.
std::optional<std::int32_t> Points(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const std::optional<std::int32_t> points = Digits(text, MaxCorrectionPoints);
  if (!points || *points == 0) return std::nullopt;
  return negative ? -*points : *points;
}

// The three fields before the reason, and the reason, which may hold the
// separator itself.
std::optional<std::array<std::string_view, 4>> Fields(std::string_view line) {
  std::array<std::string_view, 4> fields;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    fields[i] = Trimmed(line.substr(0, bar));
    line.remove_prefix(bar + 1);
  }
  fields[3] = Trimmed(line);
  return fields;
}

// Where a line's control character stands: the first field holding one,
// or the line itself when it does not split into the four fields.
std::string_view FieldHoldingControlCharacter(
    const std::optional<std::array<std::string_view, 4>>& fields) {
  static constexpr std::array<std::string_view, 4> Names = {"race", "driver", "points", "reason"};
  if (fields) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
      if (HoldsControlCharacter((*fields)[i])) return Names[i];
    }
  }
  return "line";
}

// Gives at most one correction or one problem for a line. The control character test comes first
// and reports only a field's name, so the later refusals, which quote the field itself, never pass
// on such a character.
void ParseLine(SeasonCorrections& read, int number, std::string_view line, int raceCount) {
  const std::string_view text = Trimmed(line);
  if (text.empty() || text.starts_with('#')) return;
  auto refuse = [&](Message fault, std::string_view value) {
    read.problems.push_back({fault, number, std::string(value)});
  };
  // An overlong line is not split and skips the control character test, so it ends up as
  // malformed.
  const auto fields = line.size() <= MaxCorrectionLineLength ? Fields(line) : std::nullopt;
  if (line.size() <= MaxCorrectionLineLength && HoldsControlCharacter(line)) {
    return refuse(Message::CorrectionControlChar, FieldHoldingControlCharacter(fields));
  }
  // Empty race and points fields are let through here, since Digits refuses an empty text and each
  // then gets its own fault.
  if (!fields || (*fields)[1].empty() || (*fields)[3].empty()) {
    refuse(Message::CorrectionLineMalformed, {});
    return;
  }
  const auto& [race, driver, points, reason] = *fields;
  const std::optional<std::int32_t> raceNumber = Digits(race, std::max(raceCount, 0));
  if (!raceNumber || *raceNumber < 1) return refuse(Message::CorrectionRaceUnknown, race);
  const std::optional<std::int32_t> value = Points(points);
  if (!value) return refuse(Message::CorrectionPointsInvalid, points);
  // Longer than the result's name field, it can name nobody.
  if (driver.size() > DriverNameField) return refuse(Message::CorrectionDriverUnknown, driver);
  // The fields are views into the file's bytes, so the correction takes copies that outlive them.
  read.corrections.push_back(
      {number, *raceNumber, std::string(driver), *value, std::string(reason)});
}

}  // namespace

SeasonCorrections ParseCorrections(std::string_view bytes, int raceCount) {
  SeasonCorrections read;
  read.present = true;
  // A plain-text editor may put the byte order mark in front.
  if (bytes.starts_with(Utf8Mark)) bytes.remove_prefix(Utf8Mark.size());
  int number = 0;
  while (!bytes.empty()) {
    // A last line without a line feed runs to the end of the bytes.
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    // Left in place, the carriage return of a CRLF file would count as a control character and
    // spoil every correction line.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Skipped lines are counted too, so the number matches what an editor shows.
    ParseLine(read, ++number, line, raceCount);
  }
  return read;
}

SeasonCorrections ReadCorrections(const Workspace& workspace, int raceCount) {
  const host::BoundedRead read = host::ReadBoundedFile(
      SeasonFilePathOfRace(workspace, SeasonFile::Corrections, NoRace), MaxCorrectionsFileSize);
  if (read.problem == host::ReadProblem::Missing) return {};
  if (read.problem != host::ReadProblem::None) {
    SeasonCorrections unread;
    unread.present = true;
    unread.problems.push_back({Message::CorrectionsUnread, 0,
                               SeasonFileNameOfRace(workspace, SeasonFile::Corrections, NoRace)});
    return unread;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  return ParseCorrections(bytes, raceCount);
}

RaceCorrections ApplyCorrections(RaceRows& race, int raceNumber,
                                 std::span<const Correction> corrections) {
  const auto n = static_cast<std::size_t>(std::clamp(race.count, 0, MaxEntries));
  const std::span<RaceRow> rows = std::span(race.rows).first(n);
  RaceCorrections result;
  for (const Correction& correction : corrections) {
    if (correction.raceNumber != raceNumber) continue;
    const int driver = DriverNamed(rows, correction.driverName);
    if (driver < 0) {
      result.unknown.push_back(
          {Message::CorrectionDriverUnknown, correction.line, correction.driverName});
      continue;
    }
    RaceRow& row = rows[static_cast<std::size_t>(driver)];
    // Points are added to what the row already holds, so a second call on the same rows would
    // count them twice. Two corrections for one driver add up: -25 and 10 leave -15.
    row.points += correction.points;
    row.correction += correction.points;
    result.applied.push_back(correction);
  }
  SortByPoints(race.rows, 0, static_cast<int>(n));
  return result;
}

void AddProblems(std::vector<CorrectionProblem>& problems,
                 std::span<const CorrectionProblem> more) {
  // Kept as an index because the insert may move the vector's storage. Both parts must already be
  // in line order for the merge: 2, 7 and 4 become 2, 4, 7, and on equal lines the earlier
  // problems stay first.
  const auto middle = static_cast<std::ptrdiff_t>(problems.size());
  problems.insert(problems.end(), more.begin(), more.end());
  std::inplace_merge(problems.begin(), problems.begin() + middle, problems.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
}

Notice CorrectionNotice(const CorrectionProblem& problem) {
  if (problem.fault == Message::CorrectionsUnread) return {problem.fault, problem.value, {}};
  return {problem.fault, std::to_string(problem.line), problem.value};
}

}  // namespace stintor
