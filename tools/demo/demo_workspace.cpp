/*
 * Builds a whole demo season on disk from constant tables of drivers and races. WriteDemoWorkspace
 * checks the target first, then fills the util side (calendar, race folders, settings) and after
 * it the sim side (cars, tracks, race.cfg, start file). Failures collect in one shared Writer,
 * which keeps the first and lets the later steps run. The skills are drawn once and shared by both
 * sides, and the dice have fixed seeds, so each run invents the same season.
 */
#include "tools/demo/demo_workspace.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "engine/build_config.h"
#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"
#include "tools/common/sim_formats.h"

namespace stintor::tools {
namespace {

namespace fs = std::filesystem;

// Invented drivers; no name holds another, so matching by contained names
// never picks the wrong car.
struct Driver {
  const char* name;
  const char* resultName;
  // Must be unique and at most two digits: it also names the car file and fills a two-column field
  // in the qualifying text.
  int carNumber;
};
constexpr Driver Player{"Robin Ashdale", "R.Ashdale", 51};
constexpr std::array<Driver, 30> Drivers{{
    {"Wade Thurlow", "Thurlow", 3},      {"Corbin Feld", "Feld", 4},
    {"Ansel Rudd", "Rudd", 6},           {"Buck Harlan", "Harlan", 7},
    {"Dex Pomeroy", "Pomeroy", 8},       {"Emmett Quill", "Quill", 9},
    {"Floyd Ketter", "Ketter", 10},      {"Gus Brannock", "Brannock", 11},
    {"Hollis Vane", "Vane", 12},         {"Ira Tolliver", "Tolliver", 14},
    {"Jasper Lunn", "Lunn", 15},         {"Kermit Oakes", "Oakes", 17},
    {"Lyle Sandoval", "Sandoval", 19},   {"Merle Abernook", "Abernook", 21},
    {"Nash Corrigan", "Corrigan", 22},   {"Otis Pelham", "Pelham", 23},
    {"Quincy Dorrit", "Dorrit", 25},     {"Rusty Vandermay", "Vandermay", 27},
    {"Silas Creed", "Creed", 29},        {"Tobias Wren", "Wren", 30},
    {"Ulric Haskett", "Haskett", 32},    {"Vern Ostrander", "Ostrander", 34},
    {"Walt Pickering", "Pickering", 36}, {"Xander Hulme", "Hulme", 38},
    {"Yates Morrow", "Morrow", 40},      {"Zeke Calloway", "Calloway", 42},
    {"Boyd Trask", "Trask", 44},         {"Clem Astley", "Astley", 47},
    {"Dorsey Flint", "Flint", 57},       {"Elmer Rook", "Rook", 60},
}};

// Invented events and tracks; race 3 is a road course timed by lap.
struct DemoRace {
  const char* event;  // at most 20 characters
  const char* track;  // at most 8 characters
  double lapMiles;
  double baseSpeed;
  int laps;
  // Counts the player too, so 31 is the most that 30 drivers can fill; race 3 uses them all.
  int carCount;
  int aiStrength;
  int realStrength;
  int raceType;
  int temperature;
  int windSpeed;
  const char* windDirection;
  bool timeMode;
};
constexpr std::array<DemoRace, 4> Races{{
    {"Ashford 250", "ashford", 1.5, 172.0, 167, 25, 95, 85, 0, 24, 8, "SW", false},
    {"Pine Crest 150", "pinecrst", 0.625, 118.0, 240, 28, 97, 82, 1, 19, 12, "NW", false},
    {"Red Mesa Road Race", "redmesa", 1.6, 92.0, 45, 31, 100, 88, 0, 31, 5, "E", true},
    {"Lakeview 200", "lakeview", 1.0, 138.0, 200, 30, 98, 84, 1, 15, 20, "N", false},
}};

constexpr const char* PlayerCarFile = "t_player.car";
constexpr const char* StartFileName = "nascar.exe";

// Pads the number to two digits: car 3 becomes "bgn03.car".
std::string CarFileName(const Driver& driver) {
  char name[16];
  std::snprintf(name, sizeof name, "bgn%02d.car", driver.carNumber);
  return name;
}

struct Writer {
  std::string failure;

