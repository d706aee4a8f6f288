#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "memory_file_system.h"
#include "platform/host/columns.h"
#include "platform/host/dos_path.h"
#include "platform/host/file_system.h"
#include "platform/host/files.h"
#include "platform/host/player_key.h"
#include "platform/host/process.h"
#include "platform/host/sha256.h"
#include "platform/host/text_file.h"
#include "test_support.h"

namespace stintor {
namespace {

using test::Dos;
using test::TempDir;
using test::Windows;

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
    std::vector<std::string> lines = All(reader, limit);
    // The same bytes held in memory read the same.
    host::TextReader inMemory = host::TextReader::FromBytes(content);
    EXPECT_TRUE(inMemory.IsOpen());
    EXPECT_EQ(All(inMemory, limit), lines) << "in memory";
    inMemory.Rewind();
    EXPECT_EQ(All(inMemory, limit), lines) << "in memory, rewound";
    return lines;
  }
  static std::vector<std::string> All(host::TextReader& reader, std::size_t limit) {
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
  // A file of more than one read: a line and a carriage return before its
  // line feed run across the end of the first piece.
  const std::string first(65534, 'x');
  EXPECT_EQ(Lines(first + "\r\nab\r\n", 70000), (V{first + "\n", "ab\n"}));
  EXPECT_EQ(Lines(first + "y\r\n", 70000), (V{first + "y\n"}));
  EXPECT_EQ(Lines(first + "y\rz", 70000), (V{first + "y\rz"}));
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

// What a view shows of a line as the reader gives it: no control character.
TEST(ShownLines, NoControlCharacterIsShown) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"plain text\n", "plain text"},
      {"no line feed", "no line feed"},
      // The stored race result's heading ends in a line feed and a carriage
      // return, before the sim's own first line.
      {"\rStand-in sim race results\n", "Stand-in sim race results"},
      {"stray\rreturn\r\n", "strayreturn"},
      {"\t\tRace No 01\n", "                Race No 01"},
      {"ab\tc\n", "ab      c"},
      {"bell\a nul\x01 del\x7f\n", "bell  nul  del "},
      {"Andr\xe9 \x80\n", "Andr\xe9 \x80"},  // the sim's 8-bit names stay
      {"\n", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::ShownLine(c.line), c.shown) << ::testing::PrintToString(std::string(c.line));
  }
}

TEST(DosPath, Mapping) {
#ifdef _WIN32
  // DOS paths are the system's own.
  EXPECT_EQ(host::ToDosPath("c:\\a\\b"), "c:\\a\\b");
  EXPECT_EQ(host::ToHostPath("c:\\a\\b"), "c:\\a\\b");
  EXPECT_EQ(host::ToHostPath("x.txt"), "x.txt");
  EXPECT_EQ(host::HostFolderOf("c:\\a\\b.txt"), "c:\\a");
  EXPECT_EQ(host::HostFolderOf("c:\\b.txt"), "c:\\");
  EXPECT_EQ(host::HostFolderOf("b.txt"), ".");
  GTEST_SKIP() << "the drive mapping of a POSIX host";
#endif
  EXPECT_EQ(host::ToDosPath("/a/b"), "z:\\a\\b");
  EXPECT_EQ(host::ToDosPath("/"), "z:\\");
  EXPECT_EQ(host::ToHostPath("z:\\a\\b"), "/a/b");
  EXPECT_EQ(host::ToHostPath("q:\\nowhere"), "");  // no such drive
  EXPECT_EQ(host::ToHostPath("x.txt"), "x.txt");
}

TEST(DosPath, OtherDrivesGoThroughDosdevices) {
#ifdef _WIN32
  GTEST_SKIP() << "drive letters are the system's own on Windows";
#endif
  TempDir dir;
  const auto prefix = dir.path() / "prefix";
  std::filesystem::create_directories(prefix / "dosdevices");
  std::filesystem::create_directories(dir.path() / "cdrive" / "Games");
  std::filesystem::create_directory_symlink(dir.path() / "cdrive", prefix / "dosdevices" / "c:");
  test::SetEnv("WINEPREFIX", prefix.string().c_str());
  EXPECT_EQ(host::ToHostPath("c:\\games"), (prefix / "dosdevices" / "c:" / "Games").string());
  test::SetEnv("WINEPREFIX", nullptr);
}

TEST(DosPath, MixedCaseFoundThroughLowerCasePath) {
  TempDir dir;
  test::WriteText(dir.path() / "Sim" / "CARS" / "BGN1999.LST", "x");
  test::WriteText(dir.path() / "Sim" / "Other" / "exact.lst", "y");
  test::WriteText(dir.path() / "Sim" / "other" / "exact.lst", "z");
  const std::string lower = host::ToLower(Dos(dir.path())) + "\\sim\\cars\\bgn1999.lst";
  EXPECT_TRUE(host::Exists(lower));
#ifdef _WIN32
  EXPECT_EQ(test::ReadText(host::ToHostPath(lower)), "x");
  GTEST_SKIP() << "Windows finds names in any letter case itself";
#endif
  EXPECT_EQ(host::ToHostPath(lower), (dir.path() / "Sim" / "CARS" / "BGN1999.LST").string());
  // An exact match wins over one in another case.
  EXPECT_EQ(host::ToHostPath(Dos(dir.path()) + "\\Sim\\other\\exact.lst"),
            (dir.path() / "Sim" / "other" / "exact.lst").string());
  // A new file keeps the name as given inside the resolved folder.
  EXPECT_EQ(host::ToHostPath(lower.substr(0, lower.size() - 11) + "New.Txt"),
            (dir.path() / "Sim" / "CARS" / "New.Txt").string());
}

