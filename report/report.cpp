/*
 * Takes a run of stintor_report from its arguments to its exit status. RunReport reads the
 * options, fixes the export's target, moves into the utility folder and hands a Run to Execute.
 * Execute claims the folder, reads the calendar and the settings files, replays the scored races
 * once and gives that replay to the page, the check, the rebuild or the export; a new season
 * branches off before all this. Problems are printed where they are met and remembered in two
 * flags of Run, by which the later steps decide whether to go on and which status to return.
 */
#include "report/report.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/corrections.h"
#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/new_season.h"
#include "engine/qualifying.h"
#include "engine/records.h"
#include "engine/season_files.h"
#include "engine/season_table.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"
#include "report/export_target.h"
#include "report/report_messages.h"
#include "report/season_export.h"
#include "report/season_page.h"
#include "report/season_replay.h"
#include "report/table_audit.h"

namespace stintor::report {
namespace {

constexpr const char* Program = "stintor_report";
constexpr std::size_t ReportLineLimit = 149;

enum class Mode { Page, Check, Rebuild, ExportCsv, ExportJson, NewSeason };

// Every engine message is one line on standard error.
class ReportUi : public EngineUi {
 public:
  explicit ReportUi(std::FILE* err) : err_(err) {}
  void Show(const Notice& notice) override {
    std::fprintf(err_, "%s: %s\n", Program, ReportMessageText(notice).c_str());
  }
  // Answers no at once instead of waiting for a player: a step that failed is told and not tried
  // again from here.
  bool AskRetry(const Notice& notice) override {
    Show(notice);
    return false;
  }
  void AskStartFile(std::string&) override {}

 private:
  std::FILE* err_;
};

struct Options {
  Mode mode = Mode::Page;
  std::string folder = ".";
  std::string exportTarget;  // --export's folder or file, as given
  CodePage codePage = CodePage::Windows1252;
  bool help = false;
  bool beforeEnd = false;  // --new-season before the last race
};

bool Exporting(Mode mode) { return mode == Mode::ExportCsv || mode == Mode::ExportJson; }

// Gives nothing after a line on err at the first argument that does not fit. --help does not end
// the reading, so a wrong option beside it is still refused. The rules for --code-page and
// --before-end are tested after the loop, so that either may come before or after the mode it goes
// with.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::FILE* err) {
  Options options;
  bool folderGiven = false;
  bool modeGiven = false;
  bool codePageGiven = false;
  auto takeMode = [&](Mode mode) {
    // A second mode is refused even when it repeats the first, as in --check --check. The message
    // names the smallest group that holds both modes: --check with --rebuild lists two options,
    // --check with --export three, anything with --new-season all four.
    if (modeGiven) {
      const bool newSeason = mode == Mode::NewSeason || options.mode == Mode::NewSeason;
      const bool exporting = Exporting(mode) || Exporting(options.mode);
      std::fprintf(err, "%s: %s go one at a time\n", Program,
                   newSeason   ? "--check, --rebuild, --export and --new-season"
                   : exporting ? "--check, --rebuild and --export"
                               : "--check and --rebuild");
      return false;
    }
    modeGiven = true;
    options.mode = mode;
    return true;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Empty after the last argument. Neither --export nor --code-page accepts an empty value, so a
    // missing one ends in the same message as a wrong one.
    const std::string next = i + 1 < args.size() ? args[i + 1] : "";
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--check" || arg == "--rebuild") {
      if (!takeMode(arg == "--check" ? Mode::Check : Mode::Rebuild)) return std::nullopt;
    } else if (arg == "--new-season") {
      if (!takeMode(Mode::NewSeason)) return std::nullopt;
    } else if (arg == "--before-end") {
      options.beforeEnd = true;
    } else if (arg == "--export") {
      // Both values must be there: in --export csv out the option has index 0 and the folder index
      // 2, so it takes three arguments at least.
      if ((next != "csv" && next != "json") || i + 2 >= args.size()) {
        std::fprintf(err, "%s: --export takes csv FOLDER or json FILE\n", Program);
        return std::nullopt;
      }
      if (!takeMode(next == "csv" ? Mode::ExportCsv : Mode::ExportJson)) return std::nullopt;
      options.exportTarget = args[i + 2];
      i += 2;
    } else if (arg == "--code-page") {
      if (next != "437" && next != "1252") {
        std::fprintf(err, "%s: --code-page takes 437 or 1252\n", Program);
        return std::nullopt;
      }
      options.codePage = next == "437" ? CodePage::Dos437 : CodePage::Windows1252;
      // Kept apart from the value, since a given 1252 looks the same as the default.
      codePageGiven = true;
      ++i;
    } else if (arg.starts_with("-") && arg != "-") {
      std::fprintf(err, "%s: unknown option '%s'\n", Program, arg.c_str());
      return std::nullopt;
    } else if (folderGiven) {
      std::fprintf(err, "%s: one utility folder only ('%s' is a second)\n", Program, arg.c_str());
      return std::nullopt;
    } else {
      folderGiven = true;
      options.folder = arg;
    }
  }
  // Neither of these two modes uses the code page, so one given would be ignored without a word.
  if (codePageGiven && (options.mode == Mode::Check || options.mode == Mode::NewSeason)) {
    std::fprintf(err, "%s: --code-page goes with the page, --rebuild and --export\n", Program);
    return std::nullopt;
  }
  if (options.beforeEnd && options.mode != Mode::NewSeason) {
    std::fprintf(err, "%s: --before-end goes with --new-season only\n", Program);
    return std::nullopt;
  }
  return options;
}

