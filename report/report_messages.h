// The wording of the engine's messages in stintor_report: one line each,
// as a command-line program says them. Plain text.
#pragma once

#include <string>

#include "engine/engine_ui.h"
#include "engine/new_season.h"

namespace stintor::report {

std::string ReportMessageText(const Notice& notice);
// What --new-season did, or why it did nothing, and what the player does
// next.
std::string NewSeasonText(const NewSeasonResult& result);

}  // namespace stintor::report
