// The wording of the engine's messages in stintor_report: one line each,
// as a command-line program says them. Plain text.
#pragma once

#include <string>

#include "engine/engine_ui.h"

namespace stintor::report {

std::string ReportMessageText(const Notice& notice);

}  // namespace stintor::report