// In a step each folder is looked up once and a path finds what it finds
// without the step; the next step looks again, so a folder renamed between
// steps is found under its new name.
TEST(DosPath, AStepLooksUpEachFolderOnce) {
  if (Windows) GTEST_SKIP() << "Windows looks names up itself: a step keeps no folder";
  TempDir dir;
  test::WriteText(dir.path() / "Sim" / "CARS" / "BGN1999.LST", "x");
  test::WriteText(dir.path() / "Sim" / "Other" / "exact.lst", "y");
  test::WriteText(dir.path() / "Sim" / "other" / "exact.lst", "z");
  const std::string base = Dos(dir.path());
  const std::string cars = host::ToLower(base) + "\\sim\\cars\\";
  const std::vector<std::string> paths = {
      cars + "bgn1999.lst",                  // every folder in another case
      cars + "New.Txt",                      // a new file keeps its name
      cars,                                  // the folder itself
      base + "\\Sim\\other\\exact.lst",      // an exact match wins
      base + "\\Sim\\OTHER\\EXACT.LST",      // the first in another case
      cars + "..\\other\\exact.lst",         // through ".."
      base + "\\Sim\\.\\CARS\\bgn1999.lst",  // through "."
      base + "\\Sim\\Nowhere\\Deeper\\x",    // below a missing folder, as given
      "relative.txt",
      "q:\\nowhere\\x",  // no such drive
  };
  std::vector<std::string> alone;
  for (const std::string& path : paths) alone.push_back(host::ToHostPath(path));
  const std::string found = (dir.path() / "Sim" / "CARS" / "BGN1999.LST").string();
  const std::string renamed = (dir.path() / "Sim" / "Cars" / "BGN1999.LST").string();
  EXPECT_EQ(alone[0], found);
  {
    const host::FolderScope step;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(host::ToHostPath(paths[i]), alone[i]) << paths[i] << " pass " << pass;
      }
    }
    const std::string kept = (dir.path() / "Sim" / "CARS" / "bgn1999.lst").string();
    EXPECT_EQ(host::LiteralHostPath(cars + "bgn1999.lst"), kept);
    EXPECT_TRUE(host::Exists(cars + "bgn1999.lst"));
    // The folder was looked up once: the step keeps what it found.
    std::filesystem::rename(dir.path() / "Sim" / "CARS", dir.path() / "Sim" / "Cars");
    EXPECT_EQ(host::LiteralHostPath(cars + "bgn1999.lst"), kept);
  }
  EXPECT_EQ(host::ToHostPath(cars + "bgn1999.lst"), renamed);
  const host::FolderScope next;
  EXPECT_EQ(host::ToHostPath(cars + "bgn1999.lst"), renamed);
  EXPECT_TRUE(host::Exists(cars + "bgn1999.lst"));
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

  const std::string moved = Dos(dir.path() / "g.bin");
  EXPECT_TRUE(host::Rename(path, moved));
  EXPECT_TRUE(host::Remove(moved));
  EXPECT_FALSE(host::Exists(moved));
}

#ifdef _WIN32
// The system's own text of an error, as the player's Windows words it.
std::string WindowsText(DWORD error) {
  char text[512] = {};
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, error, 0, text, sizeof text, nullptr);
  return std::string(text, length);
}
#endif

