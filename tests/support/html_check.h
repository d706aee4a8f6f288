// A strict check of an HTML page as the season page is written: every
// element known and closed in order, void elements never closed, attributes
// quoted and unique, only the five escapes and numeric character references,
// no markup characters in text, unique ids and every "#id" link pointing at
// one, table and list content where HTML allows it, and nothing that runs or
// fetches (no script, no event attribute, no outside address).
#pragma once

#include <string>
#include <vector>

namespace stintor::test {

// Each problem found, with its byte offset; empty for a page that passes.
std::vector<std::string> HtmlProblems(const std::string& page);

}  // namespace stintor::test
