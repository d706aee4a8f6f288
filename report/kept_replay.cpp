#include "report/kept_replay.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "engine/points.h"
#include "engine/season_files.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

// Far above a season's: 255 races of 100 standings and their table.
constexpr std::size_t MaxFileSize = 16 << 20;
constexpr std::size_t MaxRaces = 255;
constexpr std::size_t MaxNameLength = 255;

// FNV-1a, 64 bits: a change to a kept file or to a race shows in it.
class Digest {
 public:
  explicit Digest(std::uint64_t start = SeasonStartDigest) : value_(start) {}
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      value_ ^= static_cast<std::uint8_t>(c);
      value_ *= 0x100000001b3ULL;
    }
  }
  void Add(std::uint32_t number) {
    for (int i = 0; i < 4; ++i) {
      const char byte = static_cast<char>(number >> (8 * i));
      Add(std::string_view(&byte, 1));
    }
  }
  void Add(std::int32_t number) { Add(static_cast<std::uint32_t>(number)); }
  void AddText(const std::string& text) {
    Add(static_cast<std::uint32_t>(text.size()));
    Add(std::string_view(text));
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_;
};

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The first line names what the standings and the table are made from
// besides each race's scored rows (which the races' digests cover): the
// points rule and the version of the scoring and of the merge. A change
// anywhere else, a comment included, keeps every player's kept replay.
const std::string& Heading() {
  static const std::string heading = [] {
    Digest key;
    key.Add(KeptReplayVersion);
    for (const std::int32_t points : SeasonPointsRule.pointsTable) key.Add(points);
    for (const std::int32_t figure : {SeasonPointsRule.ledLapBonus, SeasonPointsRule.mostLedBonus,
                                      SeasonPointsRule.mostLedUnreachedRows}) {
      key.Add(figure);
    }
    return "stintor replay 2 " + Hex(key.value()) + "\n";
  }();
  return heading;
}