// Why a file cannot be opened to be written is told in the system's words:
// on Windows its own error text, never the C runtime's "Unknown error" for
// an error code it does not know. (A write-protected file is left out: the
// tests run as root, whom neither system nor wine stops.)
TEST(Files, AFileThatCannotBeWrittenIsSaidInTheSystemsWords) {
  TempDir dir;
  test::WriteText(dir.path() / "held.ini", "settings");
  std::filesystem::create_directory(dir.path() / "folder.ini");
  struct Case {
    const char* name;
    std::string said;
  };
#ifdef _WIN32
  // Another program holds the file open and shares it with nobody.
  const HANDLE held = CreateFileA((dir.path() / "held.ini").string().c_str(), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto system = [](DWORD error) {
    std::string text = WindowsText(error);
    EXPECT_FALSE(text.empty()) << error;
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
  };
  const Case cases[] = {{"held.ini", system(ERROR_SHARING_VIOLATION)},
                        {"none.ini", system(ERROR_FILE_NOT_FOUND)},
                        {"folder.ini", system(ERROR_ACCESS_DENIED)},
                        // A name of a device opens the device itself.
                        {"nul", "it is not a regular file"}};
#else
  const Case cases[] = {{"none.ini", "No such file or directory"},
                        {"folder.ini", "Is a directory"}};
#endif
  for (const Case& c : cases) {
    const std::string said = host::ReadWriteProblem(Dos(dir.path() / c.name));
    EXPECT_EQ(said, c.said) << c.name;
    EXPECT_EQ(said.find("Unknown error"), std::string::npos) << c.name;
  }
#ifdef _WIN32
  CloseHandle(held);
#endif
  EXPECT_EQ(host::ReadWriteProblem(Dos(dir.path() / "held.ini")), "") << "once nobody holds it";
}

struct WholeCase {
  const char* name;
  const char* before;  // "": no target; "link": a link to a file outside; else its text
  bool readOnly;
  host::WholeFileOptions options;
  host::WriteOutcome outcome;
};

// Whatever stands under the name, the file is the new bytes or the old ones,
// nothing reaches a file a link points to, and no temporary file is left.
TEST(Files, WholeFileWrites) {
  const WholeCase cases[] = {
      {"new file", "", false, {}, host::WriteOutcome::Written},
      {"old file", "old", false, {}, host::WriteOutcome::Written},
      {"read-only file", "old", true, {}, host::WriteOutcome::ReadOnly},
      {"read-only file replaced on purpose",
       "old",
       true,
       {{}, true, {}},
       host::WriteOutcome::Written},
      {"link out", "link", false, {}, host::WriteOutcome::Written},
      {"stopped before the rename",
       "old",
       false,
       {{}, false, [] { return false; }},
       host::WriteOutcome::Failed},
  };
  for (const WholeCase& c : cases) {
    TempDir dir;
    const auto target = dir.path() / "f.txt";
    const auto outside = dir.path() / "outside.txt";
    test::WriteText(outside, "outside");
    const std::string before = c.before;
    if (before == "link") {
      if (!test::MakeFileLink(outside, target)) continue;
    } else if (!before.empty()) {
      test::WriteText(target, before);
      std::filesystem::permissions(
          target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    if (c.readOnly) std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    std::error_code noTarget;
    const auto permissions = std::filesystem::status(target, noTarget).permissions();
    const std::string bytes = "new";
    EXPECT_EQ(host::WriteWholeFile(Dos(target), host::Bytes(bytes), c.options), c.outcome)
        << c.name;
    const bool written = c.outcome == host::WriteOutcome::Written;
    EXPECT_EQ(test::ReadText(target), written ? "new" : before) << c.name;
    EXPECT_EQ(test::ReadText(outside), "outside") << c.name;
    EXPECT_FALSE(std::filesystem::is_symlink(target) && written) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "f.txt.tmp")) << c.name;
    if (written && !before.empty() && before != "link" && !c.readOnly) {
      EXPECT_EQ(std::filesystem::status(target).permissions(), permissions)
          << c.name << ": the old file's permissions";
    }
  }
}

TEST(Files, OnlyFilesThatStayInTheirFolderArePatched) {
  TempDir dir;
  const auto folder = dir.path() / "cars";
  test::WriteText(folder / "own.car", "own");
  test::WriteText(dir.path() / "outside.car", "outside");
  const bool links = test::MakeFileLink("own.car", folder / "beside.car") &&
                     test::MakeFileLink(dir.path() / "outside.car", folder / "out.car");
  std::filesystem::create_hard_link(dir.path() / "outside.car", folder / "hard.car");
  std::filesystem::create_directory(folder / "dir.car");
  using host::PatchRefusal;
  const struct {
    const char* name;
    bool patched;
    PatchRefusal why;
  } cases[] = {
      {"own.car", true, PatchRefusal::None},
      // Windows opens no link for a patch.
      {"beside.car", !Windows, Windows ? PatchRefusal::LinkOutOfFolder : PatchRefusal::None},
      {"out.car", false, PatchRefusal::LinkOutOfFolder},
      {"hard.car", false, PatchRefusal::HardLinked},
      {"dir.car", false, PatchRefusal::NotThere},
      {"none.car", false, PatchRefusal::NotThere}};
  for (const auto& c : cases) {
    // wine makes no symbolic links: their cases are left to Windows itself.
    const std::string_view name = c.name;
    if (!links && (name == "beside.car" || name == "out.car")) continue;
    const std::string path = Dos(folder / c.name);
    EXPECT_EQ(host::StaysInFolder(path), c.patched) << c.name;
    EXPECT_EQ(host::File::OpenForPatch(path).IsOpen(), c.patched) << c.name;
    EXPECT_EQ(host::WhyNotPatchable(path), c.why) << c.name;
  }
  // Write-protected, for every user: one that stays in its folder is refused
  // for its mode, one out of it for where it lies.
  std::filesystem::permissions(folder / "own.car", std::filesystem::perms::owner_read);
  if (!links) return;
  EXPECT_EQ(host::WhyNotPatchable(Dos(folder / "beside.car")),
            Windows ? PatchRefusal::LinkOutOfFolder : PatchRefusal::ReadOnly);
  std::filesystem::permissions(dir.path() / "outside.car", std::filesystem::perms::owner_read);
  EXPECT_EQ(host::WhyNotPatchable(Dos(folder / "out.car")), PatchRefusal::LinkOutOfFolder);
}

// Whatever the layer is asked to do with a link's name, the file or folder
// it points to keeps its bytes and its place: a POSIX system works on the
// link itself, Windows refuses it (wine would work on what it points to).
TEST(Files, NoCallReachesWhatALinkPointsTo) {
  const struct {
    const char* what;
    std::function<void(const std::string& link, const std::string& folder)> call;
  } calls[] = {
      {"look",
       [](const std::string& link, const std::string&) {
         EXPECT_FALSE(host::IsPlainFile(link));
         EXPECT_FALSE(host::IsFolder(link));
         EXPECT_FALSE(host::StaysInFolder(link));
       }},
      {"look below",
       [](const std::string& link, const std::string& folder) {
         EXPECT_FALSE(host::NoFolderLinkBelow(folder, link + "\\inside.txt"));
       }},
      {"remove", [](const std::string& link, const std::string&) { host::Remove(link); }},
      {"remove a folder",
       [](const std::string& link, const std::string&) { host::RemoveFolder(link); }},
      {"rename", [](const std::string& link,
                    const std::string& folder) { host::Rename(link, folder + "\\moved"); }},
      {"create",
       [](const std::string& link, const std::string&) {
         host::File file = host::File::Create(link);
         file.Write(host::Bytes("new"));
       }},
      {"patch",
       [](const std::string& link, const std::string&) {
         host::File file = host::File::OpenForPatch(link);
         EXPECT_FALSE(file.IsOpen());
         EXPECT_FALSE(file.WriteAt(0, host::Bytes("new")));
       }},
      {"its temporary file",
       [](const std::string& link, const std::string& folder) {
         host::WriteWholeFile(folder + "\\page.html", host::Bytes("new"), {link, false, {}});
       }},
  };
  for (const bool toFolder : {false, true}) {
    for (const auto& c : calls) {
      TempDir dir;
      const auto outside = dir.path() / "outside";
      test::WriteText(outside / "inside.txt", "outside");
      const auto pointedTo = toFolder ? outside : outside / "inside.txt";
      const auto link = dir.path() / "in" / "link";
      std::filesystem::create_directory(dir.path() / "in");
      const bool made =
          toFolder ? test::MakeFolderLink(pointedTo, link) : test::MakeFileLink(pointedTo, link);
      if (!made) GTEST_SKIP() << "no symbolic links here";
      const std::string what = std::string(c.what) + (toFolder ? ", a folder's link" : "");
      c.call(Dos(link), Dos(dir.path() / "in"));
      EXPECT_EQ(test::ReadText(outside / "inside.txt"), "outside") << what;
      EXPECT_TRUE(std::filesystem::is_directory(outside)) << what;
    }
  }
  // A name that links to nothing is not made through.
  TempDir dir;
  const auto nowhere = dir.path() / "nowhere";
  ASSERT_TRUE(test::MakeFileLink(nowhere, dir.path() / "dangling"));
  EXPECT_FALSE(host::File::Create(Dos(dir.path() / "dangling")).IsOpen());
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST(Files, AFolderLockIsHeldOnceAndFreedWithItsHolder) {
  TempDir dir;
  const std::string folder = Dos(dir.path());
  host::FolderLock first = host::FolderLock::Take(folder);
  ASSERT_TRUE(first.IsHeld());
  EXPECT_FALSE(host::FolderLock::Take(folder).IsHeld());
  first = {};
  EXPECT_TRUE(host::FolderLock::Take(folder).IsHeld());
}

// What the host layer does on a tree, told as text, so the same steps on
// the disk and in memory can be compared.
std::string HostSteps(const std::filesystem::path& root) {
  std::ostringstream out;
  const std::string base = Dos(root);
  const std::string list = host::ToLower(base) + "\\sim\\cars\\bgn1999.lst";
  out << "found " << host::Exists(list) << ' ' << host::ToHostPath(list) << '\n';
  host::TextReader reader(list);
  while (const auto line = reader.ReadLine(4)) out << "line [" << *line << "]\n";
  reader.Rewind();
  out << "again [" << reader.ReadLine(80).value_or("") << "]\n";

  const auto write = [&](const std::string& name, const host::WholeFileOptions& options = {}) {
    const std::string path = base + "\\" + name;
    out << "write " << name << ' '
        << static_cast<int>(host::WriteWholeFile(path, host::Bytes("new\r\n"), options)) << ' '
        << host::ReadWholeFile(path).value_or(std::vector<std::uint8_t>()).size() << ' '
        << host::Exists(path + ".tmp") << '\n';
  };
  write("new.txt");
  write("locked.txt");
  write("locked.txt", {{}, true, {}});
  write("Sim\\cars\\gone\\x.txt");

  host::File car = host::File::OpenForPatch(base + "\\sim\\cars\\car01.car");
  const std::uint8_t patch[] = {'P', 'Q'};
  std::uint8_t back[4] = {};
  out << "patch " << car.IsOpen() << car.WriteAt(2, patch) << ' ' << car.Length() << ' '
      << car.ReadAt(1, back) << std::string(back, back + 4) << ' ' << car.Close() << '\n';
  out << "patch a folder " << host::File::OpenForPatch(base + "\\sim").IsOpen() << '\n';

  const std::string made = base + "\\made.bin";
  out << "open missing " << host::File::OpenReadWrite(made).IsOpen() << '\n';
  {
    host::File file = host::File::Create(made);
    const std::uint8_t bytes[] = {1, 2, 3};
    out << "create " << file.IsOpen() << file.Write(bytes) << file.Sync() << file.Length() << '\n';
  }
  out << "rename " << host::Rename(made, base + "\\Moved.bin") << host::Exists(made)
      << host::Exists(base + "\\moved.bin") << '\n';
  out << "remove " << host::Remove(base + "\\moved.bin") << host::Remove(base + "\\moved.bin")
      << '\n';
  out << "problem [" << host::ReadWriteProblem(base + "\\none.txt") << "]\n";

  host::FolderLock lock = host::FolderLock::Take(base);
  out << "lock " << lock.IsHeld() << host::FolderLock::Take(base).IsHeld();
  lock = {};
  out << host::FolderLock::Take(base).IsHeld() << '\n';

  out << "cd " << host::ChangeDir(base + "\\SIM") << ' ' << host::CurrentDir() << ' '
      << host::Exists("cars\\BGN1999.lst") << host::Exists("..\\new.txt") << '\n';
  return out.str();
}

// Steps told on a tree on the disk, as they read for its copy in memory.
std::string AsInMemory(std::string steps, const std::filesystem::path& disk,
                       const std::filesystem::path& memory) {
  // The steps name the tree in lower case too, which differs from the DOS
  // path where the temporary folder has capitals (C:\users\...\Temp).
  for (const auto& [onDisk, inMemory] :
       {std::pair(disk.string(), memory.string()), std::pair(Dos(disk), Dos(memory)),
        std::pair(host::ToLower(Dos(disk)), host::ToLower(Dos(memory)))}) {
    for (std::size_t at = 0; (at = steps.find(onDisk, at)) != std::string::npos;) {
      steps.replace(at, onDisk.size(), inMemory);
    }
  }
  return steps;
}

// A tree on the disk copied into memory, the copy then gone from the disk.
void LoadAndRemove(test::MemoryFileSystem& memory, const std::filesystem::path& root) {
  memory.Load(root);
  // Windows deletes no read-only file.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  std::filesystem::remove_all(root);
}

// The fuzz harnesses run the engine on files in memory; what the host layer
// does there must be what it does on the disk.
TEST(Files, FilesInMemoryBehaveAsOnTheDisk) {
  TempDir dir;
  const auto build = [](const std::filesystem::path& root) {
    test::WriteText(root / "Sim" / "CARS" / "BGN1999.LST", "car01.car\r\nother.car\r\n");
    test::WriteText(root / "Sim" / "CARS" / "car01.car", "abcdef");
    test::WriteText(root / "locked.txt", "old");
    std::filesystem::permissions(root / "locked.txt", std::filesystem::perms::owner_read);
  };
  build(dir.path() / "disk");
  build(dir.path() / "memory");
  const std::string onDisk = HostSteps(dir.path() / "disk");

  test::MemoryFileSystem memory;
  LoadAndRemove(memory, dir.path() / "memory");
  host::UseFileSystem(&memory);
  const std::string inMemory = HostSteps(dir.path() / "memory");
  host::UseFileSystem(nullptr);

  EXPECT_EQ(inMemory, AsInMemory(onDisk, dir.path() / "disk", dir.path() / "memory"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "memory")) << "nothing reached the disk";
}

// The permissions a file system reports, the calls of the host layer that
// it refuses (with their errno and the system's words) and the paths it
// takes, on a tree with a folder Sub holding File.txt, an empty folder Empty
// and a read-only locked.txt. Paths have forward slashes, which Windows
// takes too.
std::string Refusals(host::FileSystem& fs, const std::filesystem::path& root) {
  std::ostringstream out;
  const std::string base = root.string() + "/";
  const auto open = [&](const char* what, const std::string& name, host::OpenFor how) {
    const int fd = fs.Open(base + name, how);
    const int error = errno;
    out << what << ' ' << (fd >= 0);
    if (fd < 0) out << ' ' << error << " [" << fs.FailureText() << ']';
    out << '\n';
    return fd;
  };
  const auto closed = [&](int fd) {
    if (fd >= 0) fs.Close(fd);
  };
  const auto mode = [&](const char* name) {
    const auto status = fs.Status(base + name, false);
    return status ? status->mode : 0U;
  };
  out << "modes " << std::oct << mode("locked.txt") << ' ' << mode("Sub/File.txt") << ' '
      << mode("Sub") << std::dec << '\n';
  using host::OpenFor;
  closed(open("read a missing file", "Sub/none.txt", OpenFor::Read));
  closed(open("read in a missing folder", "none/x.txt", OpenFor::Read));
  closed(open("read a folder", "Sub", OpenFor::Read));
  closed(open("patch a folder", "Sub", OpenFor::ReadWrite));
  closed(open("truncate a folder", "Sub", OpenFor::CreateOrTruncate));
  closed(open("create an existing file", "Sub/File.txt", OpenFor::CreateNew));
  closed(open("create an existing folder", "Sub", OpenFor::CreateNew));
  closed(open("create in a missing folder", "none/x.txt", OpenFor::CreateNew));
  closed(open("lock a file", "Sub/File.txt", OpenFor::Folder));
  const int held = open("lock a folder", "Empty", OpenFor::Folder);
  closed(open("lock it again", "Empty", OpenFor::Folder));
  out << "remove a held folder " << fs.RemoveFolder(base + "Empty") << '\n';
  closed(held);
  out << "remove a folder as a file " << fs.Remove(base + "Sub") << '\n';
  out << "remove a full folder " << fs.RemoveFolder(base + "Sub") << '\n';
  out << "remove a read-only file " << fs.Remove(base + "locked.txt") << '\n';
  out << "make an existing folder " << fs.MakeFolder(base + "Sub") << '\n';
  out << "rename onto a folder " << fs.Rename(base + "Sub/File.txt", base + "Sub") << '\n';
  out << "rename a missing file " << fs.Rename(base + "none.txt", base + "x.txt") << '\n';
  out << "other case " << fs.Status(base + "sub/file.TXT", false).has_value() << '\n';
  out << "closing full stop " << fs.Status(base + "Sub/File.txt.", false).has_value() << '\n';
  out << "cd " << fs.ChangeDir(base + "Sub/./") << ' ' << fs.CurrentDir() << ' '
      << fs.Status("../Sub/File.txt", false).has_value() << '\n';
  // On Windows: from the root of the current drive, and in the current
  // folder of a drive named without a separator.
  out << "drive " << fs.Status(base.substr(2) + "Sub", false).has_value()
      << fs.Status(base.substr(0, 2) + "File.txt", false).has_value() << '\n';
  return out.str();
}

TEST(Files, FilesInMemoryRefuseAsTheDiskDoes) {
  TempDir dir;
  const auto build = [](const std::filesystem::path& root) {
    test::WriteText(root / "Sub" / "File.txt", "file");
    std::filesystem::create_directories(root / "Empty");
    test::WriteText(root / "locked.txt", "old");
    std::filesystem::permissions(root / "locked.txt", std::filesystem::perms::owner_read);
  };
  build(dir.path() / "disk");
  build(dir.path() / "memory");
  const std::string onDisk = Refusals(host::OperatingSystemFiles(), dir.path() / "disk");
  test::MemoryFileSystem memory;
  LoadAndRemove(memory, dir.path() / "memory");
  EXPECT_EQ(Refusals(memory, dir.path() / "memory"),
            AsInMemory(onDisk, dir.path() / "disk", dir.path() / "memory"));
}

// Between fuzz inputs the files in memory go back to what was kept, so an
// input runs on the same files however many ran before it.
TEST(Files, FilesInMemoryGoBackToWhatWasKept) {
  TempDir dir;
  test::WriteText(dir.path() / "a.txt", "a");
  test::WriteText(dir.path() / "sub" / "b.txt", "b");
  test::MemoryFileSystem memory;
  memory.Load(dir.path());
  memory.Keep();
  host::UseFileSystem(&memory);
  const std::string base = Dos(dir.path());
  const auto text = [](const std::string& path) {
    const auto bytes = host::ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
  };
  const auto names = [&](const std::string& folder) {
    std::string all;
    memory.FindName(folder, [&](std::string_view name) {
      all += std::string(name) + ' ';
      return false;
    });
    return all;
  };
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(host::WriteWholeFile(base + "\\a.txt", host::Bytes("changed")),
              host::WriteOutcome::Written);
    EXPECT_TRUE(host::Rename(base + "\\sub\\b.txt", base + "\\c.txt"));
    host::File made = host::File::Create(base + "\\sub\\new.txt");
    EXPECT_TRUE(made.Write(host::Bytes("new")));
    made.Close();
    memory.Restore();
    EXPECT_EQ(text(base + "\\a.txt"), "a") << run;
    EXPECT_EQ(text(base + "\\sub\\b.txt"), "b") << run;
    EXPECT_EQ(text(base + "\\c.txt"), "(none)") << run;
    EXPECT_EQ(text(base + "\\sub\\new.txt"), "(none)") << run;
    EXPECT_EQ(names((dir.path() / "sub").string()), "b.txt ") << run;
  }
  host::UseFileSystem(nullptr);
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
  if (Windows) {
    // Windows keeps the folder as it was named.
    EXPECT_TRUE(std::filesystem::equivalent(host::CurrentDir(), dir.path() / "Util"));
  } else {
    EXPECT_EQ(host::CurrentDir(), Dos(std::filesystem::canonical(dir.path() / "Util")));
  }
  EXPECT_FALSE(host::ChangeDir(Dos(dir.path() / "missing")));
}

TEST(Process, RunsAnExecutableWithItsArgumentsAndWaits) {
  TempDir dir;
  if (Windows) {
    // A batch file through the command interpreter: each argument arrives
    // whole and in quotes, so nothing in it is a command.
    test::WriteText(dir.path() / "sim.bat", "@>out.txt echo %1 %2\r\n@exit /b 4\r\n");
    std::filesystem::current_path(dir.path());
    const host::ChildOutcome outcome =
        host::RunAndWait("SIM.BAT", {"a b", "x & echo no> pwned.txt"});
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitStatus, 4);
    EXPECT_EQ(test::ReadText(dir.path() / "out.txt"), "\"a b\" \"x & echo no> pwned.txt\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned.txt"));
    // The interpreter would still read a quote or a %.
    EXPECT_FALSE(host::RunAndWait("SIM.BAT", {"%PATH%"}).started);
    EXPECT_FALSE(host::RunAndWait("SIM.BAT", {"a\" & echo no"}).started);
    return;
  }
  test::WriteText(dir.path() / "sim.exe",
                  "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > out.txt\nexit 4\n");
  std::filesystem::permissions(dir.path() / "sim.exe", std::filesystem::perms::owner_all);
  std::filesystem::current_path(dir.path());
  const host::ChildOutcome outcome = host::RunAndWait("SIM.EXE", {"a b", "; rm -rf x"});
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitStatus, 4);
  EXPECT_EQ(test::ReadText(dir.path() / "out.txt"), "a b|; rm -rf x");
}

