/*
 * Turns a replayed season into CSV files or one JSON text, and tells from the start of a text
 * whether it is such an export. SeasonCsvFiles writes the latest standings and the races with a
 * result; SeasonJson writes the calendar and, for every replayed race, its qualifying, result,
 * corrections and standings. Names and reasons go through Utf8Text first, then CsvText and
 * CsvRecord or JsonString. ExportKindOf compares with the same headings and format name that the
 * writers use, so changing these changes what it recognises.
 */
#include "report/season_export.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine/season_table.h"
#include "report/signed_number.h"
#include "report/standings_gaps.h"

namespace stintor {
namespace {

std::string Number(std::int64_t value) { return std::to_string(value); }

std::string Car(std::int32_t carNumber) { return CarNumberField(carNumber, "%d"); }

// These words go into both exports. A value outside the four enumerators falls through the switch
// and reads as new.
std::string MoveName(StandingMove move) {
  switch (move) {
    case StandingMove::Up:
      return "up";
    case StandingMove::Down:
      return "down";
    case StandingMove::Same:
      return "same";
    case StandingMove::New:
      return "new";
  }
  return "new";
}

// "up 2", "down 1", "same" or "new".
std::string MoveText(const StandingGap& gap) {
  const bool moved = gap.move == StandingMove::Up || gap.move == StandingMove::Down;
  return MoveName(gap.move) + (moved ? " " + Number(gap.places) : "");
}

// The points of the line's place before its bonuses and corrections.
std::int64_t BasePoints(const RaceRow& row) {
  // row.points already holds all three, so they are taken off again: 180 points with bonuses of 5
  // and 5 and a correction of -25 come from 195. Starting in 64 bits keeps the subtraction from
  // overflowing a narrower type.
  return std::int64_t{row.points} - row.ledLapBonus - row.mostLedBonus - row.correction;
}

// The standings after races[i] with their gaps to the standings before.
struct StandingsAfter {
  // gaps[k] belongs to rows[k], and k + 1 is the position written.
  std::vector<SeasonRow> rows;
  std::vector<StandingGap> gaps;
};
// i must be an index into replay.races. For the first race the standings before are an empty list,
// as i - 1 would wrap round.
StandingsAfter Standings(const SeasonReplay& replay, std::size_t i) {
  StandingsAfter after{ReplayedStandingsRows(replay, i), {}};
  const std::vector<SeasonRow> before =
      i == 0 ? std::vector<SeasonRow>{} : ReplayedStandingsRows(replay, i - 1);
  after.gaps = StandingsGaps(after.rows, before);
  return after;
}

constexpr std::string_view JsonFormat = "stintor season";

// Must keep the order of the fields in StandingsCsv, as nothing else ties a heading to its value.
// ExportKindOf knows a file by this exact line, so a changed heading needs the old list kept
// there, as is done for the race header.
std::vector<std::string> StandingsHeader() {
  return {"position",     "car",           "driver",       "points",
          "starts",       "wins",          "poles",        "laps completed",
          "laps led",     "top 5",         "top 10",       "best finish",
          "worst finish", "behind leader", "behind ahead", "move"};
}

std::vector<std::string> RaceHeader() {
  return {"finish",         "start",      "car",         "driver",
          "laps completed", "laps led",   "base points", "led lap bonus",
          "most led bonus", "correction", "points",      "correction reason"};
}

// Matches on the name as stored, before any conversion to UTF-8. The pointers lead into
// race.corrections and hold only as long as it does.
std::vector<const Correction*> CorrectionsOf(const ReplayedRace& race, const RaceRow& row) {
  std::vector<const Correction*> of;
  for (const Correction& c : race.corrections) {
    if (c.driverName == row.driverName) of.push_back(&c);
  }
  return of;
}

std::string StandingsCsv(const SeasonReplay& replay, CodePage page) {
  std::string text = CsvRecord(StandingsHeader());
  // Also keeps size() - 1 below from wrapping round.
  if (replay.races.empty()) return text;
  const StandingsAfter after = Standings(replay, replay.races.size() - 1);
  for (std::size_t k = 0; k < after.rows.size(); ++k) {
    const SeasonRow& row = after.rows[k];
    const StandingGap& gap = after.gaps[k];
    const std::string fields[] = {Number(static_cast<std::int64_t>(k + 1)),
                                  Car(row.carNumber),
                                  CsvText(Utf8Text(row.driverName, page)),
                                  Number(row.points),
                                  Number(row.starts),
                                  Number(row.wins),
                                  Number(row.poles),
                                  Number(row.lapsCompleted),
                                  Number(row.lapsLed),
                                  Number(row.top5),
                                  Number(row.top10),
                                  Number(row.bestFinish),
                                  Number(row.worstFinish),
                                  Number(gap.behindLeader),
                                  gap.behindAhead ? Number(*gap.behindAhead) : "",
                                  MoveText(gap)};
    text += CsvRecord(fields);
  }
  return text;
}

// The reasons of a driver's corrections in a race; the correction column
// holds their sum, so with more than one each says its own points after it.
std::string Reasons(const std::vector<const Correction*>& corrections, CodePage page) {
  std::string reasons;
  for (const Correction* c : corrections) {
    // With several corrections the first leaves at least its points in the text, even if its
    // reason is empty, so the separator is not missed.
    if (!reasons.empty()) reasons += "; ";
    reasons += Utf8Text(c->reason, page);
    if (corrections.size() > 1) reasons += " (" + SignedNumber(c->points) + ")";
  }
  return reasons;
}

// In each line the base points, the two bonuses and the correction add up to the points. The
// reasons are joined before CsvText, so its check looks at the start of the whole field.
std::string RaceCsv(const ReplayedRace& race, CodePage page) {
  std::string text = CsvRecord(RaceHeader());
  for (const RaceRow* row : InFinishingOrder(race.raceRows)) {
    const std::string fields[] = {
        Number(row->finishPos),     Number(row->startPos),
        Car(row->carNumber),        CsvText(Utf8Text(row->driverName, page)),
        Number(row->lapsCompleted), Number(row->lapsLed),
        Number(BasePoints(*row)),   Number(row->ledLapBonus),
        Number(row->mostLedBonus),  Number(row->correction),
        Number(row->points),        CsvText(Reasons(CorrectionsOf(race, *row), page))};
    text += CsvRecord(fields);
  }
  return text;
}

// JSON built as text: members and items are already JSON.
std::string Member(std::string_view name, const std::string& value) {
  return JsonString(name) + ":" + value;
}
// Keeps the members in the order given, which ExportKindOf relies on. A length above 1 means a
// member already follows the brace, so a comma is due.
std::string Object(std::initializer_list<std::string> members) {
  std::string text = "{";
  for (const std::string& member : members) {
    if (text.size() > 1) text += ",";
    text += member;
  }
  return text + "}";
}
// between must hold the comma itself; no items give [].
std::string Array(const std::vector<std::string>& items, const char* between = ",") {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += between;
    text += items[i];
  }
  return text + "]";
}
std::string Text(std::string_view text, CodePage page) { return JsonString(Utf8Text(text, page)); }
// A figure of a report as read: a number, or null where it is none.
std::string Figure(float value) { return std::isfinite(value) ? Fixed3(value) : "null"; }

// Lists the whole calendar, scored or not, and numbers the races by their place in it.
std::string CalendarJson(const SeasonReplay& replay, CodePage page) {
  std::vector<std::string> races;
  for (std::size_t i = 0; i < replay.calendar.size(); ++i) {
    const CalendarEntry& e = replay.calendar[i];
    races.push_back(
        Object({Member("race", Number(static_cast<std::int64_t>(i + 1))),
                Member("event", Text(e.eventName, page)), Member("track", Text(e.trackName, page)),
                Member("cars", Number(e.carCount)), Member("raceType", Number(e.raceType)),
                Member("aiStrength", Number(e.aiStrength)),
                Member("realStrength", Number(e.realStrength))}));
  }
  return Array(races, ",\n");
}

// No report gives null, not an empty list. The position is the row's place in the report; speed
// and seconds are both written whatever the mode, each null if not finite.
std::string QualifyingJson(const std::optional<QualifyingReport>& report, CodePage page) {
  if (!report) return "null";
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < report->rows.size(); ++k) {
    const QualifyingReportRow& row = report->rows[k];
    rows.push_back(Object({Member("position", Number(static_cast<std::int64_t>(k + 1))),
                           Member("driver", Text(row.driverName, page)),
                           Member("speed", Figure(row.qualSpeed)),
                           Member("seconds", Figure(row.gridSeconds))}));
  }
  return Object({Member("mode", JsonString(report->bySpeed ? "speed" : "time")),
                 Member("rows", Array(rows))});
}