// Reads a kept file's fields in order; any field that is not as written
// fails the whole file.
class Fields {
 public:
  explicit Fields(std::string_view text) : rest_(text) {}
  bool Literal(std::string_view word) {
    if (!rest_.starts_with(word)) return false;
    rest_.remove_prefix(word.size());
    return true;
  }
  template <typename Number>
  std::optional<Number> Read(int base = 10) {
    Number value{};
    const auto [end, error] =
        std::from_chars(rest_.data(), rest_.data() + rest_.size(), value, base);
    if (error != std::errc() || end == rest_.data()) return std::nullopt;
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return value;
  }
  std::optional<std::string> Bytes(std::size_t count) {
    if (count > rest_.size()) return std::nullopt;
    std::string bytes(rest_.substr(0, count));
    rest_.remove_prefix(count);
    return bytes;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

std::optional<KeptRace> ParseRace(Fields& in) {
  KeptRace race;
  if (!in.Literal("race ")) return std::nullopt;
  const auto digest = in.Read<std::uint64_t>(16);
  if (!digest || !in.Literal(" ")) return std::nullopt;
  const auto count = in.Read<std::size_t>();
  if (!count || *count > static_cast<std::size_t>(MaxResultRows) || !in.Literal("\n")) {
    return std::nullopt;
  }
  race.digest = *digest;
  for (std::size_t i = 0; i < *count; ++i) {
    const auto points = in.Read<std::int32_t>();
    if (!points || !in.Literal(" ")) return std::nullopt;
    const auto length = in.Read<std::size_t>();
    if (!length || *length > MaxNameLength || !in.Literal(" ")) return std::nullopt;
    auto name = in.Bytes(*length);
    if (!name || !in.Literal("\n")) return std::nullopt;
    race.standings.push_back({*points, std::move(*name)});
  }
  return race;
}

std::optional<KeptReplay> ParseKeptReplay(std::string_view text) {
  // The last line checks all before it.
  const std::size_t check = text.rfind("check ");
  if (check == std::string_view::npos) return std::nullopt;
  Digest sum;
  sum.Add(text.substr(0, check));
  if (text.substr(check) != "check " + Hex(sum.value()) + "\n") return std::nullopt;

  Fields in(text.substr(0, check));
  if (!in.Literal(Heading())) return std::nullopt;
  KeptReplay kept;
  while (!in.Literal("table ")) {
    if (kept.races.size() == MaxRaces) return std::nullopt;
    auto race = ParseRace(in);
    if (!race) return std::nullopt;
    kept.races.push_back(std::move(*race));
  }
  const auto hasTable = in.Read<int>();
  if (!hasTable || (*hasTable != 0 && *hasTable != 1) || !in.Literal(" ")) return std::nullopt;
  const auto length = in.Read<std::size_t>();
  if (!length || !in.Literal("\n")) return std::nullopt;
  auto table = in.Bytes(*length);
  if (!table || !in.Literal("\n") || !in.AtEnd()) return std::nullopt;
  kept.hasTable = *hasTable == 1;
  if (!kept.hasTable && !table->empty()) return std::nullopt;
  kept.tableText = std::move(*table);
  return kept;
}

}  // namespace

std::uint64_t RaceDigest(std::uint64_t before, int raceNumber, bool resultFound,
                         std::span<const RaceRow> rows) {
  Digest digest(before);
  digest.Add(static_cast<std::int32_t>(raceNumber));
  digest.Add(static_cast<std::int32_t>(resultFound ? 1 : 0));
  digest.Add(static_cast<std::uint32_t>(rows.size()));
  // Each row is summed in the layout the kept replays were made with, which
  // gave a race row the field's names and qualifying figures too: a race row
  // has none of them, so they count as empty and every kept replay still
  // fits.
  constexpr std::int32_t NoQualifyingFigure = 0;
  for (const RaceRow& row : rows) {
    digest.AddText(row.driverName);
    digest.AddText("");  // the result name
    for (const std::int32_t field :
         {row.carNumber, NoQualifyingFigure, NoQualifyingFigure, row.finishPos, row.wins, row.poles,
          row.starts, row.top5, row.top10, row.bestFinish, row.worstFinish, row.lapsCompleted,
          row.lapsLed, row.points, row.ledLapBonus, row.mostLedBonus}) {
      digest.Add(field);
    }
    digest.Add(std::bit_cast<std::uint32_t>(0.0F));              // the qualifying speed
    digest.Add(static_cast<std::uint32_t>(NoQualifyingFigure));  // the qualifying time
  }
  return digest.value();
}

std::optional<KeptReplay> ReadKeptReplay(const Engine& engine) {
  const host::BoundedRead read =
      host::ReadBoundedFile(SeasonFilePath(engine, SeasonFile::KeptReplay), MaxFileSize);
  if (read.problem != host::ReadProblem::None) return std::nullopt;
  return ParseKeptReplay(
      std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
}

std::string SealedKeptReplay(std::string_view body) {
  std::string text(Heading());
  text += body;
  Digest sum;
  sum.Add(text);
  return text + "check " + Hex(sum.value()) + "\n";
}

std::string KeptReplayText(const KeptReplay& kept) {
  std::string body;
  for (const KeptRace& race : kept.races) {
    body += "race " + Hex(race.digest) + " " + std::to_string(race.standings.size()) + "\n";
    for (const KeptStanding& s : race.standings) {
      body += std::to_string(s.points) + " " + std::to_string(s.driverName.size()) + " " +
              s.driverName + "\n";
    }
  }
  body += std::string("table ") + (kept.hasTable ? "1 " : "0 ") +
          std::to_string(kept.tableText.size()) + "\n" + kept.tableText + "\n";
  return SealedKeptReplay(body);
}

bool WriteKeptReplay(const Engine& engine, const KeptReplay& kept) {
  const std::string text = KeptReplayText(kept);
  return host::WriteWholeFile(SeasonFilePath(engine, SeasonFile::KeptReplay), host::Bytes(text)) ==
         host::WriteOutcome::Written;
}

}  // namespace stintor
