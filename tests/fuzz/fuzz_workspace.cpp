#include "fuzz_workspace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <system_error>

#include "calendar.h"
#include "settings.h"

namespace stintor::fuzz {
namespace {

constexpr int CarCount = 3;
constexpr time_t OldTime = 946684800;  // 2000-01-01

test::CarSpec Car(int i) {
  test::CarSpec car;
  car.file = "car0" + std::to_string(i) + ".car";
  car.carNumber = 10 + i;
  for (int k = 0; k < 8; ++k) car.performance[k] = 100 * i + k;
  car.driverName = "Driver Number" + std::to_string(i);
  car.resultName = "Result" + std::to_string(i);
  return car;
}

// A memory folder makes the synced writes of the engine cost nothing.
std::filesystem::path MemoryFolder() {
  const std::filesystem::path shm = "/dev/shm";
  std::error_code ec;
  return std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::path();
}

}  // namespace

FuzzWorkspace& FuzzWorkspace::Get() {
  static FuzzWorkspace instance;
  return instance;
}

FuzzWorkspace::FuzzWorkspace() : dir_(MemoryFolder()), ws_(dir_.path()) {
  // Named as the engine spells it, so every path is found at its first look
  // (the look into a folder for another letter case is tested elsewhere).
  ws_.sim = dir_.path() / "nascar99";
  Build();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    if (entry.is_regular_file()) built_[entry.path()] = {test::ReadBytes(entry.path()), {}};
  }
  Reset();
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

FuzzWorkspace::Signature FuzzWorkspace::SignatureOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

void FuzzWorkspace::Reset() {
  // Runs make files only in the utility directory and the track's folder.
  for (const auto& folder : {ws_.util, ws_.tracks() / "daytona"}) {
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file() && built_.count(entry.path()) == 0) made.push_back(entry.path());
    }
    for (const auto& path : made) std::filesystem::remove(path);
  }
  // A file written since, in place or replaced, has another inode, size or
  // time: the fixture's files carry a time long past.
  for (auto& [path, file] : built_) {
    if (SignatureOf(path) == file.signature) continue;
    test::WriteBytes(path, file.bytes);
    const timespec past[2] = {{OldTime, 0}, {OldTime, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), past, 0);
    file.signature = SignatureOf(path);
  }
  std::filesystem::current_path(ws_.util);
}

void FuzzWorkspace::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  test::WriteBytes(path, {bytes.begin(), bytes.end()});
}

std::unique_ptr<Engine> FuzzWorkspace::StartedEngine() {
  auto engine = std::make_unique<Engine>(StintorwConfig, ui_);
  if (OpenWorkspace(*engine) != StartupOk || LoadCurrentRace(*engine) != StartupOk) return nullptr;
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
