// A race weekend for the stinta_b suites: a utility and a sim directory with
// three cars, and the stand-in sim behind the start file, playing the
// qualifying script until a qualifying result is saved, then the race one.
// The start file is a shell script; on Windows, where no shell runs it, the
// season tests' start file (tests/support/season_sim.cpp), whose variables
// the weekend sets for its life.
#pragma once

#include <filesystem>
#include <string>

#include "test_support.h"

namespace stintor::dos::test {

namespace fs = std::filesystem;

// The three cars of the field, the player's first.
inline const char* const FieldCars[] = {"t_player.car", "car2.car", "car3.car"};
inline constexpr const char* PlayerName = "Pat Player";

class DosWeekend {
 public:
  // raceType 1 needs the real grid too, which is not written.
  explicit DosWeekend(int raceType = 0);

  // The settings file of a later start at race 1.
  void WriteSettings();
  // What the stand-in does before and after a qualifying result is saved.
  void QualifyingScript(const std::string& commands);
  void RaceScript(const std::string& commands);
  // The usual sessions: a saved qualifying (its saved game under the name
  // the program reads), a saved race.
  void SimQualifies(const std::string& saveFile = "racesave.bin");
  void SimRaces();
  // What the stand-in's `record` command wrote, run after run.
  std::string Recorded() const;

  stintor::test::TempDir dir;
  stintor::test::Workspace ws;

#ifdef _WIN32
 private:
  // The start file's variables: the race, the folder of its scripts, the
  // stand-in.
  struct StartFileVariables {
    explicit StartFileVariables(const fs::path& folder);
    stintor::test::ScopedEnv race;
    stintor::test::ScopedEnv scripts;
    stintor::test::ScopedEnv standIn;
  } startFileVariables_{dir.path()};
#endif
};

// The car files' bytes and race.cfg's, to compare after a session.
std::string SimFilesSnapshot(const stintor::test::Workspace& ws);

}  // namespace stintor::dos::test