// The folder as a DOS path; a relative one from the working directory.
std::string FolderDosPath(const std::string& folder) {
  if (std::filesystem::path(folder).is_absolute()) return host::ToDosPath(folder);
  std::string dos = host::CurrentDir();
  if (!dos.ends_with('\\')) dos += '\\';
  for (const char c : folder) dos += c == '/' ? '\\' : c;
  return dos;
}

// One run's state: the engine of the utility folder and what went wrong.
struct Run {
  Run(std::FILE* output, std::FILE* errors) : out(output), err(errors), ui(errors) {}
  std::FILE* out;
  std::FILE* err;
  ReportUi ui;
  // Built from ui, so ui must stay declared above it: members are made in the order of their
  // declaration.
  Engine engine{StintorReportConfig, ui};
  bool seasonFilesOk = true;  // nothing was missing or damaged, stintor.cor included
  // A season file other than stintor.cor was missing or damaged: the
  // season cannot be recomputed as it was played.
  bool seasonUnreadable = false;
  CodePage codePage = CodePage::Windows1252;  // the page's, as the export's

  // Raises both flags, and nothing lowers them again. A fault that leaves the season fit to
  // recompute, such as a bad line of stintor.cor, must not be told through here, for --check
  // compares nothing once seasonUnreadable is set.
  void Problem(const std::string& file, const std::string& what) {
    std::fprintf(err, "%s: %s: %s\n", Program, file.c_str(), what.c_str());
    seasonFilesOk = false;
    seasonUnreadable = true;
  }
};

// The settings files of the programs: the one furthest on tells how many
// races are scored (the demo and a season played with both window builds
// keep both). Sets the sim's paths from it for the player's name.
std::optional<int> ScoredRaces(Run& run, std::int32_t raceCount) {
  std::optional<StoredSettings> furthest;
  std::string furthestName;
  // The order matters for a tie: only a higher race number replaces the first find, so with equal
  // numbers the file of StintorwConfig is taken.
  for (const BuildConfig* build : {&StintorwConfig, &StintorbConfig}) {
    const std::string name(build->settingsFileName);
    const std::string path = SeasonFilePath(run.engine, SeasonFile::Settings, *build);
    if (!host::Exists(path)) continue;
    const auto bytes = host::ReadWholeFile(path);
    const auto stored = bytes ? DecodeSettings(*bytes) : std::nullopt;
    if (!stored) {
      // A damaged file is told but does not end the search: the other one may still give the race
      // number. The flags stay raised even if it does.
      run.Problem(name, "damaged (2 bytes or fewer) or unreadable");
      continue;
    }
    if (!furthest || stored->raceNumber > furthest->raceNumber) {
      furthest = stored;
      furthestName = name;
    }
  }
  if (!furthest) {
    // Said only when nothing was told yet: a damaged file has already had its line, and a second
    // one calling it missing would be wrong.
    if (run.seasonFilesOk) run.Problem("stinta.ini, stintor.ini", "missing (no season started)");
    return std::nullopt;
  }
  // The number is that of the race to come: 6 means five races scored, 1 means none. The max keeps
  // a stored 0 or less from giving a negative count, which would later be used to index the
  // calendar.
  const int scored = std::max(0, furthest->raceNumber - 1);
  // One past the last race is in order and means a finished season: with 10 races, number 11 gives
  // 10 scored, while 12 gives 11 and is refused.
  if (scored > raceCount) {
    run.Problem(furthestName, "damaged: it holds race " + std::to_string(furthest->raceNumber) +
                                  ", the calendar has " + std::to_string(raceCount));
    return std::nullopt;
  }
  // The start file must be in place first: SplitStartFile is given only the engine to work from,
  // and the player's name is read by way of the engine after it.
  run.engine.paths.simStartFile = furthest->simStartFile;
  SplitStartFile(run.engine);
  run.engine.entries.playerName = ReadPlayerName(run.engine);
  return scored;
}

// What the corrections file left out: every line of it, one to a line. The
// season is recomputed with the other lines all the same.
void SayCorrectionProblems(Run& run, const SeasonReplay& replay) {
  for (const CorrectionProblem& problem : replay.correctionProblems) {
    std::fprintf(run.err, "%s: %s\n", Program,
                 ReportMessageText(CorrectionNotice(problem)).c_str());
    // Only this flag, not Problem: the other lines still give a season to recompute, so --check
    // goes on and just ends with status 3, while --rebuild writes nothing.
    run.seasonFilesOk = false;
  }
}

std::string RaceList(int races) {
  return races == 1 ? "race 01" : "races 01 to " + RaceNumberText(races);
}

// Tells each replayed race in order, the found ones on out and the missing or empty ones through
// Problem. A gap in the stored results raises the flags here, so this must run before the modes
// look at them.
void SayProgress(Run& run, const SeasonReplay& replay) {
  for (const ReplayedRace& race : replay.races) {
    if (race.resultFound) {
      std::fprintf(run.out, "race %s, %s at %s: %zu drivers scored\n", race.raceNumberText.c_str(),
                   race.calendar.eventName.c_str(), race.calendar.trackName.c_str(),
                   race.raceRows.size());
    } else {
      run.Problem(race.raceNumberText + "race.stn", "missing or unreadable");
    }
    if (race.resultFound && race.raceRows.empty()) {
      run.Problem(race.raceNumberText + "race.stn", "damaged: it holds no result lines");
    }
  }
}

