/*
 * Builds an HTML page in one growing string through calls that chain. Open leaves its start tag
 * without the closing bracket, so that attributes can follow; the next content, child element or
 * end tag adds it through EndStartTag. The stack open_ holds the tag names, from which Close
 * writes the matching end tag. Season texts are escaped and converted from the code page, the
 * page's own words only escaped. Take hands over the string once the stack is empty.
 */
#include "report/html_writer.h"

#include <array>
#include <cassert>
#include <charconv>

namespace stintor {
namespace {

// The five markup characters are compared as bytes before any conversion, since both code pages
// share ASCII. What another byte becomes depends on the page: 0xE9 is an e with an acute accent in
// 1252 and the Greek capital theta in 437.
void AppendEscaped(std::string& out, std::string_view text, CodePage page) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        AppendUtf8(out, CodePoint(static_cast<unsigned char>(c), page));
    }
  }
}

// The page's own words: an apostrophe stays as it is; a double quote only
// ends an attribute.
void AppendWords(std::string& out, std::string_view words, bool attribute) {
  for (const char c : words) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        out += c;
    }
  }
}

void AppendNumber(std::string& out, std::int64_t value) {
  // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the conversion fits
  // for every value.
  std::array<char, 24> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  out.append(text.data(), end);
}

}  // namespace

void HtmlWriter::EndStartTag() {
  if (inStartTag_) out_ += '>';
  inStartTag_ = false;
}

void HtmlWriter::BeginAttr(std::string_view name) {
  assert(inStartTag_);
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
}

HtmlWriter& HtmlWriter::Open(std::string_view tag) {
  // The parent's start tag must end before the child's begins.
  EndStartTag();
  out_ += '<';
  out_ += tag;
  // Only a view is kept: the tag's characters must live until the element is closed.
  open_.push_back(tag);
  inStartTag_ = true;
  return *this;
}

HtmlWriter& HtmlWriter::Attr(std::string_view name, std::string_view value) {
  BeginAttr(name);
  AppendEscaped(out_, value, page_);
  out_ += '"';
  return *this;
}

HtmlWriter& HtmlWriter::AttrWords(std::string_view name, std::string_view words) {
  BeginAttr(name);
  AppendWords(out_, words, true);
  out_ += '"';
  return *this;
}

HtmlWriter& HtmlWriter::Attr(std::string_view name, std::int64_t value) {
  BeginAttr(name);
  AppendNumber(out_, value);
  out_ += '"';
  return *this;
}

HtmlWriter& HtmlWriter::Close() {
  assert(!open_.empty());
  // An element without content still has its start tag open here.
  EndStartTag();
  out_ += "</";
  out_ += open_.back();
  out_ += '>';
  open_.pop_back();
  return *this;
}

HtmlWriter& HtmlWriter::SelfClose() {
  assert(inStartTag_);
  out_ += "/>";
  inStartTag_ = false;
  open_.pop_back();
  return *this;
}

HtmlWriter& HtmlWriter::Element(std::string_view tag, std::string_view text) {
  return Open(tag).Text(text).Close();
}

HtmlWriter& HtmlWriter::Text(std::string_view text) {
  EndStartTag();
  AppendEscaped(out_, text, page_);
  return *this;
}

HtmlWriter& HtmlWriter::Words(std::string_view words) {
  EndStartTag();
  AppendWords(out_, words, false);
  return *this;
}

HtmlWriter& HtmlWriter::Number(std::int64_t value) {
  EndStartTag();
  AppendNumber(out_, value);
  return *this;
}

HtmlWriter& HtmlWriter::Decimal(double value, int decimals) {
  EndStartTag();
  out_ += DecimalText(value, decimals);
  return *this;
}

HtmlWriter& HtmlWriter::Character(unsigned codePoint) {
  EndStartTag();
  out_ += "&#";
  AppendNumber(out_, codePoint);
  out_ += ';';
  return *this;
}

HtmlWriter& HtmlWriter::LineBreak() {
  EndStartTag();
  out_ += '\n';
  return *this;
}

HtmlWriter& HtmlWriter::Markup(FixedMarkup markup) {
  EndStartTag();
  out_ += markup.Text();
  return *this;
}

std::string HtmlWriter::Take() {
  assert(open_.empty() && !inStartTag_);
  // The string is moved out, so the writer is done after this.
  return std::move(out_);
}

std::string DecimalText(double value, int decimals) {
  std::array<char, 64> text{};
  // to_chars ignores the locale, so the decimal mark is a point, as SVG needs: 12.5 with 2
  // decimals gives 12.50.
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, decimals);
  return std::string(text.data(), result.ptr);
}

std::string HtmlText(std::string_view text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, page);
  return out;
}

}  // namespace stintor