// A scratch sim folder, PATH holding only a fake wine and a fake dosbox that
// write how they were called, and no launcher of the player's: whatever the
// machine has installed, the test decides what runs.
class StartFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Windows) GTEST_SKIP() << "the fake launchers are POSIX shell scripts";
  }

  StartFiles()
      : sim(dir.path() / "Sim Dir"),
        bin(dir.path() / "bin"),
        path("PATH", bin.string().c_str()),
        noLauncher("STINTOR_SIM_LAUNCHER", nullptr) {
    for (const char* fake : {"wine", "dosbox"}) {
      test::WriteText(bin / fake, std::string("#!/bin/sh\necho ") + fake + " \"$@\" >> \"" +
                                      (dir.path() / "ran.txt").string() + "\"\nexit 0\n");
      std::filesystem::permissions(bin / fake, std::filesystem::perms::owner_all);
    }
    std::filesystem::create_directories(sim);
    std::filesystem::current_path(sim);
  }

  void Write(const std::string& name, const std::string& bytes, bool executable) {
    test::WriteText(sim / name, bytes);
    std::filesystem::permissions(sim / name, executable ? std::filesystem::perms::owner_all
                                                        : std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
  }
  std::string Ran() const {
    return std::filesystem::exists(dir.path() / "ran.txt") ? test::ReadText(dir.path() / "ran.txt")
                                                           : "";
  }

  TempDir dir;
  std::filesystem::path sim, bin;
  test::ScopedEnv path, noLauncher;
};

