// The wording of the engine's messages in stintor_report: one line each,
// as a command-line program says them. Plain text.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine_ui.h"
#include "engine/new_season.h"
#include "report/export_target.h"

namespace stintor::report {

std::string ReportMessageText(const Notice& notice);
// A path of the engine's (DOS form, "seasons\\01" or "z:\\sim\\race.cfg")
// as the player reads it: in the system's own form, with its separator.
std::string PathShown(std::string_view dosPath);
// What --new-season did, or why it did nothing, and what the player does
// next.
std::string NewSeasonText(const NewSeasonResult& result);
// Why --export of kind writes nothing: the file it may not replace (a host
// path), what that file is, and what the export writes.
std::string ExportRefusalText(const ExportTargetCheck& check, const std::string& file,
                              ExportKind kind);

}  // namespace stintor::report
