#include "fuzz_workspace.h"

#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/settings.h"
#include "platform/host/player_key.h"

namespace stintor::fuzz {
namespace {

constexpr int CarCount = 3;

test::CarSpec Car(int i) {
  test::CarSpec car;
  car.file = "car0" + std::to_string(i) + ".car";
  car.carNumber = 10 + i;
  for (int k = 0; k < 8; ++k) car.performance[k] = 100 * i + k;
  car.driverName = "Driver Number" + std::to_string(i);
  car.resultName = "Result" + std::to_string(i);
  return car;
}

}  // namespace

FuzzWorkspace& FuzzWorkspace::Get() {
  static FuzzWorkspace instance;
  return instance;
}

FuzzWorkspace::FuzzWorkspace() : ws_(dir_.path()) {
  // Named as the engine spells it, so every path is found at its first look
  // (the look into a folder for another letter case is tested elsewhere).
  ws_.sim = dir_.path() / "nascar99";
  Build();
  // The player's key, made on disk with the workspace, signs the journals.
  test::SetEnv(host::PlayerFolderVariable, (dir_.path() / "player").string().c_str());
  host::PlayerKey();
  // From here on nothing goes to the disk: the files live in memory.
  files_.Load(dir_.path());
  files_.Keep();
  host::UseFileSystem(&files_);
  Reset();
}

FuzzWorkspace::~FuzzWorkspace() {
  started_.reset();
  host::UseFileSystem(nullptr);
}

void FuzzWorkspace::Build() {
  ws_.WriteSim();
  ws_.WriteTrack("daytona");
  std::vector<std::string> files;
  for (int i = 0; i < CarCount; ++i) {
    ws_.WriteCar(Car(i));
    files.push_back(Car(i).file);
  }
  test::WriteBytes(ws_.cars() / "stintor.lst", test::EntryListBytes(files));
  test::WriteBytes(ws_.cars() / "t_player.car", test::CarFileBytes(Car(0)));
  test::RaceLine race;
  race.carCount = CarCount;
  ws_.WriteCalendar({race});
  ws_.WriteRaceFolder(1, files,
                      " 1 11 Driver Number1    181.000\n 2 12 Driver Number2    179.500\n",
                      "11  1   2   3   4   5   6   7   8\n");
  ws_.WriteSettings("stinta.ini", 1, ws_.StartFileDos());
}

void FuzzWorkspace::Reset() {
  files_.Restore();
  files_.ChangeDir(ws_.util.string());
}

void FuzzWorkspace::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  files_.WriteFile(path.string(), bytes);
}

std::unique_ptr<Engine> FuzzWorkspace::StartedEngine() {
  auto engine = std::make_unique<Engine>(StintorwConfig, ui_);
  if (OpenWorkspace(*engine) != StartupStatus::Ok || LoadCurrentRace(*engine) != StartupStatus::Ok)
    return nullptr;
  return engine;
}

std::unique_ptr<Engine> FuzzWorkspace::PreparedEngine() {
  if (!started_) started_ = StartedEngine();
  if (!started_) return nullptr;
  auto engine = std::make_unique<Engine>(StintorwConfig, ui_);
  engine->paths = started_->paths;
  engine->race = started_->race;
  engine->returnDir = started_->returnDir;
  return engine;
}

}  // namespace stintor::fuzz