// A season file's bytes; nothing when it is not there. One that is there
// but cannot be read is a problem.
std::optional<std::string> ReadSeasonFile(Run& run, SeasonFile file) {
  // Both a missing and an unreadable file come back as nothing; the caller tells them apart by the
  // flags, which only the unreadable one raises.
  const std::string path = SeasonFilePath(run.engine, file);
  if (!host::Exists(path)) return std::nullopt;
  const auto bytes = host::ReadWholeFile(path);
  if (!bytes) {
    run.Problem(SeasonFileName(run.engine, file), "unreadable");
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> ReadTable(Run& run) {
  return ReadSeasonFile(run, SeasonFile::PointsTable);
}

// Compares the table in the folder with the replay and writes no file. The differences go to out,
// being the result asked for, and problems to err. Execute calls it only while seasonUnreadable is
// false, and may still turn the status returned here into ExitSeasonFiles.
int Check(Run& run, const SeasonReplay& replay, int races) {
  const std::string name = SeasonFileName(run.engine, SeasonFile::PointsTable);
  const std::optional<std::string> table = ReadTable(run);
  if (!table) {
    // The flag was false on entry, so if it is raised now, ReadTable has already called the file
    // unreadable; saying missing too would be wrong.
    if (!run.seasonUnreadable) run.Problem(name, "missing");
    return ExitSeasonFiles;
  }
  const TableAudit audit = AuditTable(*table, replay, races);
  if (audit.differences.empty()) {
    // The text joined for the corrections is a temporary; it lives to the end of the whole call,
    // so its c_str stays valid while fprintf reads it.
    std::fprintf(run.out, "%s matches the table recomputed from %s%s\n", name.c_str(),
                 RaceList(races).c_str(),
                 audit.corrections == 0
                     ? ""
                     : (" with " + std::to_string(audit.corrections) + " correction" +
                        (audit.corrections == 1 ? "" : "s") + " of stintor.cor")
                           .c_str());
    return ExitDone;
  }
  for (const std::string& difference : audit.differences) {
    std::fprintf(run.out, "%s: %s\n", name.c_str(), difference.c_str());
  }
  for (const std::string& race : audit.racesTwice) {
    std::fprintf(run.out, "%s: it holds race %s twice\n", name.c_str(), race.c_str());
  }
  const std::size_t differences = audit.differences.size();
  std::fprintf(run.out, "%s: %zu difference%s from the table recomputed from %s\n", name.c_str(),
               differences, differences == 1 ? "" : "s", RaceList(std::max(races, 1)).c_str());
  return ExitDifferences;
}

// The page of the season as the table in the folder has it.
int WritePage(Run& run, int races, const SeasonReplay& replay) {
  // Fills the engine with the last scored race and the rows of the table before WriteSeasonPage,
  // which is handed only the engine and the code page. The rows come from the table on the disk,
  // not from the replay, which gives just the calendar line here; a rebuild must therefore write
  // its table first.
  Engine& engine = run.engine;
  if (races > 0) {
    engine.race = CalendarRace(races, replay.calendar[static_cast<std::size_t>(races - 1)]);
  }
  host::TextReader table(SeasonFilePath(engine, SeasonFile::PointsTable));
  // Before race 1 is scored no table is expected, so its absence is no problem then. Later it is
  // told, and the page is still written from what there is.
  if (races > 0 && !table.IsOpen()) {
    run.Problem(SeasonFileName(engine, SeasonFile::PointsTable), "missing or unreadable");
  }
  ReadSeasonRows(table, engine.seasonTable);
  const std::string page = SeasonFileName(engine, SeasonFile::SeasonPage);
  if (!WriteSeasonPage(engine, run.codePage)) {
    std::fprintf(run.err, "%s: %s: could not be written; the old page stays\n", Program,
                 page.c_str());
    return ExitNotWritten;
  }
  std::fprintf(run.out, "%s written (%s)\n", page.c_str(),
               host::ToHostPath(SeasonFilePath(engine, SeasonFile::SeasonPage)).c_str());
  return run.seasonFilesOk ? ExitDone : ExitSeasonFiles;
}

// The rule under an old report's heading keeps its length: the menu-screen
// program draws one equals sign fewer than the window programs.
int RuleLength(const Engine& engine, const std::optional<std::string>& oldReport) {
  // Takes over the old rule's length so that a report that is right otherwise matches byte for
  // byte and is not rewritten for one equals sign.
  if (oldReport) {
    host::TextReader lines = host::TextReader::FromBytes(*oldReport);
    while (const auto line = lines.ReadLine(ReportLineLimit)) {
      const std::string_view text = host::WithoutLineFeed(*line);
      // The first line made of equals signs alone counts. The test for empty is needed, as an
      // empty line has no other character either and would give a rule of length 0.
      if (!text.empty() && text.find_first_not_of('=') == std::string_view::npos) {
        return static_cast<int>(text.size());
      }
    }
  }
  return engine.config.standingsRuleLength;
}

// The standings report of the last scored race from the recomputed table,
// as its standings step writes it: a table made by that race shows the
// race's rows as scored, a merged one the table read back.
std::string LastStandingsText(const Engine& engine, const SeasonReplay& replay,
                              const std::optional<std::string>& oldReport) {
  const ReplayedRace& last = replay.races.back();
  const StandingsReport standings{last.raceNumberText, last.calendar.eventName,
                                  last.calendar.trackName,
                                  ReplayedStandingsRows(replay, replay.races.size() - 1)};
  return host::ToDosText(StandingsReportText(standings, RuleLength(engine, oldReport)));
}

// Keeps the old file under its backup name, which was found free.
bool KeepOld(Run& run, SeasonFile file, SeasonFile backup, const std::string& bytes) {
  // Writes a copy from the bytes read earlier instead of renaming, so the old file stays in place
  // until its replacement is written, and a failure here has not touched it.
  const Engine& engine = run.engine;
  if (host::WriteWholeFile(SeasonFilePath(engine, backup), host::Bytes(bytes)) ==
      host::WriteOutcome::Written) {
    return true;
  }
  std::fprintf(run.err, "%s: %s: could not be written; %s was not changed\n", Program,
               SeasonFileName(engine, backup).c_str(), SeasonFileName(engine, file).c_str());
  return false;
}

bool ReplaceTable(Run& run, const std::string& text, const std::optional<std::string>& old,
                  int races) {
  const Engine& engine = run.engine;
  const std::string name = SeasonFileName(engine, SeasonFile::PointsTable);
  // The copy comes first: if it cannot be made, the table is not touched. Without an old table
  // there is nothing to keep.
  if (old && !KeepOld(run, SeasonFile::PointsTable, SeasonFile::TableBackup, *old)) return false;
  const host::WriteOutcome written = WriteSeasonTable(engine, text);
  if (written != host::WriteOutcome::Written) {
    std::fprintf(run.err, "%s: %s: %s; it was not changed\n", Program, name.c_str(),
                 written == host::WriteOutcome::ReadOnly ? "read-only" : "could not be written");
    return false;
  }
  const std::string backup = SeasonFileName(engine, SeasonFile::TableBackup);
  std::fprintf(run.out, "%s rebuilt from %s%s\n", name.c_str(), RaceList(races).c_str(),
               old ? ("; the old table is kept as " + backup).c_str() : "");
  return true;
}

bool ReplaceStandings(Run& run, const std::string& report, const std::optional<std::string>& old) {
  const Engine& engine = run.engine;
  const std::string name = SeasonFileName(engine, SeasonFile::StandingsReport);
  if (old && !KeepOld(run, SeasonFile::StandingsReport, SeasonFile::StandingsBackup, *old)) {
    return false;
  }
  if (host::WriteWholeFile(SeasonFilePath(engine, SeasonFile::StandingsReport),
                           host::Bytes(report)) != host::WriteOutcome::Written) {
    std::fprintf(run.err, "%s: %s: could not be written; it was not changed\n", Program,
                 name.c_str());
    return false;
  }
  const std::string backup = SeasonFileName(engine, SeasonFile::StandingsBackup);
  std::fprintf(run.out, "%s written from it%s\n", name.c_str(),
               old ? ("; the old one is kept as " + backup).c_str() : "");
  return true;
}

// The table and the last race's standings report, each written only when
// it differs from the recomputed one.
int Rebuild(Run& run, const SeasonReplay& replay, int races) {
  Engine& engine = run.engine;
  // Returns before races - 1 is used as an index and before LastStandingsText asks for the last
  // race.
  if (races == 0) {
    std::fprintf(run.out, "no race of the season is scored yet: nothing to rebuild\n");
    return ExitDone;
  }
  // Set before the standings report is read, as its name NNstand.stn follows the engine's race;
  // with another race there, the wrong report would be compared and replaced.
  engine.race = CalendarRace(races, replay.calendar[static_cast<std::size_t>(races - 1)]);
  const std::string& text = replay.tableText;
  const std::optional<std::string> old = ReadTable(run);
  const std::optional<std::string> oldReport = ReadSeasonFile(run, SeasonFile::StandingsReport);
  // Nothing has been written up to here. Any problem of the run stops the rebuild, even a bad line
  // of stintor.cor, because the table would be put in place without that correction.
  if (!run.seasonFilesOk) return ExitSeasonFiles;
  const std::string report = LastStandingsText(engine, replay, oldReport);
  // Compared as bytes in the file's own form; a table that is missing does not match and is
  // written anew.
  const bool tableMatches = old && *old == host::ToDosText(text);
  const bool reportMatches = oldReport && *oldReport == report;
  const std::string name = SeasonFileName(engine, SeasonFile::PointsTable);
  if (tableMatches && reportMatches) {
    std::fprintf(run.out, "%s already matches the table recomputed from %s: nothing written\n",
                 name.c_str(), RaceList(races).c_str());
    return ExitDone;
  }
  // An older backup may be the only copy of a file worth keeping.
  const std::pair<bool, SeasonFile> backups[] = {
      {!tableMatches && old, SeasonFile::TableBackup},
      {!reportMatches && oldReport, SeasonFile::StandingsBackup}};
  // Both backups are looked at before the first write. Tested one at a time, a report's backup in
  // the way would be found only after the table had been replaced. A file that matches or is
  // missing needs no backup, so an old one beside it is no hindrance.
  for (const auto& [kept, backup] : backups) {
    if (kept && host::Exists(SeasonFilePath(engine, backup))) {
      std::fprintf(run.err,
                   "%s: %s already holds an older %s; move it away first. Nothing was "
                   "changed.\n",
                   Program, SeasonFileName(engine, backup).c_str(),
                   backup == SeasonFile::TableBackup ? "table" : "report");
      return ExitBackupExists;
    }
  }
  if (tableMatches) {
    std::fprintf(run.out, "%s already matches the table recomputed from %s\n", name.c_str(),
                 RaceList(races).c_str());
  } else if (!ReplaceTable(run, text, old, races)) {
    return ExitNotWritten;
  }
  // The table comes first; if this fails, a table rebuilt above stays rebuilt, and the status is
  // that of a file not written.
  if (!reportMatches && !ReplaceStandings(run, report, oldReport)) return ExitNotWritten;
  // Last, because the page reads the table back from the disk. Its status becomes the rebuild's.
  return WritePage(run, races, replay);
}

// Where --export writes: the folder or the file as a DOS path, and as the
// player named it.
struct ExportTarget {
  std::string dosPath;
  std::string given;
  CodePage codePage = CodePage::Windows1252;
};

bool WriteExported(Run& run, const std::string& dosPath, const std::string& text,
                   const host::WholeFileOptions& options = {}) {
  if (host::WriteWholeFile(dosPath, host::Bytes(text), options) == host::WriteOutcome::Written) {
    return true;
  }
  std::fprintf(run.err, "%s: %s: could not be written; the export stops here\n", Program,
               host::ToHostPath(dosPath).c_str());
  return false;
}

// The export holds the season recomputed from the stored results with its
// corrections; a table that says otherwise is said.
void SayTableDiffers(Run& run, const SeasonReplay& replay, int races) {
  if (races == 0) return;
  const std::optional<std::string> table = ReadTable(run);
  // A mismatch is only told and does not change the status. A table that is there but unreadable
  // raises the flags through ReadTable, and an export that is then written ends with
  // ExitSeasonFiles.
  if (table && *table == host::ToDosText(replay.tableText)) return;
  const std::string name = SeasonFileName(run.engine, SeasonFile::PointsTable);
  std::fprintf(run.out,
               "%s differs from the table recomputed from %s; the export holds the recomputed "
               "one (--check says how they differ)\n",
               name.c_str(), RaceList(races).c_str());
}

const char* CodePageName(CodePage page) {
  return page == CodePage::Dos437 ? "code page 437" : "code page 1252";
}

// Every file the export would write that it may not, each named with why;
// true when there is none.
bool MayReplace(Run& run, const std::vector<std::string>& dosPaths, ExportKind kind) {
  bool may = true;
  for (const std::string& path : dosPaths) {
    const ExportTargetCheck check = CheckExportTarget(run.engine, path, kind);
    if (check.refusal == ExportRefusal::None) continue;
    std::fprintf(run.err, "%s: %s\n", Program,
                 ExportRefusalText(check, host::ToHostPath(path), kind).c_str());
    may = false;
  }
  return may;
}

// Writes the replayed season as CSV files or as one JSON file. Both ways ask MayReplace about the
// whole set of paths before the first write, so a refusal leaves the target as it was. Only then
// is a differing table told, since after a refusal there is no export to speak of.
int Export(Run& run, const SeasonReplay& replay, int races, Mode mode, const ExportTarget& target) {
  if (mode == Mode::ExportCsv) {
    const std::vector<ExportedFile> files = SeasonCsvFiles(replay, target.codePage);
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const ExportedFile& file : files) paths.push_back(target.dosPath + "\\" + file.name);
    if (!MayReplace(run, paths, ExportKind::Csv)) return ExitUsage;
    SayTableDiffers(run, replay, races);
    // Each file is synced before its rename; the folder once, after the
    // last rename or the first failure.
    host::WholeFileOptions options;
    options.syncFolder = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!WriteExported(run, paths[i], files[i].text, options)) {
        host::SyncFolder(target.dosPath);
        return ExitNotWritten;
      }
    }
    host::SyncFolder(target.dosPath);
    std::fprintf(run.out,
                 "%zu files written in %s (standings.csv and a file a race; UTF-8, the "
                 "names read in %s)\n",
                 files.size(), target.given.c_str(), CodePageName(target.codePage));
  } else {
    if (!MayReplace(run, {target.dosPath}, ExportKind::Json)) return ExitUsage;
    SayTableDiffers(run, replay, races);
    std::vector<std::optional<QualifyingReport>> qualifying;
    // One entry for each replayed race in the same order, even where no report is found, so that
    // entry i belongs to race i of the replay.
    for (const ReplayedRace& race : replay.races) {
      qualifying.push_back(
          ReadQualifyingReport(run.engine, CalendarRace(race.raceNumber, race.calendar)));
    }
    if (!WriteExported(run, target.dosPath, SeasonJson(replay, qualifying, target.codePage))) {
      return ExitNotWritten;
    }
    std::fprintf(run.out, "%s written (UTF-8, the names read in %s)\n", target.given.c_str(),
                 CodePageName(target.codePage));
  }
  return run.seasonFilesOk ? ExitDone : ExitSeasonFiles;
}

