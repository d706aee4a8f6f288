/*
 * Scans a page from front to back and gathers what is wrong with it instead of stopping at the
 * first problem. A cursor moves through the text: the main loop hands each '<' to the tag reader
 * and the stretch before the next '<' to the text reader, and both leave the cursor past what they
 * took. A stack of open element names drives the nesting rules. Ids and links are collected on the
 * way and compared only after the scan, since a link may point at an id further down.
 */
#include "html_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

namespace stintor::test {
namespace {

// An element missing here is reported as unknown, which is how <script>, <img> and <iframe> are
// refused.
const std::set<std::string, std::less<>> HtmlElements = {
    "html",    "head",    "meta",   "title", "style", "body",   "header", "nav", "main",
    "section", "article", "footer", "h1",    "h2",    "h3",     "h4",     "p",   "div",
    "figure",  "table",   "thead",  "tbody", "tr",    "th",     "td",     "a",   "ul",
    "li",      "span",    "b",      "small", "sup",   "strong", "pre"};
// "title" stands in both sets: within a drawing it counts as SVG, elsewhere as HTML, so it is
// never reported as outside an <svg>.
const std::set<std::string, std::less<>> SvgElements = {"svg",    "g",    "line", "polyline",
                                                        "circle", "text", "title"};
// These are never pushed on the stack, so no closing tag is waited for.
const std::set<std::string, std::less<>> VoidElements = {"meta"};
// None of these may stand below an open <p>, however deep.
const std::set<std::string, std::less<>> Blocks = {"div", "table", "section", "ul", "p",  "figure",
                                                   "h1",  "h2",    "h3",      "h4", "pre"};
// Where an element may stand: the parents HTML allows for it.
const std::map<std::string, std::set<std::string>, std::less<>> Parents = {
    {"head", {"html"}},   {"body", {"html"}},   {"meta", {"head"}},         {"style", {"head"}},
    {"thead", {"table"}}, {"tbody", {"table"}}, {"tr", {"thead", "tbody"}}, {"th", {"tr"}},
    {"td", {"tr"}},       {"li", {"ul"}}};
// What an element may hold directly besides the children named above.
const std::map<std::string, std::set<std::string>, std::less<>> OnlyChildren = {
    {"html", {"head", "body"}},
    {"head", {"meta", "title", "style"}},
    {"table", {"thead", "tbody"}},
    {"thead", {"tr"}},
    {"tbody", {"tr"}},
    {"tr", {"th", "td"}},
    {"ul", {"li"}}};

// Serves tag and attribute names alike, so "stroke-width" and "xml:lang" are read whole. Capitals
// pass here so that Tag can report them. The cast matters: a negative char is undefined input for
// isalnum.
bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':';
}

// Good for one page: the cursor, the stack and the problems are not reset, so a second Run would
// start where the first ended.
class Checker {
 public:
  explicit Checker(const std::string& page) : page_(page) {}

  std::vector<std::string> Run() {
    constexpr std::string_view Doctype = "<!DOCTYPE html>";
    if (!std::string_view(page_).starts_with(Doctype)) Problem(0, "no <!DOCTYPE html> first");
    at_ = page_.find('>') == std::string::npos ? page_.size() : Doctype.size();
    // Each turn moves the cursor forward, so the loop ends: Tag steps over its '<' at once, and
    // Text starts on some other character.
    while (at_ < page_.size()) {
      if (page_[at_] == '<') {
        Tag();
      } else {
        Text();
      }
    }
    // The stack holds names without positions, so these problems carry the page's length as their
    // offset.
    for (const auto& open : stack_) Problem(page_.size(), "<" + open + "> is never closed");
    if (roots_ != 1) Problem(0, "the page needs exactly one <html> element");
    for (const auto& [offset, target] : links_) {
      if (ids_.count(target) == 0) Problem(offset, "link to a missing id '" + target + "'");
    }
    return problems_;
  }

 private:
  void Problem(std::size_t offset, const std::string& what) {
    problems_.push_back("at " + std::to_string(offset) + ": " + what);
  }

