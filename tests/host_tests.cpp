#include <gtest/gtest.h>

#include <string>

#include "host/columns.h"
#include "host/dos_path.h"
#include "host/files.h"
#include "host/process.h"
#include "host/text_file.h"
#include "test_support.h"

namespace stintor {
namespace {

using test::Dos;
using test::TempDir;

TEST(Columns, NumberAt) {
  struct Case {
    const char* line;
    std::size_t column;
    std::int32_t expected;
  } cases[] = {
      {"  12 34", 0, 12},
      {"abc   -7x", 3, -7},
      {"x+15", 1, 15},
      {"    \n", 0, 0},
      {"12", 5, 0},
      {"ab", 0, 0},
      {"  7   \t  42", 4, 42},  // a blank field takes the next number on the line
      {"99999999999", 0, 2147483647},
      {"-99999999999", 0, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::NumberAt(c.line, c.column), c.expected) << '"' << c.line << '"';
  }
}

TEST(Columns, NameAt) {
  struct Case {
    const char* line;
    std::size_t column, length;
    const char* expected;
  } cases[] = {
      {"    Daytona 300  xyz", 4, 20, "Daytona 300"},
      {"    ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, 20, "ABCDEFGHIJKLMNOPQRST"},  // fills its field
      {"x Bob Smith\n", 2, 25, "Bob Smith"},
      {"short", 9, 5, ""},
      {"a b c  d", 0, 25, "a b c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::NameAt(c.line, c.column, c.length), c.expected) << '"' << c.line << '"';
  }
}

TEST(Columns, DecimalAtReadsPlainNumbersOnly) {
  EXPECT_DOUBLE_EQ(host::DecimalAt("   180.000 mph", 0), 180.0);
  EXPECT_DOUBLE_EQ(host::DecimalAt("x-49.5", 1), -49.5);
  EXPECT_DOUBLE_EQ(host::DecimalAt("inf", 0), 0.0);
  EXPECT_DOUBLE_EQ(host::DecimalAt("0x10", 0), 0.0);
  EXPECT_DOUBLE_EQ(host::DecimalAt("", 3), 0.0);
}

class TextFiles : public ::testing::Test {
 protected:
  TempDir dir;
  std::string Path(const char* name) { return Dos(dir.path() / name); }
  std::vector<std::string> Lines(const std::string& content, std::size_t limit) {
    test::WriteText(dir.path() / "t.txt", content);
    host::TextReader reader(Path("t.txt"));
    std::vector<std::string> lines;
    while (auto line = reader.ReadLine(limit)) lines.push_back(*line);
    return lines;
  }
};

TEST_F(TextFiles, ReadsLinesLikeFgets) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines("ab\r\ncd\n", 10), (V{"ab\n", "cd\n"}));
  EXPECT_EQ(Lines("a\rb\n", 10), (V{"a\rb\n"}));     // a lone carriage return stays
  EXPECT_EQ(Lines("abc\n", 4), (V{"abc\n"}));        // exactly at the limit
  EXPECT_EQ(Lines("abcd\n", 4), (V{"abcd", "\n"}));  // one past it: the rest is a line
  EXPECT_EQ(Lines("\n\nx", 10), (V{"\n", "\n", "x"}));
  EXPECT_EQ(Lines("", 10), V{});
  EXPECT_EQ(Lines("ab\r", 10), (V{"ab\r"}));
}

TEST_F(TextFiles, RewindStartsAgain) {
  test::WriteText(dir.path() / "t.txt", "one\ntwo\n");
  host::TextReader reader(Path("t.txt"));
  EXPECT_EQ(reader.ReadLine(10), "one\n");
  EXPECT_EQ(reader.ReadLine(10), "two\n");
  reader.Rewind();
  EXPECT_EQ(reader.ReadLine(10), "one\n");
}

TEST_F(TextFiles, WriterEndsLinesWithCarriageReturnLineFeed) {
  host::TextWriter writer(Path("out.txt"));
  writer.Write("a\nb");
  writer.Write("\n");
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(test::ReadText(dir.path() / "out.txt"), "a\r\nb\r\n");
}

TEST_F(TextFiles, MissingFileDoesNotOpen) {
  host::TextReader reader(Path("none.txt"));
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_FALSE(reader.ReadLine(10));
}

TEST(DosPath, Mapping) {
  EXPECT_EQ(host::ToDosPath("/a/b"), "z:\\a\\b");
  EXPECT_EQ(host::ToDosPath("/"), "z:\\");
  EXPECT_EQ(host::ToHostPath("z:\\a\\b"), "/a/b");
  EXPECT_EQ(host::ToHostPath("q:\\nowhere"), "");  // no such drive
  EXPECT_EQ(host::ToHostPath("x.txt"), "x.txt");
}

TEST(DosPath, OtherDrivesGoThroughDosdevices) {
  TempDir dir;
  const auto prefix = dir.path() / "prefix";
  std::filesystem::create_directories(prefix / "dosdevices");
  std::filesystem::create_directories(dir.path() / "cdrive" / "Games");
  std::filesystem::create_directory_symlink(dir.path() / "cdrive", prefix / "dosdevices" / "c:");
  ::setenv("WINEPREFIX", prefix.c_str(), 1);
  EXPECT_EQ(host::ToHostPath("c:\\games"), (prefix / "dosdevices" / "c:" / "Games").string());
  ::unsetenv("WINEPREFIX");
}

TEST(DosPath, MixedCaseFoundThroughLowerCasePath) {
  TempDir dir;
  test::WriteText(dir.path() / "Sim" / "CARS" / "BGN1999.LST", "x");
  test::WriteText(dir.path() / "Sim" / "Other" / "exact.lst", "y");
  test::WriteText(dir.path() / "Sim" / "other" / "exact.lst", "z");
  const std::string lower = host::ToLower(Dos(dir.path())) + "\\sim\\cars\\bgn1999.lst";
  EXPECT_TRUE(host::Exists(lower));
  EXPECT_EQ(host::ToHostPath(lower), (dir.path() / "Sim" / "CARS" / "BGN1999.LST").string());
  // An exact match wins over one in another case.
  EXPECT_EQ(host::ToHostPath(Dos(dir.path()) + "\\Sim\\other\\exact.lst"),
            (dir.path() / "Sim" / "other" / "exact.lst").string());
  // A new file keeps the name as given inside the resolved folder.
  EXPECT_EQ(host::ToHostPath(lower.substr(0, lower.size() - 11) + "New.Txt"),
            (dir.path() / "Sim" / "CARS" / "New.Txt").string());
}

TEST(DosPath, PlainFileNames) {
  for (const char* bad : {"", ".", "..", "..\\x.car", "a\\b", "a/b", "c:x.car"}) {
    EXPECT_FALSE(host::IsPlainFileName(bad)) << bad;
  }
  EXPECT_TRUE(host::IsPlainFileName("car01.car"));
}

TEST(Files, PrimitivesWorkInByteMode) {
  TempDir dir;
  const std::string path = Dos(dir.path() / "f.bin");
  EXPECT_FALSE(host::File::OpenReadWrite(path).IsOpen());  // never creates
  EXPECT_FALSE(host::Exists(path));
  {
    host::File f = host::File::Create(path);
    ASSERT_TRUE(f.IsOpen());
    const std::uint8_t bytes[] = {1, 2, 3, '\n', 5};
    ASSERT_TRUE(f.Write(bytes));
    EXPECT_EQ(f.Length(), 5);
  }
  host::File f = host::File::OpenReadWrite(path);
  const std::uint8_t patch[] = {9};
  ASSERT_TRUE(f.WriteAt(1, patch));
  f.Close();
  EXPECT_EQ(test::ReadBytes(dir.path() / "f.bin"), (std::vector<std::uint8_t>{1, 9, 3, '\n', 5}));

  std::filesystem::permissions(dir.path() / "f.bin", std::filesystem::perms::owner_read);
  EXPECT_TRUE(host::MakeReadWrite(path));
  EXPECT_TRUE(host::File::OpenReadWrite(path).IsOpen());
  const std::string moved = Dos(dir.path() / "g.bin");
  EXPECT_TRUE(host::Rename(path, moved));
  EXPECT_TRUE(host::Remove(moved));
  EXPECT_FALSE(host::Exists(moved));
}

TEST(Files, LittleEndianNumbers) {
  std::uint8_t bytes[4];
  host::StoreInt32(bytes, -2);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(host::LoadInt32(bytes), -2);
}

TEST(WorkingDir, ChangeAndGet) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Util");
  ASSERT_TRUE(host::ChangeDir(host::ToLower(Dos(dir.path() / "Util"))));
  EXPECT_EQ(host::CurrentDir(), Dos(std::filesystem::canonical(dir.path() / "Util")));
  EXPECT_FALSE(host::ChangeDir(Dos(dir.path() / "missing")));
}

TEST(Process, RunsAnExecutableWithItsArgumentsAndWaits) {
  TempDir dir;
  test::WriteText(dir.path() / "sim.exe",
                  "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > out.txt\nexit 4\n");
  std::filesystem::permissions(dir.path() / "sim.exe", std::filesystem::perms::owner_all);
  std::filesystem::current_path(dir.path());
  const host::ChildOutcome outcome = host::RunAndWait("SIM.EXE", {"a b", "; rm -rf x"});
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitStatus, 4);
  EXPECT_EQ(test::ReadText(dir.path() / "out.txt"), "a b|; rm -rf x");
}

TEST(Process, NonExecutableExeGoesThroughTheLauncher) {
  TempDir dir;
  test::WriteText(dir.path() / "launcher.sh", "#!/bin/sh\necho \"$@\" > launched.txt\n");
  std::filesystem::permissions(dir.path() / "launcher.sh", std::filesystem::perms::owner_all);
  test::WriteText(dir.path() / "game.exe", "MZ");
  std::filesystem::create_directory(dir.path() / "empty-path");
  std::filesystem::current_path(dir.path());
  {
    const test::ScopedEnv launcher("STINTOR_SIM_LAUNCHER", (dir.path() / "launcher.sh").c_str());
    EXPECT_TRUE(host::RunAndWait("game.exe", {"-x"}).started);
  }
  EXPECT_EQ(test::ReadText(dir.path() / "launched.txt"), "./game.exe -x\n");
  // No launcher set and none on PATH, whatever this machine has installed.
  const test::ScopedEnv noLauncher("STINTOR_SIM_LAUNCHER", nullptr);
  const test::ScopedEnv path("PATH", (dir.path() / "empty-path").c_str());
  EXPECT_FALSE(host::RunAndWait("absent.exe", {}).started);
}

}  // namespace
}  // namespace stintor