// The folder named may be the one above the utility folder (the demo's
// own): without a calendar of its own but with one in its util folder, that
// folder is taken, and said.
void TakeUtilityFolderInside(const Run& run) {
  const std::string calendar = SeasonFileName(run.engine, SeasonFile::Calendar);
  std::string here = host::CurrentDir();
  if (!here.ends_with('\\')) here += '\\';
  // The tests stand in this order for a reason: the folder is changed only when a calendar is
  // missing here and present in util. A calendar here wins even if util holds one too. If the
  // change fails, the run goes on in the folder named, where Execute looks for the calendar.
  if (host::Exists(here + calendar) || !host::Exists(here + "util\\" + calendar) ||
      !host::ChangeDir(here + "util")) {
    return;
  }
  std::fprintf(run.out, "using the utility folder %s\n",
               host::ToHostPath(host::CurrentDir()).c_str());
}

// The finished season into the folder of past seasons, the next one at
// race 1; one line says what was done or why nothing was.
int NewSeason(Run& run, bool beforeEnd) {
  // A journal that waits is a program's to finish: it is looked at, not
  // replayed, and stops the new season.
  if (ClaimWorkspace(run.engine, ClaimMode::LeaveJournal) != StartupStatus::Ok) {
    // A failure with the lock held means that the folder was free but could not be made ready;
    // without the lock, another program is taken to run on it.
    return run.engine.workspaceLock.IsHeld() ? ExitNotWritten : ExitInUse;
  }
  const NewSeasonResult result = StartNewSeason(run.engine, beforeEnd);
  const bool started = result.outcome == NewSeasonOutcome::Started;
  std::fprintf(started ? run.out : run.err, "%s%s\n",
               started ? "" : "stintor_report: ", NewSeasonText(result).c_str());
  // Without a default, so that a compiler can warn when an outcome is added and not given a
  // status. The return after the switch is for a value outside the enum.
  switch (result.outcome) {
    case NewSeasonOutcome::Started:
      return ExitDone;
    case NewSeasonOutcome::NoSettings:
    case NewSeasonOutcome::SettingsUnusable:
    case NewSeasonOutcome::CalendarUnusable:
      return ExitSeasonFiles;
    case NewSeasonOutcome::JournalDamaged:
    case NewSeasonOutcome::JournalWaits:
    case NewSeasonOutcome::NoRaceScored:
    case NewSeasonOutcome::SeasonNotOver:
    case NewSeasonOutcome::NothingToKeep:
    case NewSeasonOutcome::ArchiveUnusable:
    case NewSeasonOutcome::NumbersUsedUp:
      return ExitNewSeasonRefused;
    case NewSeasonOutcome::NotWritten:
    case NewSeasonOutcome::Stuck:
      return ExitNotWritten;
  }
  return ExitNotWritten;
}

