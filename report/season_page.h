// The season at a glance: season.html in the utility folder, one page with
// its CSS and SVG charts inline, no script and nothing to fetch, for a
// phone, a desktop and paper. It is written from the engine's rows: the
// standings of the race just scored, and the season replayed from the
// stored race results and qualifying reports (season_replay.h), read into
// the season's view (season_view.h) that the page is written from.
#pragma once

#include <string>

#include "engine/records.h"
#include "engine/report_writer.h"
#include "report/code_page.h"
#include "report/html_writer.h"
#include "report/season_view.h"

namespace stintor {

// The page of a season's view, and nothing else.
std::string SeasonPageHtml(const SeasonView& season);
// The page after the standings of engine.race (ReadSeasonView). The
// season's names are read in the sim's code page, as the export reads them.
std::string SeasonPageHtml(const Engine& engine, CodePage page);
// Writes the page whole or not at all; false when it could not be written.
// Shows nothing.
bool WriteSeasonPage(const Engine& engine, CodePage page);
// The page's writer for the standings step, which every program registers
// (RegisterReportWriter) with the code page of the sim it plays: it shows
// Message::SeasonPageNotWritten when the page could not be written.
ReportWriter& SeasonPageWriter(CodePage page);

}  // namespace stintor
