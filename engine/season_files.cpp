/*
 * Turns a SeasonFile into a bare name or a path in the utility folder, and tells whether a given
 * name is such a file. The spelling comes from NameIn, and the public functions differ in the race
 * text and the build they hand it. The tests go the same way round: they build the expected name
 * and compare it whole, letter case aside, instead of taking the given name apart.
 */
#include "engine/season_files.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/dos_path.h"

namespace stintor {

namespace {

// Only the names that start with nn depend on the race; for the others nn is ignored and may be
// empty.
std::string NameIn(const std::string& nn, const BuildConfig& config, SeasonFile file) {
  switch (file) {
    case SeasonFile::Settings:
      return std::string(config.settingsFileName);
    case SeasonFile::Calendar:
      return "stintor.cal";
    case SeasonFile::QualifyingReport:
      return nn + "qual_r.stn";
    case SeasonFile::StoredRaceResult:
      return nn + "race.stn";
    case SeasonFile::StandingsReport:
      return nn + "stand.stn";
    case SeasonFile::PointsTable:
      return std::string(config.pointsTableName);
    case SeasonFile::TempTable:
      return std::string(config.tempTableName);
    case SeasonFile::MissingCars:
      return "missing.txt";
    case SeasonFile::Journal:
      return "stintor.jnl";
    case SeasonFile::DamagedJournal:
      return "stintor.jnl.damaged";
    case SeasonFile::ForeignJournal:
      return "stintor.jnl.foreign";
    case SeasonFile::SeasonPage:
      return "season.html";
    case SeasonFile::TableBackup:
      return std::string(config.pointsTableName) + ".bak";
    case SeasonFile::StandingsBackup:
      return nn + "stand.stn.bak";
    case SeasonFile::KeptReplay:
      return "season.rpl";
    case SeasonFile::Corrections:
      return "stintor.cor";
    case SeasonFile::NewSeasonMark:
      return "stintor.new";
  }
  return {};
}

// Has to list the same files for which NameIn uses nn. With one left out, NameIsSeasonFile would
// build its name without a number and "05stand.stn" would not match.
bool IsRaceFile(SeasonFile file) {
  return file == SeasonFile::QualifyingReport || file == SeasonFile::StoredRaceResult ||
         file == SeasonFile::StandingsReport || file == SeasonFile::StandingsBackup;
}

// NN at the start of a race file's name: at least two digits, a race number;
// empty when the name begins with none.
std::string LeadingRaceNumber(std::string_view name) {
  std::size_t digits = 0;
  int number = 0;
  // Stopping after three digits keeps number at 999 or less, so it cannot overflow.
  while (digits < name.size() && digits < 3 && name[digits] >= '0' && name[digits] <= '9') {
    number = number * 10 + (name[digits++] - '0');
  }
  // Spelling the number again refuses other forms: "5race.stn" reads as 5, which is spelt "05",
  // and "005" fails likewise, while "100" passes. 255 is the most that CurrentRace's raceNumber
  // can hold.
  if (digits == 0 || number > 255 || RaceNumberText(number) != name.substr(0, digits)) return {};
  return std::string(name.substr(0, digits));
}

std::string InFolder(const Workspace& workspace, const std::string& name) {
  const std::string& dir = workspace.paths.utilityDir;
  // Never the root's: an engine that has not started up has no folder.
  return dir.empty() ? name : dir + "\\" + name;
}

}  // namespace

std::string RaceNumberText(int raceNumber) {
  char text[16];
  // The width is a minimum: 5 gives "05", 100 stays "100".
  std::snprintf(text, sizeof text, "%02d", raceNumber);
  return text;
}

std::string SeasonFileName(const Engine& engine, SeasonFile file) {
  return NameIn(engine.race.raceNumberText, engine.config, file);
}

// The name keeps its case: a file made here is made as the build spells it.
std::string SeasonFilePath(const Engine& engine, SeasonFile file) {
  return InFolder(engine, SeasonFileName(engine, file));
}

std::string SeasonFilePath(const Engine& engine, SeasonFile file, const BuildConfig& build) {
  // Only the names come from build; the folder and the race number stay the engine's.
  return InFolder(engine, NameIn(engine.race.raceNumberText, build, file));
}

std::string SeasonFilePathOfRace(const Workspace& workspace, SeasonFile file,
                                 const CurrentRace& race) {
  return InFolder(workspace, SeasonFileNameOfRace(workspace, file, race));
}

std::string SeasonFileNameOfRace(const Workspace& workspace, SeasonFile file,
                                 const CurrentRace& race) {
  // Uses the race's text, not its raceNumber, so raceNumberText must be filled for a race's file;
  // NoRace would give "race.stn".
  return NameIn(race.raceNumberText, workspace.config, file);
}

bool NameIsSeasonFile(const Workspace& workspace, std::string_view name, SeasonFile file) {
  const std::string lower = host::ToLower(name);
  std::string nn;
  if (IsRaceFile(file)) {
    // The number is taken from the name itself, so a file of any race matches, not just the
    // current one.
    nn = LeadingRaceNumber(lower);
    if (nn.empty()) return false;
  }
  return lower == host::ToLower(NameIn(nn, workspace.config, file));
}

bool NameIsAnySeasonFile(const Workspace& workspace, std::string_view name) {
  // The loop over AllSeasonFiles knows only this workspace's build, so the names that the builds
  // spell for themselves are compared here first.
  for (const BuildConfig* build : {&StintorwConfig, &StintorbConfig, &StintaBConfig}) {
    if (host::EqualsIgnoringCase(name, build->settingsFileName) ||
        host::EqualsIgnoringCase(name, build->pointsTableName) ||
        host::EqualsIgnoringCase(name, build->tempTableName)) {
      return true;
    }
  }
  for (const SeasonFile file : AllSeasonFiles) {
    if (NameIsSeasonFile(workspace, name, file)) return true;
  }
  return std::ranges::any_of(SeasonFolders, [&](std::string_view folder) {
    return host::EqualsIgnoringCase(name, folder);
  });
}

}  // namespace stintor