// Runs one mode from the claim of the folder to its exit status. Each step needs the one before:
// the calendar's race count bounds the race number of the settings file, that number gives the
// races to replay, and the replay feeds the modes below. A step that yields nothing ends the run
// with its status.
int Execute(Run& run, Mode mode, const ExportTarget& target, bool beforeEnd) {
  // Branches off before the claim, because NewSeason claims the folder itself in another mode and
  // uses no replay made here.
  if (mode == Mode::NewSeason) return NewSeason(run, beforeEnd);
  // A check and an export write nothing in the utility folder: what a run
  // left waits for a program's start.
  const ClaimMode claim =
      mode == Mode::Check || Exporting(mode) ? ClaimMode::LookOnly : ClaimMode::PutBack;
  if (ClaimWorkspace(run.engine, claim) != StartupStatus::Ok) return ExitInUse;
  const std::optional<CalendarLines> calendar = ReadCalendarLines(run.engine);
  if (!calendar) {
    // Run outside a season, the player learns where it looked and where to run it.
    run.Problem("stintor.cal",
                "missing in " + host::ToHostPath(run.engine.paths.utilityDir) +
                    ", so no season is played there. Run stintor_report in the folder of your "
                    "season, the one that holds stintor.cal, or name that folder: "
                    "stintor_report FOLDER");
    return ExitSeasonFiles;
  }
  if (!calendar->complete) {
    run.Problem("stintor.cal", "damaged: fewer race lines than its first line says");
    return ExitSeasonFiles;
  }
  const std::optional<int> races = ScoredRaces(run, calendar->raceCount);
  if (!races) return ExitSeasonFiles;
  const std::optional<SeasonReplay> replay = ReplaySeason(run.engine, *races);
  if (!replay) {
    run.Problem("stintor.cal", "unreadable");
    return ExitSeasonFiles;
  }
  // Only the scored races are looked at; a missing track name in a race to come is not told here.
  // The replay is already made, so the page and the export go on, while --check and --rebuild stop
  // at the flags.
  for (int r = 1; r <= *races; ++r) {
    const CalendarEntry& entry = replay->calendar[static_cast<std::size_t>(r - 1)];
    if (entry.trackProblem != TrackProblem::None) {
      run.Problem("stintor.cal", "damaged: race " + RaceNumberText(r) + " has no track name");
    }
  }
  SayProgress(run, *replay);
  SayCorrectionProblems(run, *replay);
  // Each mode takes what was told so far in its own way. With a missing race result the page and
  // the export are still made, --check compares nothing and --rebuild writes nothing. With only a
  // bad line of stintor.cor, --check still compares.
  switch (mode) {
    case Mode::Page:
      return WritePage(run, *races, *replay);
    case Mode::Check: {
      // Lines left out of stintor.cor hide no difference of the table.
      if (run.seasonUnreadable) return ExitSeasonFiles;
      // The comparison is made and printed in full, then a bad line of stintor.cor puts its own
      // status over the result, even when the table matches.
      const int checked = Check(run, *replay, *races);
      return run.seasonFilesOk ? checked : ExitSeasonFiles;
    }
    case Mode::Rebuild:
      return Rebuild(run, *replay, *races);
    case Mode::ExportCsv:
    case Mode::ExportJson:
      return Export(run, *replay, *races, mode, target);
    case Mode::NewSeason:
      break;  // above
  }
  return ExitUsage;
}

}  // namespace

