// The settings file's bytes and the race-number patches on their own, and
// the sim's paths from a start file; what a start makes of the file is held
// by startup_tests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t K = RaceNumberOffset;

TEST(SettingsFile, DecodesWhatItsBytesHold) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<StoredSettings> stored;
  } cases[] = {
      {"empty", {}, std::nullopt},
      {"two bytes", {1 + K, 1}, std::nullopt},
      {"no path", {1 + K, 1, 0}, StoredSettings{1, ""}},
      // The offset is added modulo 256, so a byte below it is a high race.
      {"a byte below the offset", {0, 1, 0}, StoredSettings{256 - K, ""}},
      // The flag byte is not read; bytes past the stored length are not the path's.
      {"a flag of 9 and a byte past the path",
       {100 + K, 9, 3, 'a', ':', 'x', 'y'},
       StoredSettings{100, "a:x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<StoredSettings> stored = DecodeSettings(c.bytes);
    ASSERT_EQ(stored.has_value(), c.stored.has_value());
    if (!stored) continue;
    EXPECT_EQ(stored->raceNumber, c.stored->raceNumber);
    EXPECT_EQ(stored->simStartFile, c.stored->simStartFile);
  }
}

// Each patch writes byte 0 only, synced; a file without a byte 0 is not
// made or grown.
TEST(SettingsFile, RaceNumberPatchesWriteByteZeroOnly) {
  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
  engine.paths.utilityDir = test::Dos(dir.path());
  const fs::path file = dir.path() / "stinta.ini";
  const std::string path = test::Dos(file);

  using Patch = std::function<bool(Engine&)>;
  const struct {
    const char* what;
    int stored;  // the race the file holds
    Patch patch;
    int written;  // the race it holds after the patch
  } cases[] = {
      {"advance past the last byte value", 255,
       [](Engine& e) {
         e.race.raceNumber = 255;
         return AdvanceRaceNumber(e);
       },
       0},
      {"move past the race it holds", 5, [](Engine& e) { return MoveRaceNumberPast(e, 5); }, 6},
      // An advance that was made already is not made twice.
      {"move past another race", 6, [](Engine& e) { return MoveRaceNumberPast(e, 5); }, 6},
      {"set back to race 1", 9, [&](Engine&) { return WriteRaceNumber(path, 1); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = {0, 1, 4, 'c', ':', '\\', 'n'};
    bytes[0] = static_cast<std::uint8_t>(c.stored + K);
    test::WriteBytes(file, bytes);
    EXPECT_TRUE(c.patch(engine));
    bytes[0] = static_cast<std::uint8_t>(c.written + K);
    EXPECT_EQ(test::ReadBytes(file), bytes);

    test::WriteBytes(file, {});
    EXPECT_FALSE(c.patch(engine)) << "an empty file";
    EXPECT_EQ(fs::file_size(file), 0U);
    fs::remove(file);
    EXPECT_FALSE(c.patch(engine)) << "no file";
    EXPECT_FALSE(fs::exists(file));
  }
}

// A start file's folder is the sim's; a bare name lies in the utility
// folder, where it was found.
TEST(SimPaths, TheStartFileSplitsIntoTheSimFolderAndItsProgram) {
  const struct {
    const char* utilityDir;
    const char* startFile;
    const char* simDir;
    const char* simStartName;
  } cases[] = {
      {"Z:\\Games\\Util", "NASCAR.EXE", "z:\\games\\util\\", "nascar.exe"},
      {"z:\\util", "C:\\N99.BAT", "c:\\", "n99.bat"},
      {"z:\\util", "c:\\Sim\\Bin\\nascar.exe", "c:\\sim\\bin\\", "nascar.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startFile);
    EXPECT_EQ(SimDirOf(c.utilityDir, c.startFile), c.simDir);
    test::RecordingUi ui;
    Engine engine{StintorwConfig, ui};
    engine.paths.utilityDir = c.utilityDir;
    engine.paths.simStartFile = c.startFile;
    SplitStartFile(engine);
    EXPECT_EQ(engine.paths.simDir, c.simDir);
    EXPECT_EQ(engine.paths.simStartName, c.simStartName);
    EXPECT_EQ(engine.paths.simEntryList, std::string(c.simDir) + "cars\\stintor.lst");
  }
}

// The folder to go back to is lower-cased in place, as it is kept.
TEST(SimPaths, ChangeToDirLowerCasesThePathItGoesTo) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "back");
  std::string path = test::Dos(dir.path() / "BACK");
  ASSERT_TRUE(ChangeToDir(path));
  EXPECT_EQ(path, host::ToLower(test::Dos(dir.path() / "BACK")));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path() / "back"));
  std::string missing = test::Dos(dir.path() / "Gone");
  EXPECT_FALSE(ChangeToDir(missing));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path() / "back"));
}

}  // namespace
}  // namespace stintor
