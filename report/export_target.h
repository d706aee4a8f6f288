// Where stintor_report --export may write: a new file, or one that an
// earlier export of the same kind wrote (told by the file's own first
// bytes, ExportKindOf); never a file of the season or of the sim, a link, a
// folder, a device or a FIFO.
#pragma once

#include <string>
#include <string_view>

#include "engine/records.h"
#include "report/season_export.h"

namespace stintor {

enum class ExportRefusal {
  None,          // it may be written
  SeasonFile,    // a file of the season in the utility folder (or its temporary file is)
  SeasonFolder,  // in the race folders or the past seasons of the utility folder
  SimFolder,     // in a folder of the sim that a settings file names
  Link,          // a symbolic link (or a junction)
  Folder,
  NotPlainFile,  // a device, a FIFO or a socket
  OtherKind,     // an export of the other kind wrote it
  NotAnExport,   // no export wrote it
  Unreadable,    // it cannot be read, so what wrote it cannot be told
};

struct ExportTargetCheck {
  ExportRefusal refusal = ExportRefusal::None;
  std::string simFolder;  // SimFolder: the sim's folder as a host path
};

// Whether an export of kind may write the file at dosPath, for the season
// of engine's utility folder.
ExportTargetCheck CheckExportTarget(const Engine& engine, std::string_view dosPath,
                                    ExportKind kind);

}  // namespace stintor
