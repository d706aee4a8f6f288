#include "season_files.h"

namespace stintor {

std::string SeasonFileName(const Engine& engine, SeasonFile file) {
  const std::string& nn = engine.race.raceNumberText;
  switch (file) {
    case SeasonFile::Settings:
      return std::string(engine.config.settingsFileName);
    case SeasonFile::Calendar:
      return "stintor.cal";
    case SeasonFile::QualifyingReport:
      return nn + "qual_r.stn";
    case SeasonFile::StoredRaceResult:
      return nn + "race.stn";
    case SeasonFile::StandingsReport:
      return nn + "stand.stn";
    case SeasonFile::PointsTable:
      return std::string(engine.config.pointsTableName);
    case SeasonFile::TempTable:
      return std::string(engine.config.tempTableName);
    case SeasonFile::MissingCars:
      return "missing.txt";
    case SeasonFile::Journal:
      return "stintor.jnl";
    case SeasonFile::SeasonPage:
      return "season.html";
    case SeasonFile::TableBackup:
      return std::string(engine.config.pointsTableName) + ".bak";
  }
  return {};
}

// The name keeps its case: a file made here is made as the build spells it.
std::string SeasonFilePath(const Engine& engine, SeasonFile file) {
  const std::string& dir = engine.paths.utilityDir;
  // Never the root's: an engine that has not started up has no folder.
  return dir.empty() ? SeasonFileName(engine, file) : dir + "\\" + SeasonFileName(engine, file);
}

}  // namespace stintor
