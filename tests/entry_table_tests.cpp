/*
 * Checks how the engine loads the sim's entry list and the car files it names, and how it patches
 * performance values into those car files and puts them back. Each test builds a scratch
 * workspace, writes real files into it, calls the engine and then compares the engine's tables,
 * its list of missing cars and the bytes on disk. WriteField sets the car files, the list and the
 * engine's car count together, so a test that needs them to disagree changes the list or the count
 * after that call. The performance tests add a snapshot of every car file taken before the engine
 * runs, which makes a stray byte show up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/entry_table.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
using test::CarSpec;

// Car i: distinct number, performance values and names, so a swapped or
// shifted field shows.
CarSpec Car(int i, int carNumber) {
  CarSpec car;
  car.file = "car" + std::to_string(i) + ".car";
  car.carNumber = carNumber;
  // Car 1, value 3 gives 1000 * 2 + 10 * 3 + 1 = 2031, so the thousands tell the car and the tens
  // the slot when a comparison fails.
  for (int k = 0; k < 8; ++k) car.performance[k] = 1000 * (i + 1) + 10 * k + 1;
  car.driverName = "Driver Number " + std::to_string(i);
  car.resultName = "D.NUMBER" + std::to_string(i);
  return car;
}

// Overwrites four bytes in place and never lengthens the vector, so offset + 4 must lie within it.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  host::StoreInt32(std::span(bytes).subspan(offset).first<4>(), value);
}

// Holds one engine on one scratch workspace, fixed at race 5. The helpers only write files, apart
// from WriteField, which also sets the engine's car count.
class EntryTableTest : public ::testing::Test {
 protected:
  EntryTableTest() : ws(dir.path()) {
    fs::create_directories(ws.cars());
    engine.paths.utilityDir = test::Dos(ws.util);
    // The engine gets the list's path in lower case, while WriteList writes through the host path;
    // both have to lead to the same file.
    engine.paths.simEntryList = host::ToLower(test::Dos(ws.cars() / "stintor.lst"));
    engine.race.raceNumber = 5;
  }

  // Writes the cars and an entry list naming them (plus extra names).
  void WriteField(const std::vector<CarSpec>& cars, std::vector<std::string> extraNames = {}) {
    std::vector<std::string> names;
    for (const CarSpec& car : cars) {
      ws.WriteCar(car);
      names.push_back(car.file);
    }
    names.insert(names.end(), extraNames.begin(), extraNames.end());
    WriteList(names);
    // Extra names count too although no car file is written for them, so the engine is told to
    // look at them as well.
    engine.race.carCount = static_cast<std::int32_t>(names.size());
  }
  void WriteList(const std::vector<std::string>& names) {
    test::WriteBytes(ws.cars() / "stintor.lst", test::EntryListBytes(names));
  }
  void WriteSet(const std::string& text) { test::WriteText(ws.RaceFolder(5) / "05.set", text); }
  std::vector<std::uint8_t> CarBytes(const std::string& file) {
    return test::ReadBytes(ws.cars() / file);
  }

  // The order of these members matters: the workspace is built from the directory's path and the
  // engine from the recorder, and the directory is destroyed last.
  test::TempDir dir;
  test::Workspace ws;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

// The same names and number must arrive in two places, the entry rows and the result rows; the
// performance values are checked in the entry rows alone.
TEST_F(EntryTableTest, ReadsEveryEntryIntoRowsAndResultRows) {
  const std::vector<CarSpec> cars{Car(0, 3), Car(1, 250), Car(2, 77)};
  WriteField(cars);
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  EXPECT_EQ(engine.entries.entryCount, 3);
  EXPECT_EQ(engine.race.carCount, 3);
  EXPECT_EQ(engine.entries.missingCars, "");
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const EntryRow& row = engine.entries.rows[i];
    EXPECT_EQ(row.carFile, cars[i].file);
    EXPECT_EQ(row.carNumber, cars[i].carNumber);
    EXPECT_EQ(row.performance, cars[i].performance);
    EXPECT_EQ(row.driverName, cars[i].driverName);
    EXPECT_EQ(row.driverNameLength, static_cast<std::int32_t>(cars[i].driverName.size()));
    EXPECT_EQ(row.resultName, cars[i].resultName);
    EXPECT_EQ(row.resultNameLength, static_cast<std::int32_t>(cars[i].resultName.size()));
    EXPECT_EQ(engine.field.rows[i].driverName, cars[i].driverName);
    EXPECT_EQ(engine.field.rows[i].resultName, cars[i].resultName);
    EXPECT_EQ(engine.field.rows[i].carNumber, cars[i].carNumber);
  }
}

TEST_F(EntryTableTest, ShortListLowersCarCountAndEntryCount) {
  WriteField({Car(0, 1), Car(1, 2)});
  // The count now claims six cars where the list holds two. The four that are not there must not
  // be reported as missing, and reading the table corrects the count to 2.
  engine.race.carCount = 6;
  EXPECT_EQ(FindMissingCars(engine), CarFiles::Present);
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  EXPECT_EQ(engine.race.carCount, 2);
  EXPECT_EQ(engine.entries.entryCount, 2);
}

TEST_F(EntryTableTest, CarCountAboveMaxEntriesIsCapped) {
  std::vector<CarSpec> cars;
  cars.reserve(MaxEntries + 2);
  // Every listed car exists, even the two past the limit, so the lower count can come only from
  // the cap and not from missing files.
  for (int i = 0; i < MaxEntries + 2; ++i) cars.push_back(Car(i, i));
  WriteField(cars);
  engine.race.carCount = 99;
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  EXPECT_EQ(engine.race.carCount, MaxEntries);
  EXPECT_EQ(engine.entries.entryCount, MaxEntries);
}

TEST_F(EntryTableTest, EmptyNameEndsTheTableButNotTheMissingScan) {
  WriteField({Car(0, 1)}, {"", "car2.car", "gone.car"});
  // Car 2 is written after the list, leaving gone.car as the only missing one. It stands behind
  // the empty name, so finding it proves that the scan went on.
  ws.WriteCar(Car(2, 2));
  EXPECT_EQ(FindMissingCars(engine), CarFiles::Missing);
  EXPECT_EQ(engine.entries.missingCars, "GONE.CAR");

  WriteList({"car0.car", "", "car2.car"});
  engine.race.carCount = 3;
  // The table stops at the empty name: car2.car exists but gets no row, and the count drops from 3
  // to 1.
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  EXPECT_EQ(engine.race.carCount, 1);
  EXPECT_EQ(engine.entries.entryCount, 1);
}

TEST_F(EntryTableTest, MissingCarsAreListedInOrderAndNothingIsTouched) {
  WriteField({Car(0, 1), Car(1, 2)}, {"Gone1.car", "gone2.CAR"});
  // Mixes missing and present names; the car count of 4 from WriteField still fits.
  WriteList({"car0.car", "Gone1.car", "car1.car", "gone2.CAR"});
  // The line is for number 2, which is car1.car, a car that is present. Its unchanged bytes
  // therefore show that one missing car stops the patching of the others.
  WriteSet("  2  99  99  99  99  99  99  99  99\n");
  const auto before = CarBytes("car1.car");

  EXPECT_EQ(FindMissingCars(engine), CarFiles::Missing);
  EXPECT_EQ(engine.entries.missingCars, "GONE1.CAR, GONE2.CAR");
  EXPECT_EQ(ReadEntryTable(engine), CarFiles::Missing);
  EXPECT_EQ(ApplyPerformanceSet(engine), PerformanceOutcome::CarsMissing);
  EXPECT_EQ(engine.entries.entryCount, 0);
  EXPECT_EQ(engine.entries.rows[1].carFile, "");
  EXPECT_EQ(engine.entries.savedRows[1].carFile, "");
  // Car 0 is present and first in the list, yet its row stays empty: the check for missing cars
  // comes before any row is filled.
  EXPECT_EQ(engine.field.rows[0].driverName, "");
  EXPECT_EQ(CarBytes("car1.car"), before);

  // Found again: the list is rebuilt, not appended to.
  ws.WriteCar(CarSpec{"Gone1.car", 9, {}, "A", "B"});
  ws.WriteCar(CarSpec{"gone2.CAR", 9, {}, "A", "B"});
  EXPECT_EQ(FindMissingCars(engine), CarFiles::Present);
  EXPECT_EQ(engine.entries.missingCars, "");
}

// Names from the entry list never reach outside the cars directory, even
// where a valid car file waits there.
TEST_F(EntryTableTest, NamesLeavingTheCarsDirectoryCountAsMissing) {
  // The same valid contents go to every forbidden place, so a name can be refused only for what it
  // says, not for a damaged file behind it.
  const CarSpec outside = Car(9, 9);
  test::WriteBytes(dir.path() / "something", test::CarFileBytes(outside));
  test::WriteBytes(ws.sim / "up.car", test::CarFileBytes(outside));
  test::WriteBytes(ws.cars() / "sub" / "x.car", test::CarFileBytes(outside));
  const std::string longName = "abcdefghijkl.car";  // 16 characters
  test::WriteBytes(ws.cars() / longName, test::CarFileBytes(outside));
  // Covers parent steps with both kinds of slash, a bare parent, subfolders, another drive letter
  // put in place of the path's first two characters, and a name with twelve characters before the
  // dot. The subfolder names lie below the cars directory and are refused all the same.
  const std::string names[] = {"..\\..\\something",
                               "../up.car",
                               "..",
                               "sub\\x.car",
                               "sub/x.car",
                               "z:" + test::Dos(dir.path() / "something").substr(2),
                               longName};
  for (const std::string& name : names) {
    WriteField({Car(0, 1)}, {name});
    EXPECT_EQ(FindMissingCars(engine), CarFiles::Missing) << name;
    // The name is reported as it was listed, only in upper case, and alone, since each scan starts
    // a new list.
    EXPECT_EQ(engine.entries.missingCars, host::ToUpper(name));
    EXPECT_EQ(ReadEntryTable(engine), CarFiles::Missing) << name;
  }
}

TEST_F(EntryTableTest, DamagedCarFilesCountAsMissingAndStayUntouched) {
  const CarSpec car = Car(1, 2);
  const std::size_t n = car.driverName.size();
  const std::size_t m = car.resultName.size();
  // Each case either cuts the file or spoils one length field. The driver name's length lies at 63
  // and its text at 67; the result name's length follows at 67 + n and its text at 71 + n.
  struct Case {
    const char* what;
    std::size_t keep;  // bytes kept of the car file
    std::size_t lengthOffset;
    std::int32_t length;
  } cases[] = {
      {"shorter than the driver length", 66, 0, 0},   {"driver name cut", 67 + n - 1, 0, 0},
      {"result length cut", 67 + n + 3, 0, 0},        {"result name cut", 71 + n + m - 1, 0, 0},
      {"negative driver length", 0, 63, -1},          {"driver length past the end", 0, 63, 100000},
      {"huge driver length", 0, 63, 0x7FFFFFFF},      {"negative result length", 0, 67 + n, -5},
      {"result length past the end", 0, 67 + n, 500},
  };
  for (const Case& c : cases) {
    WriteField({Car(0, 1)});
    std::vector<std::uint8_t> bytes = test::CarFileBytes(car);
    // A keep of 0 stands for the whole file, here 71 + 15 + 9 = 95 bytes. Keeping 66 leaves only
    // three of the four bytes of the driver name's length.
    bytes.resize(c.keep == 0 ? 71 + n + m : c.keep);
    // Offset 0 means that no length is spoiled, which is free to use because both length fields
    // lie further on.
    if (c.lengthOffset != 0) PutInt32(bytes, c.lengthOffset, c.length);
    test::WriteBytes(ws.cars() / car.file, bytes);
    WriteList({"car0.car", car.file});
    engine.race.carCount = 2;
    // Number 2 is the damaged car's own number, so the line would change that file if the damage
    // went unnoticed.
    WriteSet("  2  99  99  99  99  99  99  99  99\n");
    EXPECT_EQ(FindMissingCars(engine), CarFiles::Missing) << c.what;
    EXPECT_EQ(engine.entries.missingCars, "CAR1.CAR") << c.what;
    EXPECT_EQ(ApplyPerformanceSet(engine), PerformanceOutcome::CarsMissing) << c.what;
    EXPECT_EQ(CarBytes(car.file), bytes) << c.what;
  }
}

TEST_F(EntryTableTest, LongNamesAreCutToTheirFields) {
  CarSpec car = Car(1, 2);
  car.driverName = std::string(50, 'd') + "END";
  car.resultName = std::string(40, 'r') + "END";
  WriteField({Car(0, 1), car});
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  const EntryRow& row = engine.entries.rows[1];
  EXPECT_EQ(row.driverName, std::string(EntryDriverNameRoom, 'd'));
  // The stored length stays 50 + 3 = 53 although the text is cut. The entry row and the result row
  // each cut to their own room.
  EXPECT_EQ(row.driverNameLength, 53);
  EXPECT_EQ(row.resultName, std::string(EntryResultNameRoom, 'r'));
  EXPECT_EQ(row.resultNameLength, 43);
  EXPECT_EQ(row.performance, car.performance);
  EXPECT_EQ(engine.field.rows[1].driverName, std::string(RowDriverNameRoom, 'd'));
  EXPECT_EQ(engine.field.rows[1].resultName, std::string(RowResultNameRoom, 'r'));
}

TEST_F(EntryTableTest, NamesEndAtTheirFirstNul) {
  CarSpec car = Car(1, 2);
  // The explicit count of 11 is needed, because a string built from the literal alone would end at
  // the NUL and lose the last three characters.
  car.driverName = std::string("Al Unser\0Jr", 11);
  car.resultName = std::string("\0A.UNSER", 8);
  WriteField({Car(0, 1), car});
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  const EntryRow& row = engine.entries.rows[1];
  EXPECT_EQ(row.driverName, "Al Unser");
  EXPECT_EQ(row.driverNameLength, 11);
  EXPECT_EQ(row.resultName, "");
  EXPECT_EQ(row.resultNameLength, 8);
  EXPECT_EQ(engine.field.rows[1].driverName, "Al Unser");
  // The fields after the names are found by the stored lengths.
  EXPECT_EQ(row.performance, car.performance);
}

TEST_F(EntryTableTest, BrokenEntryListLengthEndsTheList) {
  WriteField({Car(0, 1), Car(1, 2)});
  for (const std::int32_t length : {-3, 500}) {
    std::vector<std::uint8_t> list = test::EntryListBytes({"car0.car", "car1.car"});
    // The first entry takes 4 length bytes and 8 name bytes, which puts the second length at 12.
    PutInt32(list, 12, length);  // the second entry's length
    test::WriteBytes(ws.cars() / "stintor.lst", list);
    engine.race.carCount = 2;
    // A broken length is treated as the end of the list, not as a missing car, so the first entry
    // still loads.
    EXPECT_EQ(FindMissingCars(engine), CarFiles::Present) << length;
    ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present) << length;
    EXPECT_EQ(engine.race.carCount, 1) << length;
  }
}

// Gives the number three columns and each value four, 35 characters in all as long as the values
// fit their widths.
std::string SetLine(int number, const std::array<int, 8>& byColumn) {
  char line[64];
  std::snprintf(line, sizeof line, "%3d%4d%4d%4d%4d%4d%4d%4d%4d", number, byColumn[0], byColumn[1],
                byColumn[2], byColumn[3], byColumn[4], byColumn[5], byColumn[6], byColumn[7]);
  return line;
}

// Entry 0 and entry 2 share number 7, entries 2 and 3 share it too.
class PerformanceSetTest : public EntryTableTest {
 protected:
  PerformanceSetTest() {
    cars = {Car(0, 7), Car(1, 8), Car(2, 7), Car(3, 7), Car(4, 9)};
    WriteField(cars);
    // The snapshot has to follow WriteField, which creates the files.
    for (const CarSpec& car : cars) before.push_back(CarBytes(car.file));
  }
  // The car file as it was, with these values at offsets 31 to 62.
  std::vector<std::uint8_t> Expected(std::size_t i, const std::array<std::int32_t, 8>& values) {
    // Starting from the snapshot makes the comparison cover the whole file, so a change outside
    // the eight values fails too.
    std::vector<std::uint8_t> bytes = before[i];
    for (std::size_t k = 0; k < 8; ++k) PutInt32(bytes, PerformanceOffset + 4 * k, values[k]);
    return bytes;
  }

  std::vector<CarSpec> cars;
  std::vector<std::vector<std::uint8_t>> before;
};

// Three cars carry number 7. Entry 0 is the player and is passed over, entry 2 takes the line and
// entry 3 stays as it was. Number 99 matches no car and is skipped.
TEST_F(PerformanceSetTest, LinesGoToTheFirstEntryAfterThePlayerWithTheNumber) {
  // Columns hold the values 6, 7, 4, 5, 2, 3, 0, 1 in that order.
  WriteSet(SetLine(7, {-60, 70, 40, 50, 20, 30, 999, 10}) + "\n" +
           SetLine(99, {1, 1, 1, 1, 1, 1, 1, 1}) + "\r\n" + "  8  61  71\n");
  ASSERT_EQ(ApplyPerformanceSet(engine), PerformanceOutcome::Applied);

  // The first column, -60, lands in value 6 and the seventh, 999, in value 0.
  const std::array<std::int32_t, 8> fromLine{999, 10, 20, 30, 40, 50, -60, 70};
  // A line with two columns sets values 6 and 7 only; the other six keep what the car file held.
  std::array<std::int32_t, 8> shortLine = cars[1].performance;
  shortLine[6] = 61;
  shortLine[7] = 71;
  EXPECT_EQ(CarBytes(cars[0].file), before[0]);
  EXPECT_EQ(CarBytes(cars[1].file), Expected(1, shortLine));
  EXPECT_EQ(CarBytes(cars[2].file), Expected(2, fromLine));
  EXPECT_EQ(CarBytes(cars[3].file), before[3]);
  EXPECT_EQ(CarBytes(cars[4].file), before[4]);
  // The saved rows keep the values from before the patch while the working rows take the new ones.
  EXPECT_EQ(engine.entries.savedRows[2].performance, cars[2].performance);
  EXPECT_EQ(engine.entries.rows[2].performance, fromLine);

  RestorePerformance(engine);
  for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(CarBytes(cars[i].file), before[i]) << i;
}

TEST_F(PerformanceSetTest, ALineIsReadInPiecesOf119Characters) {
  // The line of car 8 goes on past 118 characters; the piece from there on
  // reads as a line of its own, which sets car 9.
  std::string line = SetLine(8, {1, 2, 3, 4, 5, 6, 7, 8});
  // Padding the 35 characters to 118 makes the second set line begin exactly where the next piece
  // does.
  line.resize(118, ' ');
  WriteSet(line + SetLine(9, {11, 12, 13, 14, 15, 16, 17, 18}) + "\n");
  ASSERT_EQ(ApplyPerformanceSet(engine), PerformanceOutcome::Applied);
  EXPECT_EQ(CarBytes(cars[1].file), Expected(1, {7, 8, 5, 6, 3, 4, 1, 2}));
  EXPECT_EQ(CarBytes(cars[4].file), Expected(4, {17, 18, 15, 16, 13, 14, 11, 12}));
}

TEST_F(PerformanceSetTest, RaceFolderWithoutSetFileChangesNoCar) {
  ASSERT_FALSE(fs::exists(ws.RaceFolder(5) / "05.set"));
  ASSERT_EQ(ApplyPerformanceSet(engine), PerformanceOutcome::Applied);
  for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(CarBytes(cars[i].file), before[i]) << i;
  // The saved rows are filled down to the last car even when there is nothing to apply.
  EXPECT_EQ(engine.entries.savedRows[4].performance, cars[4].performance);
}

}  // namespace
}  // namespace stintor