TEST_F(StartFiles, TheContentDecidesHowAStartFileRunsWhateverItsMode) {
  const std::string script =
      "#!/bin/sh\necho direct \"$@\" >> \"" + (dir.path() / "ran.txt").string() + "\"\n";
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
    host::Launcher batchLauncher;
    const char* ran;  // nullptr: not started
  } cases[] = {
      {"a script", "nascar.exe", script, host::Launcher::Wine, "direct -x"},
      {"a Windows program", "nascar.exe", test::WindowsProgramBytes(), host::Launcher::DosBox,
       "wine"},
      {"a Windows program of any name", "nascar", test::WindowsProgramBytes(),
       host::Launcher::DosBox, "wine"},
      {"a DOS program", "nascar.exe", test::DosProgramBytes(), host::Launcher::Wine, "dosbox"},
      {"a DOS extender program", "nascar.exe", test::DosProgramBytes("LE"), host::Launcher::Wine,
       "dosbox"},
      {"a .com", "nascar.com", std::string("\xb8\x00\x4c\xcd\x21", 5), host::Launcher::Wine,
       "dosbox"},
      {"a .bat of the window programs", "nascar.bat", "@echo off\r\n", host::Launcher::Wine,
       "wine"},
      {"a .bat of the menu-screen program", "NASCAR.BAT", "@echo off\r\n", host::Launcher::DosBox,
       "dosbox"},
      {"an .exe that names no kind", "nascar.exe", "text", host::Launcher::DosBox, "dosbox"},
      {"a file of no kind", "nascar.dat", "text", host::Launcher::Wine, nullptr},
  };
  for (const Case& c : cases) {
    for (const bool executable : {true, false}) {
      const std::string what = std::string(c.what) + (executable ? ", exec bit set" : "");
      std::filesystem::remove(dir.path() / "ran.txt");
      Write(c.name, c.bytes, executable);
      // The look before a launch takes the file as the launch does.
      EXPECT_EQ(host::CheckProgram(c.name),
                c.ran == nullptr ? host::ProgramCheck::NotAProgram : host::ProgramCheck::Program)
          << what;
      const host::ChildOutcome outcome = host::RunAndWait(c.name, {"-x"}, c.batchLauncher);
      std::filesystem::remove(sim / c.name);
      // A script needs its exec bit to run at all.
      const bool starts = c.ran != nullptr && (executable || !c.bytes.starts_with("#!"));
      EXPECT_EQ(outcome.started, starts) << what;
      if (!starts) {
        EXPECT_EQ(Ran(), "") << what;
        continue;
      }
      const std::string expected = std::string(c.ran).starts_with("direct") ? "" : c.ran;
      EXPECT_EQ(outcome.launcher, expected) << what;
      EXPECT_TRUE(Ran().starts_with(c.ran)) << what << ": " << Ran();
      EXPECT_NE(Ran().find(" -x"), std::string::npos) << what << ": " << Ran();
    }
  }
  EXPECT_FALSE(host::RunAndWait("absent.exe", {}).started);
  EXPECT_EQ(host::CheckProgram("absent.exe"), host::ProgramCheck::Missing);
  std::filesystem::create_directory(sim / "folder.exe");
  EXPECT_EQ(host::CheckProgram("folder.exe"), host::ProgramCheck::NotAProgram);
}