  void Bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    host::File file = host::File::Create(host::ToDosPath(path.string()));
    // Close counts as well, since buffered data may fail only when the file is closed.
    if (!file.IsOpen() || !file.Write(bytes) || !file.Close()) Fail(path);
  }
  void Text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    host::TextWriter out(host::ToDosPath(path.string()));
    out.Write(text);
    if (!out.Close()) Fail(path);
  }
  void Fail(const fs::path& path) {
    // Later failures often follow from the first, so only that one is kept for the message.
    if (failure.empty()) failure = "cannot write " + path.string();
  }
};

// Skill 85..115 per driver, fixed for the season.
std::array<int, Drivers.size()> Skills() {
  // A seed of its own keeps the skills unchanged when draws are added elsewhere.
  Dice dice(1999);
  std::array<int, Drivers.size()> skills{};
  for (int& skill : skills) skill = dice.Between(85, 115);
  return skills;
}

// The drivers of a race after the player, a different pick each race.
std::vector<std::size_t> RaceField(std::size_t raceIndex, int carCount) {
  std::vector<std::size_t> order(Drivers.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  Dice dice(500 + raceIndex);
  // Shuffles from the back: each place swaps with one at or before it, so no driver appears twice.
  // Stopping at 1 also keeps the unsigned index from wrapping.
  for (std::size_t i = order.size() - 1; i > 0; --i) {
    std::swap(order[i], order[static_cast<std::size_t>(dice.Between(0, static_cast<int>(i)))]);
  }
  // The player takes one place, so 25 cars keep the first 24 drivers. A count above 31 would grow
  // the list with zeros and repeat driver 0.
  order.resize(static_cast<std::size_t>(carCount - 1));
  return order;
}

// Widths pad and precisions cut, so a long event or track cannot push the numbers out of their
// columns. The race count stands alone on the first line.
std::string CalendarText() {
  std::string text = std::to_string(Races.size()) + "\n";
  text += "No. Event               Track        cars  AI     real    type   temp  wind  dir\n";
  for (std::size_t i = 0; i < Races.size(); ++i) {
    const DemoRace& r = Races[i];
    char line[160];
    // Event at column 4, track at 25 (cut by a double blank), numbers at
    // 37, 43, 50, 58, 65 and 71, wind direction at 77.
    std::snprintf(line, sizeof line, "%-4zu%-20.20s %-10.8s  %-6d%-7d%-8d%-7d%-6d%-6d%s\n", i + 1,
                  r.event, r.track, r.carCount, r.aiStrength, r.realStrength, r.raceType,
                  r.temperature, r.windSpeed, r.windDirection);
    text += line;
  }
  return text;
}

// Fills util/races/NN with the entry list, the qualifying text, the grid and the performance set,
// all for the same field. The qualifying figures and the set draw from one Dice in turn, so an
// extra draw in the first part changes the second.
void WriteRaceFolder(Writer& out, const fs::path& util, std::size_t raceIndex,
                     const std::array<int, Drivers.size()>& skills) {
  const DemoRace& race = Races[raceIndex];
  const std::string nn = RaceNumberText(static_cast<int>(raceIndex) + 1);
  const fs::path folder = util / "races" / nn;
  const std::vector<std::size_t> field = RaceField(raceIndex, race.carCount);

  std::vector<std::string> carFiles{PlayerCarFile};
  for (std::size_t d : field) carFiles.push_back(CarFileName(Drivers[d]));
  out.Bytes(folder / "stintor.lst", EntryListBytes(carFiles));

  // The real event's qualifying, fastest first: position at column 1, car
  // number at 4, driver at 7, speed or lap time at 25.
  Dice dice(700 + raceIndex);
  struct Qualifier {
    std::size_t driver;
    double speed;
  };
  std::vector<Qualifier> qualifiers;
  for (std::size_t d : field) {
    // Skill moves the speed by at most 2.25 percent either way and luck by 1 percent. At 172 mph,
    // skill 115 without luck gives 172 * 1.0225 = 175.87.
    const double form = (skills[d] - 100) * 0.0015 + (dice.Next() - 0.5) * 0.02;
    qualifiers.push_back({d, race.baseSpeed * (1.0 + form)});
  }
  // Stable, so that equal speeds keep the field's order with every standard library.
  std::stable_sort(qualifiers.begin(), qualifiers.end(),
                   [](const Qualifier& a, const Qualifier& b) { return a.speed > b.speed; });
  std::string qual;
  std::string grid = "Real starting grid, race " + nn + "\n";
  for (std::size_t p = 0; p < qualifiers.size(); ++p) {
    const Driver& driver = Drivers[qualifiers[p].driver];
    char figure[32];
    if (race.timeMode) {
      // Time over one lap: 1.6 miles at 92 mph take 62.609 seconds, "1:02.609". A higher speed
      // gives a shorter time, so the sorted order holds for times too.
      std::snprintf(figure, sizeof figure, "%s",
                    LapText(3600.0 * race.lapMiles / qualifiers[p].speed).c_str());
    } else {
      std::snprintf(figure, sizeof figure, "%.3f", qualifiers[p].speed);
    }
    char line[96];
    // The name is cut at 16 characters in a field of 18, which leaves at least two blanks before
    // the figure.
    std::snprintf(line, sizeof line, " %-2zu %2d %-18.16s%s\n", p + 1, driver.carNumber,
                  driver.name, figure);
    qual += line;
    // Two cars share a row: places 0 and 1 give row 1, places 2 and 3 row 2.
    std::snprintf(line, sizeof line, "Row %-2zu  #%-3d %s\n", p / 2 + 1, driver.carNumber,
                  driver.name);
    grid += line;
  }
  out.Text(folder / (nn + "qual.txt"), qual);
  out.Text(folder / (nn + "grid.txt"), grid);

  // This race's performance: car number at column 0, then values 6, 7, 4,
  // 5, 2, 3, 0, 1 in fields four wide.
  std::string set;
  for (std::size_t d : field) {
    // One shift per driver moves all eight values together; each then varies by up to 2 more. The
    // results lie between 77 and 123, so a field of four always ends in a blank.
    const int trackForm = dice.Between(-6, 6);
    char line[64];
    int length = std::snprintf(line, sizeof line, "%-3d", Drivers[d].carNumber);
    for (int v = 0; v < 8; ++v) {
      length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), "%-4d",
                              skills[d] + trackForm + dice.Between(-2, 2));
    }
    set += std::string(line) + "\n";
  }
  out.Text(folder / (nn + ".set"), set);
}