std::string ResultJson(const ReplayedRace& race, CodePage page) {
  std::vector<std::string> rows;
  for (const RaceRow* row : InFinishingOrder(race.raceRows)) {
    rows.push_back(Object(
        {Member("finish", Number(row->finishPos)), Member("start", Number(row->startPos)),
         Member("car", JsonString(Car(row->carNumber))),
         Member("driver", Text(row->driverName, page)),
         Member("lapsCompleted", Number(row->lapsCompleted)),
         Member("lapsLed", Number(row->lapsLed)), Member("basePoints", Number(BasePoints(*row))),
         Member("ledLapBonus", Number(row->ledLapBonus)),
         Member("mostLedBonus", Number(row->mostLedBonus)),
         Member("correction", Number(row->correction)), Member("points", Number(row->points))}));
  }
  return Array(rows);
}

std::string CorrectionsJson(const ReplayedRace& race, CodePage page) {
  std::vector<std::string> corrections;
  for (const Correction& c : race.corrections) {
    corrections.push_back(
        Object({Member("line", Number(c.line)), Member("driver", Text(c.driverName, page)),
                Member("points", Number(c.points)), Member("reason", Text(c.reason, page))}));
  }
  return Array(corrections);
}

// Gives the standings after races[i], where StandingsCsv gives only the last. The move and its
// places are two members here; the CSV joins them in one field.
std::string StandingsJson(const SeasonReplay& replay, std::size_t i, CodePage page) {
  const StandingsAfter after = Standings(replay, i);
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < after.rows.size(); ++k) {
    const SeasonRow& row = after.rows[k];
    const StandingGap& gap = after.gaps[k];
    rows.push_back(Object(
        {Member("position", Number(static_cast<std::int64_t>(k + 1))),
         Member("car", JsonString(Car(row.carNumber))),
         Member("driver", Text(row.driverName, page)), Member("points", Number(row.points)),
         Member("starts", Number(row.starts)), Member("wins", Number(row.wins)),
         Member("poles", Number(row.poles)), Member("lapsCompleted", Number(row.lapsCompleted)),
         Member("lapsLed", Number(row.lapsLed)), Member("top5", Number(row.top5)),
         Member("top10", Number(row.top10)), Member("bestFinish", Number(row.bestFinish)),
         Member("worstFinish", Number(row.worstFinish)),
         Member("behindLeader", Number(gap.behindLeader)),
         Member("behindAhead", gap.behindAhead ? Number(*gap.behindAhead) : "null"),
         Member("move", JsonString(MoveName(gap.move))), Member("places", Number(gap.places))}));
  }
  return Array(rows);
}

}  // namespace

