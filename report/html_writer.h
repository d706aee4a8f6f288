// The one way the season page writes HTML: elements, their attributes and
// their text, each text and attribute escaped here, so that no name of the
// season's files can become markup. The season's texts are the sim's 8-bit
// bytes and go out in UTF-8 from its code page (code_page.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/code_page.h"

namespace stintor {

// Markup written as it stands: only a constant of the program's own (the
// page's style sheet, its doctype), never a text made at run time.
class FixedMarkup {
 public:
  template <std::size_t N>
  consteval FixedMarkup(const char (&markup)[N])  // NOLINT: written as a literal
      : markup_(markup, N - 1) {}
  std::string_view Text() const { return markup_; }

 private:
  std::string_view markup_;
};

class HtmlWriter {
 public:
  explicit HtmlWriter(CodePage page) : page_(page) {}

  // An element's start tag, open for its attributes until the first
  // content or element inside it.
  HtmlWriter& Open(std::string_view tag);
  HtmlWriter& Attr(std::string_view name, std::string_view value);
  HtmlWriter& Attr(std::string_view name, std::int64_t value);
  // An attribute in the page's own words (see Words).
  HtmlWriter& AttrWords(std::string_view name, std::string_view words);
  // Ends the innermost open element: its end tag, or "/>" for an element
  // of no content (an SVG shape, a meta).
  HtmlWriter& Close();
  HtmlWriter& SelfClose();
  // An element that holds only its text.
  HtmlWriter& Element(std::string_view tag, std::string_view text);

  // A text of the season's files, in the code page.
  HtmlWriter& Text(std::string_view text);
  // The page's own words: plain ASCII, with the markup characters of text
  // escaped, the quotes of its wording kept.
  HtmlWriter& Words(std::string_view words);
  HtmlWriter& Number(std::int64_t value);
  HtmlWriter& Decimal(double value, int decimals);
  // A character by its number ("&#8211;"), as the page has always written
  // its dashes and arrows.
  HtmlWriter& Character(unsigned codePoint);
  // A line's end inside a preformatted block.
  HtmlWriter& LineBreak();
  HtmlWriter& Markup(FixedMarkup markup);

  void Reserve(std::size_t bytes) { out_.reserve(bytes); }
  std::size_t Size() const { return out_.size(); }
  // The page written; every element closed.
  std::string Take();

 private:
  void EndStartTag();
  // Starts an attribute of the open start tag, up to its opening quote.
  void BeginAttr(std::string_view name);

  CodePage page_;
  std::string out_;
  std::vector<std::string_view> open_;  // the tags, innermost last
  bool inStartTag_ = false;
};

// A number with a fixed count of decimals ("12.50"), for a text or an
// attribute (an SVG coordinate).
std::string DecimalText(double value, int decimals);

// A text of the season's files as HTML text or attribute value: markup
// characters escaped, the other bytes as the letters they stand for in the
// code page, in UTF-8.
std::string HtmlText(std::string_view text, CodePage page);

}  // namespace stintor