TEST_F(StartFiles, AnElfProgramRunsDirectly) {
  std::filesystem::copy_file("/bin/true", sim / "nascar.exe");
  const host::ChildOutcome outcome = host::RunAndWait("nascar.exe", {"-x"});
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.launcher, "");
  EXPECT_EQ(Ran(), "");
}

TEST_F(StartFiles, TheBuiltInLaunchers) {
  Write("nascar.exe", test::WindowsProgramBytes(), false);
  Write("dos.exe", test::DosProgramBytes(), false);
  const std::string program = (sim / "nascar.exe").string();
  const std::string folder = sim.string();
  using Argv = std::vector<std::string>;
  EXPECT_EQ(host::SimStartCommand("nascar.exe", {"", "b c"}, host::Launcher::Wine).argv,
            (Argv{"wine", program, "", "b c"}));
  // DOSBox mounts the sim folder (z: is its own drive, so that is C:), goes
  // there and runs the sim with its parameters on one DOS command line.
  EXPECT_EQ(host::SimStartCommand("dos.exe", {"ab", "cd ef"}, host::Launcher::Wine).argv,
            (Argv{"dosbox", "-c", "mount c \"" + folder + "\"", "-c", "c:", "-c",
                  "call dos.exe ab cd ef", "-c", "exit"}));
  EXPECT_EQ(host::SimStartCommand("dos.exe", {"", ""}, host::Launcher::Wine).argv.at(6),
            "call dos.exe ");

  // A sim on another drive keeps its letter.
  std::filesystem::create_directories(dir.path() / "prefix" / "dosdevices");
  std::filesystem::create_directory_symlink(dir.path(), dir.path() / "prefix/dosdevices/d:");
  const test::ScopedEnv prefix("WINEPREFIX", (dir.path() / "prefix").string().c_str());
  const Argv onD = host::SimStartCommand("d:\\sim dir\\dos.exe", {}, host::Launcher::Wine).argv;
  ASSERT_EQ(onD.size(), 9U);
  EXPECT_EQ(onD[2], "mount d \"" + folder + "\"");
  EXPECT_EQ(onD[4], "d:");
}

