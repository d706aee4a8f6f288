// The page's writer: every text and attribute escaped by the writer, the
// season's bytes in UTF-8 from their code page, the page's own words kept.
#include <gtest/gtest.h>

#include <string>

#include "report/html_writer.h"

namespace stintor {
namespace {

// Each case sends one string through both Attr and Text and compares the complete markup from
// Take, so a stray or missing byte around the value fails too.
TEST(HtmlWriter, EscapesEveryTextAndAttribute) {
  struct Case {
    std::string text;
    std::string inText;
    std::string inAttribute;
  };
  // Byte 0x82 becomes U+00E9 (c3 a9), and a newline becomes U+FFFD (ef bf bd). The literals are
  // split before "b" because a hex escape would take that letter as another digit.
  const Case cases[] = {
      {"Al One", "Al One", "Al One"},
      {"\"><script>", "&quot;&gt;&lt;script&gt;", "&quot;&gt;&lt;script&gt;"},
      {"O'Neil & Co", "O&#39;Neil &amp; Co", "O&#39;Neil &amp; Co"},
      {"Ren\x82", "Ren\xc3\xa9", "Ren\xc3\xa9"},  // code page 437
      {"a\nb",
       "a\xef\xbf\xbd"
       "b",
       "a\xef\xbf\xbd"
       "b"},
  };
  for (const Case& c : cases) {
    HtmlWriter w(CodePage::Dos437);
    w.Open("p").Attr("title", c.text).Text(c.text).Close();
    EXPECT_EQ(w.Take(), "<p title=\"" + c.inAttribute + "\">" + c.inText + "</p>") << c.text;
  }
}

TEST(HtmlWriter, OwnWordsKeepTheirQuotesButNeverMakeMarkup) {
  HtmlWriter w(CodePage::Windows1252);
  // AttrWords escapes the double quote that would end the attribute but keeps the apostrophe;
  // Words keeps both.
  w.Open("p").AttrWords("title", "the season's \"best\"").Words("a race's <b> & \"x\"").Close();
  EXPECT_EQ(w.Take(),
            "<p title=\"the season's &quot;best&quot;\">a race's &lt;b&gt; &amp; \"x\"</p>");
}

TEST(HtmlWriter, ElementsNestAndCloseInOrder) {
  HtmlWriter w(CodePage::Windows1252);
  constexpr FixedMarkup Head = "<!DOCTYPE html>\n";
  w.Markup(Head).Open("tr").Attr("class", "player").Open("td").Close();
  w.Open("td").Number(-12).Character(8211).Close();
  // SelfClose ends only the line element, so the next Close ends the tr and pre becomes its
  // sibling. LineBreak yields the real newline that Text would replace.
  w.Open("line").Attr("x1", 3).SelfClose().Close().Open("pre").Text("x").LineBreak().Close();
  EXPECT_EQ(w.Take(),
            "<!DOCTYPE html>\n<tr class=\"player\"><td></td><td>-12&#8211;</td>"
            "<line x1=\"3\"/></tr><pre>x\n</pre>");
}

}  // namespace
}  // namespace stintor