// A field with a comma, a quote or a line break is put in quotes and its own quotes are doubled: A
// "B" becomes "A ""B""". The line ends in CR LF, after the last record too.
std::string CsvRecord(std::span<const std::string> fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    const std::string& field = fields[i];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      record += field;
      continue;
    }
    record += '"';
    for (const char c : field) {
      if (c == '"') record += '"';
      record += c;
    }
    record += '"';
  }
  return record + "\r\n";
}

// A spreadsheet may read a cell that starts with one of these as a formula, even from a quoted
// field, so an apostrophe goes in front: -x becomes '-x. The figures skip this, so that -25 stays
// a number. Quoting comes afterwards, in CsvRecord.
std::string CsvText(std::string_view text) {
  const bool formula =
      !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  return (formula ? "'" : "") + std::string(text);
}

// start must hold the whole heading line with its CR LF, or for JSON everything up to the comma
// after the format name; a shorter one gives none. Nothing after that is looked at, not even the
// JSON version.
std::optional<ExportKind> ExportKindOf(std::string_view start) {
  if (start.starts_with("{" + JsonString("format") + ":" + JsonString(JsonFormat) + ",")) {
    return ExportKind::Json;
  }
  // Earlier versions wrote each correction's points in front of its reason.
  std::vector<std::string> earlierRace = RaceHeader();
  earlierRace.back() = "correction reasons";
  for (const auto& header : {StandingsHeader(), RaceHeader(), earlierRace}) {
    if (start.starts_with(CsvRecord(header))) return ExportKind::Csv;
  }
  return std::nullopt;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Without the cast a byte of 0x80 or more is negative where char is signed, would count as
    // below 0x20 and break a UTF-8 letter into escapes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char Hex[] = "0123456789abcdef";
      out += "\\u00";
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// standings.csv comes first and is there even with no race. A race whose result was not found gets
// no file, though SeasonJson still lists it.
std::vector<ExportedFile> SeasonCsvFiles(const SeasonReplay& replay, CodePage page) {
  std::vector<ExportedFile> files{{"standings.csv", StandingsCsv(replay, page)}};
  for (const ReplayedRace& race : replay.races) {
    if (race.resultFound)
      files.push_back({"race" + race.raceNumberText + ".csv", RaceCsv(race, page)});
  }
  return files;
}

// qualifying runs in step with replay.races; it may be shorter, and a race past its end gets null.
std::string SeasonJson(const SeasonReplay& replay,
                       std::span<const std::optional<QualifyingReport>> qualifying, CodePage page) {
  std::vector<std::string> races;
  for (std::size_t i = 0; i < replay.races.size(); ++i) {
    const ReplayedRace& race = replay.races[i];
    races.push_back(
        Object({Member("race", Number(race.raceNumber)),
                Member("event", Text(race.calendar.eventName, page)),
                Member("track", Text(race.calendar.trackName, page)),
                Member("resultFound", race.resultFound ? "true" : "false"),
                Member("qualifying",
                       QualifyingJson(i < qualifying.size() ? qualifying[i] : std::nullopt, page)),
                Member("result", ResultJson(race, page)),
                Member("corrections", CorrectionsJson(race, page)),
                Member("standings", StandingsJson(replay, i, page))}));
  }
  // The calendar gives the full number of races, replay.races those replayed. An empty calendar
  // has 0 of 0 and still does not count as complete.
  const auto raceCount = static_cast<std::int64_t>(replay.calendar.size());
  const auto scored = static_cast<std::int64_t>(replay.races.size());
  // format must stay first, with no white space up to the comma after it, as ExportKindOf compares
  // those characters exactly. The line breaks before the two arrays are plain white space to a
  // JSON reader.
  return Object({Member("format", JsonString(JsonFormat)), Member("version", "1"),
                 Member("codePage", JsonString(page == CodePage::Dos437 ? "437" : "1252")),
                 Member("raceCount", Number(raceCount)), Member("racesScored", Number(scored)),
                 Member("complete", scored == raceCount && raceCount > 0 ? "true" : "false"),
                 Member("calendar", "\n" + CalendarJson(replay, page)),
                 Member("races", "\n" + Array(races, ",\n"))}) +
         "\n";
}

}  // namespace stintor
