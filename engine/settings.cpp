#include "engine/settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/season_files.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"

namespace stintor {
namespace {

constexpr std::size_t MaxStoredPathLength = 255;

StartupStatus FailStartup(Engine& engine, Message message) {
  engine.ui.Show({message, {}, {}});
  engine.settingsFile.Close();
  return StartupStatus::Failed;
}

// First start: asks until the user picks an existing start file or gives up.
// Returns the chosen path, or nothing when the user cancelled.
std::optional<std::string> AskForStartFile(Engine& engine) {
  std::string candidate;
  for (;;) {
    engine.ui.AskStartFile(candidate);
    candidate = host::ToLower(candidate);
    Message problem = Message::StartFileNotFound;
    if (candidate.size() > MaxStoredPathLength) {
      problem = Message::StartFileTooLong;
    } else if (!candidate.empty() && host::Exists(candidate)) {
      return candidate;
    }
    if (!engine.ui.AskRetry({problem, candidate, {}})) return std::nullopt;
  }
}

StartupStatus CreateSettingsFile(Engine& engine) {
  // A folder without a calendar holds no season: that is said before the
  // player is asked for the sim, and no settings file is made.
  if (!host::Exists(SeasonFilePath(engine, SeasonFile::Calendar))) {
    return FailStartup(engine, Message::CalendarMissing);
  }
  const std::string path = SeasonFilePath(engine, SeasonFile::Settings);
  engine.settingsFile = host::File::Create(path);
  const std::array<std::uint8_t, 1> first{static_cast<std::uint8_t>(1 + RaceNumberOffset)};
  engine.settingsFile.WriteAt(0, first);
  engine.race.raceNumber = 1;

  const std::optional<std::string> chosen = AskForStartFile(engine);
  if (!chosen) {
    engine.settingsFile.Close();
    host::Remove(path);
    return StartupStatus::Failed;
  }
  std::vector<std::uint8_t> rest{1, static_cast<std::uint8_t>(chosen->size())};
  rest.insert(rest.end(), chosen->begin(), chosen->end());
  engine.settingsFile.WriteAt(1, rest);
  engine.paths.simStartFile = *chosen;
  return StartupStatus::Ok;
}

StartupStatus ReadSettingsFile(Engine& engine) {
  const std::string path = SeasonFilePath(engine, SeasonFile::Settings);
  // Opened as the race-number patch will open it: a file that patch would
  // refuse (a link out of the folder, a second hard link) would leave the
  // race number behind a merged race, which then counts twice.
  engine.settingsFile = host::File::OpenForPatch(path);
  // A whole file that cannot be opened (read-only, someone else's) holds the
  // season's race number and the sim's path: report it and leave it alone.
  if (!engine.settingsFile.IsOpen()) {
    std::string why = host::ReadWriteProblem(path);
    if (why.empty()) {
      why = host::Exists(path) ? "it is a link out of the folder or has a second hard link"
                               : "it is not a regular file";
    }
    engine.ui.Show({Message::SettingsUnopenable, SeasonFileName(engine, SeasonFile::Settings),
                    std::move(why)});
    return StartupStatus::Failed;
  }
  const std::int64_t length = engine.settingsFile.Length();
  if (length <= 2) {
    engine.ui.Show({Message::SettingsDamaged, {}, {}});
    engine.settingsFile.Close();
    host::Remove(path);
    return StartupStatus::Failed;
  }
  std::array<std::uint8_t, 3 + MaxStoredPathLength> bytes{};
  const std::size_t got = engine.settingsFile.ReadAt(0, bytes);
  const std::optional<StoredSettings> stored = DecodeSettings(std::span(bytes).first(got));
  if (!stored) {
    engine.ui.Show({Message::SettingsUnopenable, SeasonFileName(engine, SeasonFile::Settings),
                    "it could not be read"});
    engine.settingsFile.Close();
    return StartupStatus::Failed;
  }
  engine.race.raceNumber = stored->raceNumber;
  engine.paths.simStartFile = stored->simStartFile;
  return StartupStatus::Ok;
}

}  // namespace

std::optional<StoredSettings> DecodeSettings(std::span<const std::uint8_t> bytes) {
  if (bytes.size() <= 2) return std::nullopt;
  StoredSettings stored;
  stored.raceNumber = static_cast<std::uint8_t>(bytes[0] - RaceNumberOffset);
  // A stored length past the bytes present gives the shorter path they hold.
  const std::size_t pathLength = std::min<std::size_t>(bytes[2], bytes.size() - 3);
  stored.simStartFile.assign(reinterpret_cast<const char*>(bytes.data() + 3), pathLength);
  return stored;
}

std::string SimDirOf(std::string_view utilityDir, std::string_view startFile) {
  const std::string lower = host::ToLower(startFile);
  const std::size_t split = AfterLastBackslash(lower);
  // A bare file name lies in the utility directory, where it was found.
  if (split == 0) return host::ToLower(utilityDir) + "\\";
  return lower.substr(0, split);
}

void SplitStartFile(Workspace& workspace) {
  WorkspacePaths& p = workspace.paths;
  p.simStartFile = host::ToLower(p.simStartFile);
  p.simDir = SimDirOf(p.utilityDir, p.simStartFile);
  p.simStartName = p.simStartFile.substr(AfterLastBackslash(p.simStartFile));
  // The car files lie beside it (CarFilePath).
  p.simEntryList = host::ToLower(JoinPath(JoinPath(p.simDir, "cars\\"), "stintor.lst"));
}

StartupStatus OpenWorkspace(Engine& engine) {
  WorkspacePaths& p = engine.paths;
  p.utilityDir = host::CurrentDir();
  SaveWorkingDir(engine);
  p.pointsTableFile = SeasonFilePath(engine, SeasonFile::PointsTable);

  const bool firstStart = !host::Exists(SeasonFilePath(engine, SeasonFile::Settings));
  const StartupStatus status = firstStart ? CreateSettingsFile(engine) : ReadSettingsFile(engine);
  if (status != StartupStatus::Ok) return status;

  SplitStartFile(engine);
  p.carSetList = host::ToLower(JoinPath(p.simDir, "cars\\bgn1999.lst"));
  if (!host::Exists(p.carSetList)) return FailStartup(engine, Message::CarSetMissing);
  if (!host::Exists(p.simEntryList)) return FailStartup(engine, Message::EntryListMissing);

  ChangeToDir(engine.returnDir);
  return StartupStatus::Ok;
}

namespace {

// A planted link never takes the race number out of the utility directory.
// With onlyAt, the number is written only over that race's.
bool PatchRaceNumber(std::string_view path, std::optional<std::uint8_t> onlyAt,
                     std::uint8_t raceNumber) {
  host::File file = host::File::OpenForPatch(path);
  std::array<std::uint8_t, 1> byte{};
  if (file.ReadAt(0, byte) != byte.size()) return false;
  if (onlyAt && byte[0] != static_cast<std::uint8_t>(*onlyAt + RaceNumberOffset)) {
    return file.Close();
  }
  byte[0] = static_cast<std::uint8_t>(raceNumber + RaceNumberOffset);
  const bool written = file.WriteAt(0, byte) && file.Sync();
  return file.Close() && written;
}

}  // namespace

bool AdvanceRaceNumber(Engine& engine) {
  const std::uint8_t race = engine.race.raceNumber;
  return PatchRaceNumber(SeasonFilePath(engine, SeasonFile::Settings), std::nullopt,
                         static_cast<std::uint8_t>(race + 1));
}

bool MoveRaceNumberPast(const Engine& engine, std::uint8_t raceNumber) {
  return PatchRaceNumber(SeasonFilePath(engine, SeasonFile::Settings), raceNumber,
                         static_cast<std::uint8_t>(raceNumber + 1));
}

bool WriteRaceNumber(std::string_view settingsPath, std::uint8_t raceNumber) {
  return PatchRaceNumber(settingsPath, std::nullopt, raceNumber);
}

std::string JoinPath(std::string_view first, std::string_view second) {
  std::string joined(first);
  joined += second;
  return joined;
}

void SaveWorkingDir(Workspace& workspace) {
  workspace.returnDir = host::ToLower(host::CurrentDir());
}

bool ChangeToDir(std::string& path) {
  path = host::ToLower(path);
  return host::ChangeDir(path);
}

std::string RaceFilePath(const Workspace& workspace, int raceNumber, std::string_view suffix) {
  const std::string nn = RaceNumberText(raceNumber);
  return host::ToLower(workspace.paths.utilityDir + "\\races\\" + nn + "\\" + nn +
                       std::string(suffix));
}

std::size_t AfterLastBackslash(std::string_view path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::vector<std::string> SimDirs(const Engine& engine) {
  std::vector<std::string> dirs;
  for (const BuildConfig* build : WindowBuilds) {
    const std::string path = SeasonFilePath(engine, SeasonFile::Settings, *build);
    const host::BoundedRead read = host::ReadBoundedFile(path, 3 + 255);
    if (read.problem != host::ReadProblem::None) continue;
    const auto stored = DecodeSettings(read.bytes);
    if (!stored) continue;
    std::string dir = SimDirOf(engine.paths.utilityDir, stored->simStartFile);
    if (std::ranges::find(dirs, dir) == dirs.end()) dirs.push_back(std::move(dir));
  }
  return dirs;
}

}  // namespace stintor
