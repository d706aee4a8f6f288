#include "engine/launch.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/layouts.h"
#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/process.h"

namespace stintor {
namespace {

constexpr std::string_view RaceConfigTag = "stintor";

void PutInt32(std::span<std::uint8_t, RaceConfigSize> record, std::size_t offset,
              std::int32_t value) {
  host::StoreInt32(record.subspan(offset).first<4>(), value);
}

void SetRaceFields(const CurrentRace& race, std::span<std::uint8_t, RaceConfigSize> record) {
  PutInt32(record, 0, race.realStrength);
  std::copy(RaceConfigTag.begin(), RaceConfigTag.end(), record.begin() + 12);
  record[19] = 0;
  PutInt32(record, 21, race.carCount);
  PutInt32(record, 37, 0);
  PutInt32(record, 45, race.temperature);
  record[52] = race.windDirection;
  PutInt32(record, 53, race.windSpeed);
  PutInt32(record, 70, 0);
}

// Gives path its file name the first time a launch needs it.
void CompleteName(std::string& path, const std::string& directory, const std::string& name) {
  if (path.find(name) == std::string::npos) path = host::ToLower(directory + name);
}

std::string SimDirWithoutBackslash(const Engine& engine) {
  std::string dir = engine.paths.simDir;
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

std::optional<Message> RefusalMessage(host::PatchRefusal refusal) {
  switch (refusal) {
    case host::PatchRefusal::None:
    case host::PatchRefusal::NotThere:
      break;
    case host::PatchRefusal::LinkOutOfFolder:
      return Message::RaceConfigLinkedOut;
    case host::PatchRefusal::HardLinked:
      return Message::RaceConfigHardLinked;
    case host::PatchRefusal::ReadOnly:
      return Message::RaceConfigReadOnly;
  }
  return std::nullopt;
}

// A race.cfg that is there but cannot take the patch stops the launch
// (shown): the sim would run the race without its strength, car count and
// weather. One that is not there leaves the sim its own settings.
bool RaceConfigRefused(Engine& engine) {
  const std::string& path = engine.paths.raceConfigFile;
  const std::optional<Message> refused = RefusalMessage(host::WhyNotPatchable(path));
  if (refused) engine.ui.Show({*refused, path, {}});
  return refused.has_value();
}

// Names race.cfg and stops a launch whose race.cfg cannot be patched, before
// anything is shown or touched.
bool RaceConfigUsable(Engine& engine) {
  engine.paths.raceConfigFile = host::ToLower(SimDirWithoutBackslash(engine)) + "\\race.cfg";
  return !RaceConfigRefused(engine);
}

// Makes the sim directory current. The front end may ask for the sim's
// arguments here. Nothing when its window was closed meanwhile; the utility
// directory is then current again.
std::optional<std::vector<std::string>> EnterSimDir(Engine& engine) {
  std::string dir = SimDirWithoutBackslash(engine);
  ChangeToDir(dir);
  std::vector<std::string> args = engine.ui.AskSimArguments();
  if (!engine.ui.WindowClosed()) return args;
  ChangeToDir(engine.returnDir);
  return std::nullopt;
}

host::ChildOutcome RunSim(Engine& engine, const std::vector<std::string>& args) {
  engine.ui.BeforeSimStart();
  host::ChildOutcome sim = host::RunAndWait(
      engine.paths.simStartFile, args, engine.config.batchFileLauncher,
      [&engine] { engine.ui.WhileSimRuns(); }, engine.workspaceLock.ChildMark());
  engine.ui.AfterSimEnd();
  return sim;
}

// A launcher's status for a program it could not start may also be the
// sim's own: it counts only when the sim saved nothing either.
bool NotStarted(const host::ChildOutcome& sim, bool saved) {
  return !sim.started || (sim.launcherRefused && !saved);
}

// The start file's host path where it differs from the DOS path the player chose.
std::string StartFileHostPath(const Engine& engine) {
  const std::string& startFile = engine.paths.simStartFile;
  std::string hostPath = host::ToHostPath(startFile);
  if (hostPath == startFile) hostPath.clear();
  return hostPath;
}

// A start file that is gone or is no program is said before the start
// message, which would send the player to a sim that never comes.
bool StartFileUsable(Engine& engine) {
  const host::ProgramCheck check = host::CheckProgram(engine.paths.simStartFile);
  if (check == host::ProgramCheck::Program) return true;
  const Message message = check == host::ProgramCheck::Missing ? Message::SimStartFileMissing
                                                               : Message::SimStartFileNotAProgram;
  engine.ui.Show({message, engine.paths.simStartFile, {}, StartFileHostPath(engine)});
  return false;
}

// Said instead of the file tests, which would blame the player.
LaunchOutcome NotStartedFailure(Engine& engine, const host::ChildOutcome& sim) {
  engine.ui.Show(
      {Message::SimNotStarted, engine.paths.simStartFile, sim.launcher, StartFileHostPath(engine)});
  return LaunchOutcome::Failed;
}

void LeaveSimDir(Engine& engine) {
  PatchRaceConfig(engine, 0);
  ChangeToDir(engine.returnDir);
}

LaunchOutcome Fail(Engine& engine, Message message, const std::string& path) {
  engine.ui.Show({message, path, {}});
  return LaunchOutcome::Failed;
}

std::string RaceHeading(const Engine& engine) {
  return StoredRaceHeadingText(
      engine.config.tabbedHeadings ? RaceHeadingWithTabs : RaceHeadingWithBlanks, engine.race);
}

}  // namespace

PatchOutcome PatchRaceConfig(Engine& engine, int patch) {
  // Only a record that was patched is put back.
  if (patch == 0 && !engine.raceConfigPatched) return PatchOutcome::Done;
  const std::string& path = engine.paths.raceConfigFile;
  // Looked at again: the file may have changed while the start message was up.
  if (patch != 0 && RaceConfigRefused(engine)) return PatchOutcome::Shown;
  host::File file = host::File::OpenForPatch(path);
  if (!file.IsOpen()) return patch != 0 ? PatchOutcome::Done : PatchOutcome::NotPutBack;
  auto& record = engine.workingRaceConfig;
  if (patch != 0) {
    // A shorter file holds no record; it is neither patched nor lengthened.
    if (file.ReadAt(0, record) != record.size()) return PatchOutcome::Done;
    // The original goes to the journal before the patch; one an earlier
    // run left there is the true one.
    const auto recorded = RecordedOriginal(engine, path, 0);
    if (recorded && recorded->size() == RaceConfigSize) {
      std::copy(recorded->begin(), recorded->end(), engine.savedRaceConfig.begin());
    } else {
      engine.savedRaceConfig = record;
    }
    const std::vector<std::uint8_t> original(engine.savedRaceConfig.begin(),
                                             engine.savedRaceConfig.end());
    if (KeepOriginals(engine, {{path, 0, original, false}}) == StepOutcome::Shown)
      return PatchOutcome::Shown;
    SetRaceFields(engine.race, record);
  } else {
    record = engine.savedRaceConfig;
  }
  if (!file.WriteAt(0, record) || !file.Sync()) {
    if (patch == 0) return PatchOutcome::NotPutBack;
    // Part of the record may be in: it is put back as any patched one.
    engine.raceConfigPatched = true;
    engine.ui.Show({Message::FileWriteFailed, path, {}});
    return PatchOutcome::Shown;
  }
  engine.raceConfigPatched = patch != 0;
  if (patch == 0) ForgetOriginals(engine, [&](const JournalEntry& e) { return e.file == path; });
  return PatchOutcome::Done;
}

LaunchOutcome LaunchQualifying(Engine& engine) {
  if (LaunchAllowed(engine) == StepOutcome::Shown) return LaunchOutcome::Failed;
  if (FindMissingCars(engine) == CarFiles::Missing) return LaunchOutcome::CarsMissing;
  if (!RaceConfigUsable(engine) || !StartFileUsable(engine)) return LaunchOutcome::Failed;
  WorkspacePaths& p = engine.paths;
  CompleteName(p.simQualResult, p.simDir, engine.race.raceNumberText + "qual.stn");
  SaveWorkingDir(engine);
  engine.ui.Show({Message::QualifyingStart, {}, {}});

  const std::optional<std::vector<std::string>> args = EnterSimDir(engine);
  if (!args) return LaunchOutcome::Failed;
  if (PatchRaceConfig(engine, 1) == PatchOutcome::Shown) {
    LeaveSimDir(engine);
    return LaunchOutcome::Failed;
  }
  const host::ChildOutcome sim = RunSim(engine, *args);
  LeaveSimDir(engine);

  CompleteName(p.qualSaveFile, p.trackDir, std::string(engine.config.qualSaveFileName));
  const bool saveMissing = !host::Exists(p.qualSaveFile);
  const bool resultMissing = !host::Exists(p.simQualResult);
  if (NotStarted(sim, !saveMissing && !resultMissing)) return NotStartedFailure(engine, sim);
  if (saveMissing) return Fail(engine, Message::QualSaveMissing, p.qualSaveFile);
  if (resultMissing) return Fail(engine, Message::QualResultMissing, p.simQualResult);
  engine.ui.Show({Message::QualifyingDone, {}, {}});
  return LaunchOutcome::Done;
}

LaunchOutcome LaunchRace(Engine& engine) {
  if (LaunchAllowed(engine) == StepOutcome::Shown) return LaunchOutcome::Failed;
  if (FindMissingCars(engine) == CarFiles::Missing) return LaunchOutcome::CarsMissing;
  if (!RaceConfigUsable(engine) || !StartFileUsable(engine)) return LaunchOutcome::Failed;
  WorkspacePaths& p = engine.paths;
  // The sim saves the race under the name its stored copy keeps.
  CompleteName(p.simRaceResult, p.simDir, SeasonFileName(engine, SeasonFile::StoredRaceResult));
  SaveWorkingDir(engine);
  engine.ui.Show({Message::RaceStart, {}, {}});

  const std::optional<std::vector<std::string>> args = EnterSimDir(engine);
  if (!args) return LaunchOutcome::Failed;
  if (PatchRaceConfig(engine, 1) == PatchOutcome::Shown) {
    LeaveSimDir(engine);
    return LaunchOutcome::Failed;
  }
  if (const PerformanceOutcome applied = ApplyPerformanceSet(engine);
      applied != PerformanceOutcome::Applied) {
    LeaveSimDir(engine);
    return applied == PerformanceOutcome::NotKept ? LaunchOutcome::Failed
                                                  : LaunchOutcome::CarsMissing;
  }
  const host::ChildOutcome sim = RunSim(engine, *args);
  // Without a saved result the race may go on later: the set stays in, and
  // the journal keeps the cars' own values for the race's next start. A
  // race that never ran has nothing to go on with.
  const bool saved = host::Exists(p.simRaceResult);
  const bool notStarted = NotStarted(sim, saved);
  if (saved || notStarted) {
    RestorePerformance(engine);
  } else {
    KeepPatched(engine, IsPerformanceEntry);
  }
  LeaveSimDir(engine);

  if (notStarted) return NotStartedFailure(engine, sim);
  if (!saved) return Fail(engine, Message::RaceResultMissing, p.simRaceResult);
  engine.ui.Show({Message::RaceDone, {}, {}});
  return LaunchOutcome::Done;
}

StepOutcome StoreRaceResult(Engine& engine, std::string_view simRaceResultPath) {
  const std::string name = SeasonFileName(engine, SeasonFile::StoredRaceResult);
  const std::optional<std::vector<std::uint8_t>> body = host::ReadWholeFile(simRaceResultPath);
  // An unreadable result must not leave a stored result without its rows,
  // nor a cut one under its name.
  std::vector<std::uint8_t> stored;
  if (body) {
    const std::string heading = RaceHeading(engine);
    stored.assign(heading.begin(), heading.end());
    stored.insert(stored.end(), body->begin(), body->end());
  }
  if (body && host::WriteWholeFile(SeasonFilePath(engine, SeasonFile::StoredRaceResult), stored) ==
                  host::WriteOutcome::Written) {
    return StepOutcome::Done;
  }
  engine.ui.Show({Message::FileWriteFailed, name, {}});
  return StepOutcome::Shown;
}

}  // namespace stintor