TEST_F(StartFiles, TheLauncherTemplateOfThePlayer) {
  Write("nascar.exe", test::WindowsProgramBytes(), false);
  const std::string program = (sim / "nascar.exe").string();
  const std::string dos = host::CurrentDir() + "\\nascar.exe";
  using Argv = std::vector<std::string>;
  struct Case {
    const char* launcher;
    std::vector<std::string> args;
    Argv argv;  // empty: not started
  } cases[] = {
      {"my-wine --prefix 'a b' {path} {args}",
       {"1", "x y"},
       {"my-wine", "--prefix", "a b", program, "1", "x y"}},
      {"run \"{dospath}\" {folder} {name} {drive}:",
       {},
       {"run", dos, sim.string(), "nascar.exe", "c:"}},
      // Inside a word the arguments are one command line.
      {"box -c \"call {name} {args}\"", {"a", "b c"}, {"box", "-c", "call nascar.exe a b c"}},
      // A plain command takes the program and its arguments after its words.
      {"wine64 --debug", {"a"}, {"wine64", "--debug", program, "a"}},
      // A value may not bring quotes or redirections into a command line...
      {"box -c \"call {name} {args}\"", {"a>b"}, {}},
      {"box -c \"call {name} {args}\"", {"a\"b"}, {}},
      // ... but is any argument of its own.
      {"box {args}", {"a>b", "\"; rm x"}, {"box", "a>b", "\"; rm x"}},
      {"  ", {}, {}},
  };
  for (const Case& c : cases) {
    const test::ScopedEnv own("STINTOR_SIM_LAUNCHER", c.launcher);
    const host::StartCommand command =
        host::SimStartCommand("nascar.exe", c.args, host::Launcher::Wine);
    EXPECT_EQ(command.argv, c.argv) << c.launcher;
  }
}

TEST_F(StartFiles, WineSaysWhenItCouldNotStartTheProgram) {
  Write("nascar.exe", test::WindowsProgramBytes(), false);
  struct Case {
    int status;
    const char* launcher;  // nullptr: the built-in wine
    bool refused;
  } cases[] = {
      {53, nullptr, true},  // the program was not found
      {1, nullptr, true},   // it could not be loaded
      {7, nullptr, false},
      {0, nullptr, false},
      {53, "sh -c 'exit 53' {path}", false},  // a launcher of the player's has no such status
  };
  for (const Case& c : cases) {
    test::WriteText(bin / "wine", "#!/bin/sh\nexit " + std::to_string(c.status) + "\n");
    const test::ScopedEnv own("STINTOR_SIM_LAUNCHER", c.launcher);
    const test::ScopedEnv shell("PATH", (bin.string() + ":/bin").c_str());
    const host::ChildOutcome outcome = host::RunAndWait("nascar.exe", {});
    EXPECT_TRUE(outcome.started) << c.status;
    EXPECT_EQ(outcome.exitStatus, c.status);
    EXPECT_EQ(outcome.launcherRefused, c.refused) << c.status;
  }
}

// While the sim runs, the wait keeps handing over to the front end, which
// keeps its window painted.
TEST(Process, TheWaitingHookRunsWhileTheChildRuns) {
  TempDir dir;
  const test::PortableSim sim(STINTOR_PORTABLE_SIM, dir.path() / "script.txt");
  sim.Script("sleep 300\nexit 3\n");
  sim.Write(dir.path() / "nascar.exe");
  std::filesystem::current_path(dir.path());
  int calls = 0;
  const host::ChildOutcome outcome =
      host::RunAndWait("nascar.exe", {}, host::Launcher::Wine, [&calls] { ++calls; });
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitStatus, 3);
  EXPECT_GT(calls, 1);
}

// A program that the lock's holder started keeps the lock's mark while it
// runs, after the holder has let the lock go: the folder is then taken by
// nobody, saying why; once the program has ended it is taken again. A
// program started without the mark keeps nothing.
TEST(Process, AStartedProgramKeepsTheFolderLockedWhileItRuns) {
  TempDir dir;
  const test::PortableSim sim(STINTOR_PORTABLE_SIM, dir.path() / "script.txt");
  sim.Script("sleep 1000\n");
  sim.Write(dir.path() / "nascar.exe");
  std::filesystem::current_path(dir.path());
  const std::string folder = Dos(dir.path());
  for (const bool marked : {true, false}) {
    std::optional<host::FolderLock> holder = host::FolderLock::Take(folder);
    ASSERT_TRUE(holder->IsHeld());
    ASSERT_FALSE(holder->StartedProgramRuns());
    const std::intptr_t mark = marked ? holder->ChildMark() : -1;
    std::string seen;  // each look while it runs: in use, held by the program, or free
    const auto look = [&] {
      const host::FolderLock next = host::FolderLock::Take(folder);
      seen += next.IsHeld() ? 'f' : next.StartedProgramRuns() ? 'p' : 'u';
    };
    const host::ChildOutcome outcome = host::RunAndWait(
        "nascar.exe", {}, host::Launcher::Wine,
        [&] {
          if (seen.empty()) {
            look();
            holder.reset();
          } else if (seen.size() == 1) {
            look();
          }
        },
        mark);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(seen, marked ? "up" : "uf");
    EXPECT_TRUE(host::FolderLock::Take(folder).IsHeld());
  }
}