// The caller's dice run on from car to car, so the order in which cars are made decides their
// values, each within 3 of the skill.
CarFile MakeCar(const Driver& driver, int skill, Dice& dice) {
  CarFile car{driver.carNumber, {}, driver.name, driver.resultName};
  for (std::int32_t& value : car.performance) value = skill + dice.Between(-3, 3);
  return car;
}

std::vector<std::uint8_t> RaceConfigBytes() {
  std::vector<std::uint8_t> bytes(160);
  // The filler goes in first and the known fields overwrite it. Values wrap at 256: byte 20 is
  // 265, stored as 9.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
  const DemoRace& first = Races.front();
  PutInt32(bytes, CfgRealStrength, 90);
  const std::string_view tag = "single!";
  std::copy(tag.begin(), tag.end(), bytes.begin() + CfgTag);
  // The filler here is not zero, so the tag needs its own terminator, at byte 19.
  bytes[CfgTag + tag.size()] = 0;
  PutInt32(bytes, CfgCarCount, first.carCount);
  // Temperature, wind and strength differ from race 1's calendar row; only the car count agrees
  // with it.
  PutInt32(bytes, CfgTemperature, 200);
  bytes[CfgWindDirection] = 0;
  PutInt32(bytes, CfgWindSpeed, 0);
  return bytes;
}

