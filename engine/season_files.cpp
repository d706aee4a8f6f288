#include "engine/season_files.h"

namespace stintor {

namespace {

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
  }
  return {};
}

std::string InFolder(const Workspace& workspace, const std::string& name) {
  const std::string& dir = workspace.paths.utilityDir;
  // Never the root's: an engine that has not started up has no folder.
  return dir.empty() ? name : dir + "\\" + name;
}

}  // namespace

std::string SeasonFileName(const Engine& engine, SeasonFile file) {
  return NameIn(engine.race.raceNumberText, engine.config, file);
}

// The name keeps its case: a file made here is made as the build spells it.
std::string SeasonFilePath(const Engine& engine, SeasonFile file) {
  return InFolder(engine, SeasonFileName(engine, file));
}

std::string SeasonFilePath(const Engine& engine, SeasonFile file, const BuildConfig& build) {
  return InFolder(engine, NameIn(engine.race.raceNumberText, build, file));
}

std::string SeasonFilePathOfRace(const Workspace& workspace, SeasonFile file,
                                 const CurrentRace& race) {
  return InFolder(workspace, SeasonFileNameOfRace(workspace, file, race));
}

std::string SeasonFileNameOfRace(const Workspace& workspace, SeasonFile file,
                                 const CurrentRace& race) {
  return NameIn(race.raceNumberText, workspace.config, file);
}

}  // namespace stintor
