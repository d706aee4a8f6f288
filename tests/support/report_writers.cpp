// Every test program stands in for the programs, which register the season
// page's writer at their start: a standings step writes the page here too.
#include "engine/report_writer.h"
#include "report/season_page.h"

namespace {

const bool pageRegistered =
    (stintor::RegisterReportWriter(stintor::SeasonPageWriter(stintor::CodePage::Windows1252)),
     true);

}  // namespace