// The text is a raw string, in which a backslash stands for itself: in cars\t_player.car the \t is
// no tab. RunReport prints it with fputs, so a percent sign would need no doubling.
std::string HelpText() {
  // The past seasons' folders are named with the system's own separator.
  std::string text = R"(Usage: stintor_report [--check | --rebuild] [UTILITY-FOLDER]
       stintor_report [--rebuild] --code-page 437|1252 [UTILITY-FOLDER]
       stintor_report (--export csv FOLDER | --export json FILE)
                      [--code-page 437|1252] [UTILITY-FOLDER]
       stintor_report --new-season [--before-end] [UTILITY-FOLDER]

Writes season.html, the page of a Stintor season, in the utility folder
(the current folder when none is given), or checks or rebuilds the season
table Stintor.pts from the season's stored race results, or keeps the
finished season and starts the next one. A folder without
stintor.cal whose util folder holds one (the demo's own) stands for that
util folder.

The page holds the standings after the last scored race, charts of the
points after each race and of the finishing positions for the leaders and
the player, each race's qualifying order and result with its points and
bonuses, the championship overview, the season's leaders and the calendar.
It is one file with its CSS and SVG inline; it needs no script and fetches
nothing. stintorw, stintorb and stinta_b write it after every standings.

The scored races are races 1 to the one before the race number of the
settings file (stinta.ini of stintorw and stinta_b, stintor.ini of
stintorb; the one further on when both are there). Each is scored from its
stored race result NNrace.stn with its calendar line's car count, by the
scoring and the merge of the programs, from no table on, as a new season
starts. The player's name comes from the sim's cars\t_player.car.

Corrections: stintor.cor in the utility folder, if there, gives or takes
points after a race, one correction a line, as "race | driver | points |
reason" (03 | Ray Hale | -25 | rough driving); lines starting with # are
notes. The driver is named exactly as the race's result names him. The
programs add a race's corrections after its points at its standings; the
page, --check and --rebuild take every correction of every scored race, so
a rebuild takes in a correction written after its race was scored. A bad
line, or one naming no driver of its race, is named with its number and
changes nothing (exit status 3; --check still prints every difference of
the table, --rebuild then writes nothing). Until a rebuild takes in a
correction written after its race was scored, the page says so at its top.

Options:
  --check     recompute the table race by race and print every difference
              from Stintor.pts (a figure, a missing or an extra driver, a
              driver on two lines, a line holding another driver's races, a
              race merged twice; points that differ by just a driver's
              corrections of stintor.cor are said so); nothing is written
  --rebuild   write the recomputed table over Stintor.pts (a temporary file
              renamed over it) after keeping the old table as Stintor.pts.bak,
              and the last race's standings NNstand.stn from it after keeping
              the old one as NNstand.stn.bak, then write season.html. An
              existing backup is never overwritten: move it away first. A
              file that already matches is left alone.
  --export csv FOLDER
              write the season for a spreadsheet into FOLDER, which must be
              there: standings.csv (the standings after the last scored race:
              every column of the standings report, the points behind the
              leader and behind the driver ahead, and the move since the race
              before) and raceNN.csv for each race (its result in finishing
              order with its points, bonuses, the points of its corrections
              and their reasons). Comma separated with a header row, quoted
              as RFC 4180 says, UTF-8; a text that a spreadsheet would run
              as a formula (it begins with =, +, -, @, a tab or a carriage
              return) has an apostrophe in front
  --export json FILE
              write the season as one JSON document for a league's web site:
              the calendar, and each scored race with its qualifying, result,
              corrections and the standings after it (its JSON Schema is
              docs/season.schema.json of the sources)
  --code-page 437|1252
              the code page the season's names are read in, for the page
              (alone or with --rebuild) and for the export: 1252 (the
              Windows sim's, the default) or 437 (the DOS sim's). The
              programs write the page in their sim's: stintorw and stintorb
              in 1252, stinta_b in 437
  --new-season
              keep the finished season in seasons\NN of the utility folder
              (NN = 01 for the first season kept, then 02, ...): every race's
              NNqual_r.stn, NNrace.stn and NNstand.stn, Stintor.pts,
              season.html and the other files of the season move there, with
              a copy of stintor.cal and of the settings files; the season's
              NNqual.stn and NNrace.stn of the sim's folder move into
              seasons\NN\sim. Then the settings files go back to race 1 with
              the same sim. The calendar and the race folders stay. Refused
              while a program runs on the folder, while the journal waits for
              a program's start, before any race is scored, and before the
              last race is scored; nothing is written then
  --before-end
              with --new-season: end the season before its last race (once
              a race is scored)
  -h, --help  show this text

The export is the season recomputed race by race with its corrections, as
--rebuild would write it; a table that differs is said. It writes only the
files named above, each whole, and nothing in the utility folder. Each is a
new file or one that an earlier export of the same kind wrote (a JSON
document that begins with its "format" member, a CSV file whose first line
is an export's header row); it never replaces a file of the season, one in
its races or seasons folders or in the sim's folder, a link, a folder, a
device or a FIFO. Otherwise each such file is named with why, and nothing
is written (exit status 2).

A table that held drivers before race 1 (one kept from an earlier season,
which the programs merge into, or one a race of type 2 needs at its start)
cannot be recomputed: --check shows its extra drivers, and --rebuild would
keep them only in Stintor.pts.bak.

Like the programs, every run first takes the utility folder (it is refused
while a program runs on it) and finishes what an interrupted run of a
program left. A line is printed for each race as it is scored.

Files, in the utility folder:
  stintor.cal              the calendar (read)
  stinta.ini, stintor.ini  the settings files of the programs (read)
  NNrace.stn               the stored race result of race NN (read)
  NNqual_r.stn             the qualifying report of race NN (read, page and
                           export only)
  stintor.cor              the corrections, if any (read)
  Stintor.pts              the season table (read; written by --rebuild)
  Stintor.pts.bak          the table before a --rebuild (written once)
  NNstand.stn              the standings after race NN (the last one written
                           by --rebuild)
  NNstand.stn.bak          the last standings before a --rebuild (written once)
  season.html              the season page (written)
  stintor.jnl              the programs' journal (finished, as at their start)
  seasons\NN               a past season, kept by --new-season
  stintor.new              only while --new-season runs: the past season's
                           folder it fills (a run that did not end is
                           finished by the next start of any program)
and the sim's cars\t_player.car (read, for the player's name).

Examples:
  stintor_report ~/Stintor            write ~/Stintor/season.html
  stintor_report --check              check the table of the current folder
  stintor_report --rebuild ~/Stintor  put the table right after a mended race
  stintor_report --export csv ~/league ~/Stintor
                                      the season as CSV files in ~/league
  stintor_report --export json season.json --code-page 437 ~/Stintor
                                      the season of the DOS sim as JSON
  stintor_report --new-season         after the last race: the next season

Exit status:
  0  the page was written, the table matches, the table was rebuilt, or
     the season was exported
  1  --check found differences; each is printed
  2  wrong options or arguments, or a file that an export may not replace
  3  a season file is missing or damaged; each is named (the page is still
     written from what could be read; --check still prints every
     difference when only lines of stintor.cor were left out)
  4  a file could not be written; the old one stays as it was
  5  a program runs on the utility folder
  6  --rebuild: Stintor.pts.bak or NNstand.stn.bak already exists; nothing
     was changed
  7  --new-season: the season is not over (see --before-end), no race is
     scored or there is nothing else to keep, the journal waits for a
     program's start, a file named seasons is in the way, or the last past
     season's number (seasons\9999) is taken; nothing was changed
)";
  // Turns every backslash of the text into the system's separator: seasons\NN reads seasons/NN
  // where that is a slash. A backslash meant as anything but a separator must therefore not be put
  // into the text.
  std::replace(text.begin(), text.end(), '\\',
               static_cast<char>(std::filesystem::path::preferred_separator));
  return text;
}