  // Text, or an attribute value: only the five escapes and numeric references.
  void CheckEscapes(std::size_t start, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '>') Problem(start + i, "a bare '>'");
      if (text[i] != '&') continue;
      const std::size_t end = text.find(';', i);
      // The reference runs to the next ';', however far off, or to the end of the text when there
      // is none; the message shows only its first 12 characters.
      const std::string_view ref =
          end == std::string_view::npos ? text.substr(i) : text.substr(i, end - i + 1);
      bool ok =
          ref == "&amp;" || ref == "&lt;" || ref == "&gt;" || ref == "&quot;" || ref == "&#39;";
      // "&#8211;" has the digits "8211" between its "&#" and ';' and passes. "&#;" is too short to
      // hold a digit, and "&#x27;" fails on the 'x'.
      if (!ok && ref.size() > 3 && ref[1] == '#' && ref.back() == ';') {
        ok = true;
        for (const char c : ref.substr(2, ref.size() - 3)) {
          ok = ok && std::isdigit(static_cast<unsigned char>(c));
        }
      }
      if (!ok) Problem(start + i, "an '&' that is no escape: " + std::string(ref.substr(0, 12)));
    }
  }

  void Text() {
    const std::size_t end = std::min(page_.find('<', at_), page_.size());
    const std::string_view text = std::string_view(page_).substr(at_, end - at_);
    const bool blank = text.find_first_not_of(" \n\r\t") == std::string_view::npos;
    // Blanks are let through everywhere, so a table or list may be indented.
    if (!blank && (stack_.empty() || OnlyChildren.count(stack_.back()) != 0)) {
      Problem(at_, "text where " + (stack_.empty() ? std::string("no element") : stack_.back()) +
                       " takes none");
    }
    CheckEscapes(at_, text);
    at_ = end;
  }

  // Leaves the cursor on the first character that belongs to no name; empty when that is where it
  // stood.
  std::string Name() {
    const std::size_t start = at_;
    while (at_ < page_.size() && NameChar(page_[at_])) ++at_;
    return page_.substr(start, at_ - start);
  }

  void SkipBlanks() {
    while (at_ < page_.size() && std::isspace(static_cast<unsigned char>(page_[at_]))) ++at_;
  }

  // Looks through the whole stack, since a shape may lie several <g> deep.
  bool InSvg() const {
    for (const auto& open : stack_) {
      if (open == "svg") return true;
    }
    return false;
  }

  void Tag() {
    const std::size_t start = at_++;
    if (page_.compare(start, 4, "<!--") == 0) {
      const std::size_t end = page_.find("-->", start);
      at_ = end == std::string::npos ? page_.size() : end + 3;
      if (end == std::string::npos) Problem(start, "a comment that never ends");
      return;
    }
    const bool closing = at_ < page_.size() && page_[at_] == '/';
    if (closing) ++at_;
    const std::string name = Name();
    if (name.empty() || name != Lower(name)) {
      Problem(start, "a '<' that starts no tag, or a tag name not in lower case");
      // Only the '<' is skipped, so what follows it is read again as text.
      at_ = start + 1;
      return;
    }
    if (closing) {
      SkipBlanks();
      if (at_ >= page_.size() || page_[at_] != '>') Problem(start, "a closing tag with more in it");
      // Without a '>' this ends one past the page's size, which the main loop also takes as the
      // end.
      at_ = std::min(page_.find('>', at_), page_.size()) + 1;
      if (VoidElements.count(name) != 0) Problem(start, "</" + name + "> closes a void element");
      // A closing tag that does not match leaves the stack alone. For "<div><b></div>" the </div>
      // is reported here, and both div and b later as never closed.
      if (stack_.empty() || stack_.back() != name) {
        Problem(start, "</" + name + "> closes " + (stack_.empty() ? "nothing" : stack_.back()));
        return;
      }
      stack_.pop_back();
      return;
    }
    // The element is not on the stack yet, so <svg> itself has to be named beside InSvg.
    const bool svg = name == "svg" || (InSvg() && SvgElements.count(name) != 0);
    if (!svg && HtmlElements.count(name) == 0) Problem(start, "unknown element <" + name + ">");
    if (!InSvg() && name != "svg" && SvgElements.count(name) != 0 &&
        HtmlElements.count(name) == 0) {
      Problem(start, "<" + name + "> outside an <svg>");
    }
    // Comes before the push at the end, while the top of the stack is still the parent.
    Placement(start, name);
    const bool selfClosed = Attributes(start, name);
    if (selfClosed && !svg && VoidElements.count(name) == 0) {
      Problem(start, "<" + name + "/> is no void element");
    }
    if (name == "html") ++roots_;
    // Style text is passed over without the escape check, as CSS may use a bare '>'. The first '<'
    // must begin "</style>", whose 8 characters are skipped too, so style never goes on the stack.
    if (name == "style") {
      const std::size_t end = page_.find("</style>", at_);
      if (end == std::string::npos || page_.find('<', at_) != end) {
        Problem(at_, "a style that holds markup or never ends");
      }
      at_ = end == std::string::npos ? page_.size() : end + 8;
      return;
    }
    if (!selfClosed && VoidElements.count(name) == 0) stack_.push_back(name);
  }

  void Placement(std::size_t start, const std::string& name) {
    const std::string parent = stack_.empty() ? "" : stack_.back();
    // The two tables look from the child and from the parent, so one misplaced element can give
    // two problems: a <td> right inside a <table> breaks both.
    if (const auto allowed = Parents.find(name); allowed != Parents.end()) {
      if (allowed->second.count(parent) == 0)
        Problem(start, "<" + name + "> inside <" + parent + ">");
    }
    if (const auto only = OnlyChildren.find(parent); only != OnlyChildren.end()) {
      if (only->second.count(name) == 0) Problem(start, "<" + parent + "> holding <" + name + ">");
    }
    // All open elements count, not just the parent: in "<p><b><div>" the div is still inside the
    // p.
    for (const auto& open : stack_) {
      if (open == "p" && Blocks.count(name) != 0) Problem(start, "<" + name + "> inside a <p>");
      if (open == "a" && name == "a") Problem(start, "a link inside a link");
    }
    if (name == "html" && !stack_.empty()) Problem(start, "<html> inside another element");
    if (name != "html" && stack_.empty()) Problem(start, "<" + name + "> outside <html>");
  }

  // Reads the attributes up to the tag's end; true when it ends with "/>".
  bool Attributes(std::size_t start, const std::string& element) {
    std::set<std::string> seen;
    for (;;) {
      SkipBlanks();
      if (at_ >= page_.size()) {
        Problem(start, "a tag that never ends");
        return false;
      }
      if (page_[at_] == '>') {
        ++at_;
        return false;
      }
      if (page_.compare(at_, 2, "/>") == 0) {
        at_ += 2;
        return true;
      }
      const std::size_t nameAt = at_;
      const std::string name = Name();
      // The =" must follow the name directly, so single quotes, bare values and attributes without
      // a value all end here.
      if (name.empty() || page_.compare(at_, 2, "=\"") != 0) {
        Problem(nameAt, "an attribute that is not name=\"value\"");
        // Jumps to the tag's '>', so one malformed attribute gives one problem; the attributes
        // after it go unread.
        at_ = std::min(page_.find('>', at_), page_.size());
        continue;
      }
      at_ += 2;
      // A value with no closing quote takes the rest of the page, and the next turn then reports a
      // tag that never ends.
      const std::size_t end = std::min(page_.find('"', at_), page_.size());
      const std::string value = page_.substr(at_, end - at_);
      if (value.find('<') != std::string::npos) Problem(at_, "a '<' in an attribute");
      CheckEscapes(at_, value);
      at_ = end + 1;
      if (!seen.insert(name).second) Problem(nameAt, "attribute " + name + " twice");
      if (name.starts_with("on")) Problem(nameAt, "an event attribute: " + name);
      // Any src is refused, even a local one; an href may be a "#id" or a file below the page.
      if (name == "src" || (name == "href" && !value.starts_with("#") && !IsFileBelow(value))) {
        Problem(nameAt, "an outside address: " + value);
      }
      if (name == "xmlns" && element != "svg") Problem(nameAt, "xmlns on <" + element + ">");
      // Stored without the '#', to be looked up once all ids are known.
      if (name == "href" && value.starts_with("#")) links_.emplace_back(nameAt, value.substr(1));
      if (name == "id" && !ids_.insert(value).second) Problem(nameAt, "id '" + value + "' twice");
    }
  }

  // A link to a file in the page's folder or below it: plain names joined
  // by '/', none of them "." or "..".
  static bool IsFileBelow(std::string_view value) {
    if (value.empty()) return false;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = std::min(value.find('/', start), value.size());
      const std::string_view part = value.substr(start, end - start);
      if (part.empty() || part == "." || part == "..") return false;
      for (const char c : part) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') {
          return false;
        }
      }
      if (end == value.size()) return true;
      start = end + 1;
    }
  }

  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  // Refers to the caller's string, which must outlive the checker.
  const std::string& page_;
  std::size_t at_ = 0;
  std::vector<std::string> stack_;
  std::vector<std::string> problems_;
  std::set<std::string> ids_;
  std::vector<std::pair<std::size_t, std::string>> links_;
  int roots_ = 0;
};

}  // namespace

std::vector<std::string> HtmlProblems(const std::string& page) { return Checker(page).Run(); }

}  // namespace stintor::test
