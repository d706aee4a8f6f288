#include "engine/race_folder.h"

#include <optional>
#include <vector>

#include "engine/entry_table.h"
#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"

namespace stintor {

StepOutcome InstallRaceFolder(Engine& engine) {
  WorkspacePaths& p = engine.paths;
  p.raceFolder =
      host::ToLower(p.utilityDir + "\\races\\" + RaceNumberText(engine.race.raceNumber) + "\\");
  p.raceEntryList = host::ToLower(p.raceFolder + "stintor.lst");
  if (CopyFileBlocks(engine, p.simEntryList, p.raceEntryList) == StepOutcome::Shown) {
    return StepOutcome::Shown;
  }
  engine.ui.Show({Message::RaceFolderInstalled, {}, {}});
  engine.entries.playerName = ReadPlayerName(engine);
  return StepOutcome::Done;
}

StepOutcome CopyFileBlocks(Engine& engine, std::string_view destination, std::string_view source) {
  // Read-write on purpose: a write-protected source is refused like a
  // missing one.
  host::File from = host::File::OpenReadWrite(source);
  if (!from.IsOpen()) {
    engine.ui.Show({Message::InstallSourceMissing, std::string(source), {}});
    return StepOutcome::Shown;
  }
  std::vector<std::uint8_t> copy;
  std::vector<std::uint8_t> block(CopyBlockSize);
  for (;;) {
    const std::size_t got = from.Read(block);
    copy.insert(copy.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < block.size()) break;
  }
  // The sim's entry list is replaced whole, a write-protected one too; one
  // that cannot be written leaves the old list and is no install.
  const host::WriteOutcome outcome = host::WriteWholeFile(destination, copy, {{}, true, {}});
  if (outcome == host::WriteOutcome::Written) return StepOutcome::Done;
  engine.ui.Show({Message::FileWriteFailed, std::string(destination), {}});
  return StepOutcome::Shown;
}

}  // namespace stintor