// Writes the sim directory. The car files come first, which also creates the folder that the
// calendar and the start file need.
void WriteSim(Writer& out, const fs::path& sim, const fs::path& standInSim,
              const std::array<int, Drivers.size()>& skills) {
  const fs::path cars = sim / "cars";
  Dice dice(2024);
  std::vector<std::string> carSet{PlayerCarFile};
  CarFile player{Player.carNumber, {}, Player.name, Player.resultName};
  player.performance.fill(100);
  out.Bytes(cars / PlayerCarFile, CarFileBytes(player));
  for (std::size_t d = 0; d < Drivers.size(); ++d) {
    carSet.push_back(CarFileName(Drivers[d]));
    out.Bytes(cars / carSet.back(), CarFileBytes(MakeCar(Drivers[d], skills[d], dice)));
  }
  out.Bytes(cars / "bgn1999.lst", EntryListBytes(carSet));
  // The player and the first 24 drivers in table order, not race 1's shuffled field; the full list
  // was written just before.
  carSet.resize(static_cast<std::size_t>(Races.front().carCount));
  out.Bytes(cars / "stintor.lst", EntryListBytes(carSet));

  std::vector<StandinRace> plan;
  for (std::size_t i = 0; i < Races.size(); ++i) {
    const DemoRace& r = Races[i];
    // Writing this file also creates the track's folder.
    out.Text(sim / "tracks" / r.track / (std::string(r.track) + ".dat"),
             std::string("stand-in track ") + r.track + "\n");
    plan.push_back({static_cast<int>(i) + 1, r.track, r.laps, r.lapMiles, r.baseSpeed, r.timeMode});
  }
  // This call does not go through Writer, so its failure is recorded by hand.
  if (!WriteStandinCalendar(host::ToDosPath((sim / StandinCalendarName).string()), plan)) {
    out.Fail(sim / StandinCalendarName);
  }
  out.Bytes(sim / "race.cfg", RaceConfigBytes());

  std::error_code ec;
  fs::copy_file(standInSim, sim / StartFileName, ec);
  // Sets the execute bits explicitly instead of relying on the mode of the source file.
  fs::permissions(sim / StartFileName,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  ec);
  if (ec) out.Fail(sim / StartFileName);
}

}  // namespace

std::string WriteDemoWorkspace(const fs::path& target, const fs::path& standInSim) {
  std::error_code ec;
  // A missing target or an empty folder passes; a plain file is refused like a filled folder. Both
  // this check and the length check come before the first write.
  if (fs::exists(target, ec) && !(fs::is_directory(target, ec) && fs::is_empty(target, ec))) {
    return "'" + target.string() + "' exists and is not empty; nothing was written";
  }
  // The settings file stores the start file's full path, which must not depend on the current
  // directory.
  const fs::path root = fs::absolute(target);
  const std::string startFile =
      host::ToLower(host::ToDosPath((root / "sim" / StartFileName).string()));
  // The settings file keeps the length in a single byte, so 255 is the limit.
  if (startFile.size() > 255) return "the target path is too long for the settings file";

  Writer out;
  const fs::path util = root / "util";
  const auto skills = Skills();
  out.Text(util / "stintor.cal", CalendarText());
  for (std::size_t i = 0; i < Races.size(); ++i) WriteRaceFolder(out, util, i, skills);
  // Race 1 and the start file, for every build's settings file name.
  std::vector<std::uint8_t> settings{static_cast<std::uint8_t>(1 + RaceNumberOffset), 1,
                                     static_cast<std::uint8_t>(startFile.size())};
  // The path follows its length byte without a terminator: 20 characters make a file of 23 bytes.
  settings.insert(settings.end(), startFile.begin(), startFile.end());
  for (const BuildConfig& config : {StintorwConfig, StintorbConfig}) {
    out.Bytes(util / config.settingsFileName, settings);
  }
  WriteSim(out, root / "sim", standInSim, skills);
  return out.failure;
}

}  // namespace stintor::tools