// On Windows a Windows program starts as it is, a batch file through the
// command interpreter, and a DOS program through DOSBox: the player's
// template, else DOSBox on PATH or in a program folder.
TEST(WindowsStart, EachKindOfProgramStartsItsOwnWay) {
  if (!Windows) GTEST_SKIP() << "the launchers of a Windows host";
  TempDir dir;
  const std::filesystem::path sim = dir.path() / "Sim Dir";
  const std::filesystem::path programs = dir.path() / "Programs";
  test::WriteText(sim / "nascar.exe", test::WindowsProgramBytes());
  test::WriteText(sim / "nascar.bat", "@exit /b 0\r\n");
  test::WriteText(sim / "dos.exe", test::DosProgramBytes());
  std::filesystem::create_directories(programs);
  const test::ScopedEnv path("PATH", (dir.path() / "bin").string().c_str());
  const test::ScopedEnv programFiles("ProgramFiles", programs.string().c_str());
  const test::ScopedEnv programFiles86("ProgramFiles(x86)", nullptr);
  const test::ScopedEnv noLauncher("STINTOR_SIM_LAUNCHER", nullptr);
  const auto start = [&](const char* name, host::Launcher batch) {
    return host::SimStartCommand(Dos(sim / name), {"-x"}, batch);
  };
  using Argv = std::vector<std::string>;

  EXPECT_EQ(start("nascar.exe", host::Launcher::DosBox).argv,
            (Argv{(sim / "nascar.exe").string(), "-x"}));
  const host::StartCommand batch = start("nascar.bat", host::Launcher::Wine);
  ASSERT_EQ(batch.argv.size(), 6U);
  EXPECT_EQ(host::ToLower(std::filesystem::path(batch.argv[0]).filename().string()), "cmd.exe");
  EXPECT_EQ(Argv(batch.argv.begin() + 1, batch.argv.end()),
            (Argv{"/d", "/s", "/c", (sim / "nascar.bat").string(), "-x"}));

  // No DOSBox anywhere: the player is told where it was looked for.
  const host::StartCommand none = start("dos.exe", host::Launcher::Wine);
  EXPECT_TRUE(none.argv.empty());
  EXPECT_EQ(none.launcher, "DOSBox (STINTOR_SIM_LAUNCHER, PATH, the program folders)");
  EXPECT_TRUE(start("nascar.bat", host::Launcher::DosBox).argv.empty());

  const std::filesystem::path installed = programs / "DOSBox-0.74-3" / "dosbox.exe";
  test::WriteText(installed, test::WindowsProgramBytes());
  const host::StartCommand dosBox = start("dos.exe", host::Launcher::Wine);
  EXPECT_EQ(dosBox.launcher, installed.string());
  EXPECT_EQ(dosBox.argv, (Argv{installed.string(), "-c", "mount c \"" + sim.string() + "\"", "-c",
                               "c:", "-c", "call dos.exe -x", "-c", "exit"}));

  const test::ScopedEnv own("STINTOR_SIM_LAUNCHER", "d:\\dosbox\\dosbox.exe -noconsole {dospath}");
  EXPECT_EQ(start("dos.exe", host::Launcher::Wine).argv,
            (Argv{"d:\\dosbox\\dosbox.exe", "-noconsole", (sim / "dos.exe").string()}));
}

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The published test vectors of SHA-256 and of HMAC-SHA-256 (RFC 4231),
// a key longer than a block among them.
TEST(Signature, TheStandardsVectors) {
  EXPECT_EQ(test::HexText(host::Sha256({})),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(test::HexText(host::Sha256(BytesOf("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(test::HexText(
                host::Sha256(BytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  const struct {
    std::vector<std::uint8_t> key;
    std::string data;
    const char* mac;
  } cases[] = {
      {std::vector<std::uint8_t>(20, 0x0b), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {BytesOf("Jefe"), "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::vector<std::uint8_t>(131, 0xaa),
       "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(test::HexText(host::HmacSha256(c.key, BytesOf(c.data))), c.mac);
}

// The key is made at first need in the player's folder, for the owner
// alone, and read back the same; a link planted as the key is never used.
TEST(PlayerKey, IsMadeOnceForTheOwnerAlone) {
  const TempDir dir;
  const std::filesystem::path folder = dir.path() / "config" / "stintor";
  const test::ScopedEnv variable(host::PlayerFolderVariable, folder.string().c_str());
  EXPECT_EQ(host::PlayerFolder(), folder.string());
  EXPECT_FALSE(host::ReadPlayerKey());
  const auto key = host::PlayerKey();
  ASSERT_TRUE(key);
  const std::filesystem::path file = host::PlayerKeyPath();
  EXPECT_EQ(file, folder / "journal.key");
  EXPECT_EQ(std::filesystem::file_size(file), key->size());
  if constexpr (!Windows) {
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all,
              perms::owner_read | perms::owner_write);
    EXPECT_EQ(std::filesystem::status(folder).permissions() & perms::all, perms::owner_all);
  }
  EXPECT_EQ(host::PlayerKey(), key);
  EXPECT_EQ(host::ReadPlayerKey(), key);

  const test::ScopedEnv other(host::PlayerFolderVariable, (dir.path() / "other").string().c_str());
  const auto otherKey = host::PlayerKey();
  ASSERT_TRUE(otherKey);
  EXPECT_NE(otherKey, key);

  if constexpr (!Windows) {
    const std::filesystem::path planted = dir.path() / "planted";
    test::WriteBytes(dir.path() / "outside.key", std::vector<std::uint8_t>(32, 7));
    std::filesystem::create_directory(planted);
    std::filesystem::create_symlink(dir.path() / "outside.key", planted / "journal.key");
    const test::ScopedEnv linked(host::PlayerFolderVariable, planted.string().c_str());
    EXPECT_FALSE(host::ReadPlayerKey());
    EXPECT_FALSE(host::PlayerKey());
    EXPECT_EQ(test::ReadBytes(dir.path() / "outside.key"), std::vector<std::uint8_t>(32, 7));
  }
}

// A program stopped between making the key's file and writing the key
// leaves it short; the next need makes a whole one over it. A longer file
// is no key of ours and stays as it is.
TEST(PlayerKey, AKeyCutShortIsMadeAgain) {
  const TempDir dir;
  const test::ScopedEnv variable(host::PlayerFolderVariable, dir.path().string().c_str());
  const std::filesystem::path file = dir.path() / "journal.key";
  for (const std::size_t size : {0, 5, 31}) {
    test::WriteBytes(file, std::vector<std::uint8_t>(size, 7));
    const auto key = host::PlayerKey();
    ASSERT_TRUE(key) << size;
    EXPECT_EQ(test::ReadBytes(file), std::vector<std::uint8_t>(key->begin(), key->end())) << size;
  }
  test::WriteBytes(file, std::vector<std::uint8_t>(33, 7));
  EXPECT_FALSE(host::PlayerKey());
  EXPECT_EQ(test::ReadBytes(file), std::vector<std::uint8_t>(33, 7));
}

// Programs that start together at the first need make one key between them.
TEST(PlayerKey, ProgramsStartingTogetherShareOneKey) {
  const TempDir dir;
  const test::ScopedEnv variable(host::PlayerFolderVariable,
                                 (dir.path() / "a" / "b").string().c_str());
  std::vector<std::optional<host::PlayerKeyBytes>> keys(8);
  std::vector<std::thread> starts;
  for (auto& key : keys) starts.emplace_back([&key] { key = host::PlayerKey(); });
  for (std::thread& start : starts) start.join();
  for (const auto& key : keys) {
    ASSERT_TRUE(key);
    EXPECT_EQ(key, host::ReadPlayerKey());
  }
}

#ifndef _WIN32
// Without its own variable the folder is the system's place for the
// player's settings.
TEST(PlayerKey, TheFolderOfThePlayersSettings) {
  const struct {
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/x/config", "/home/p", "/x/config/stintor"},
      {nullptr, "/home/p", "/home/p/.config/stintor"},
      {"", "/home/p", "/home/p/.config/stintor"},
      {"relative", "/home/p", "/home/p/.config/stintor"},
      {nullptr, nullptr, ""},
  };
  const test::ScopedEnv none(host::PlayerFolderVariable, nullptr);
  for (const auto& c : cases) {
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    const test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(host::PlayerFolder(), c.folder) << (c.xdg ? c.xdg : "(none)");
  }
}
#endif

}  // namespace
}  // namespace stintor