// Settles what can be settled without touching the season: the options, the help, and an export
// target of the wrong sort. Only then does it change into the utility folder and begin the run.
// The working directory of the process stays changed afterwards.
int RunReport(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  const std::optional<Options> options = ParseArguments(args, err);
  if (!options) {
    std::fprintf(err, "Try '%s --help'.\n", Program);
    return ExitUsage;
  }
  if (options->help) {
    std::fputs(HelpText().c_str(), out);
    return ExitDone;
  }
  // The export's target is named from the folder the program started in.
  const ExportTarget target{
      options->exportTarget.empty() ? "" : FolderDosPath(options->exportTarget),
      options->exportTarget, options->codePage};
  if (options->mode == Mode::ExportCsv && !host::FolderExists(target.dosPath)) {
    std::fprintf(err,
                 "%s: %s: no such folder (--export csv writes its files into a folder that is "
                 "there); nothing was exported\n",
                 Program, target.given.c_str());
    return ExitUsage;
  }
  // CheckExportTarget would refuse a folder too, but only after the whole season had been
  // replayed.
  if (options->mode == Mode::ExportJson && host::FolderExists(target.dosPath)) {
    std::fprintf(err, "%s: %s: a folder (--export json writes one file); nothing was exported\n",
                 Program, target.given.c_str());
    return ExitUsage;
  }
  // From here on a relative name counts from the utility folder. Started in C:\WORK, --export csv
  // out C:\STINT writes to C:\WORK\out; resolved after this line, the target would be
  // C:\STINT\out.
  if (!host::ChangeDir(FolderDosPath(options->folder))) {
    std::fprintf(err, "%s: %s: not a utility folder that can be opened\n", Program,
                 options->folder.c_str());
    return ExitSeasonFiles;
  }
  Run run(out, err);
  run.codePage = options->codePage;
  // Comes before Execute, so that the claim and the files read after it belong to the folder
  // finally chosen.
  TakeUtilityFolderInside(run);
  return Execute(run, options->mode, target, options->beforeEnd);
}

}  // namespace stintor::report
