// The two code pages whole, and UTF-8 at the lengths of its forms; single
// bytes that the export shows are held by season_export_tests.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "report/code_page.h"

namespace stintor {
namespace {

constexpr unsigned Replacement = 0xFFFD;

// A printable byte is one character of its own: no two bytes read as the
// same one, and only the five bytes that code page 1252 leaves undefined
// read as the replacement character.
TEST(CodePage, EachPrintableByteIsACharacterOfItsOwn) {
  const struct {
    CodePage page;
    std::set<unsigned> undefined;
  } pages[] = {
      {CodePage::Dos437, {}},
      {CodePage::Windows1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page == CodePage::Dos437 ? "437" : "1252");
    std::set<unsigned> seen;
    for (unsigned byte = 0x20; byte <= 0xFF; ++byte) {
      const unsigned code = CodePoint(static_cast<unsigned char>(byte), p.page);
      if (byte == 0x7F || p.undefined.contains(byte)) {
        EXPECT_EQ(code, Replacement) << byte;
        continue;
      }
      EXPECT_NE(code, Replacement) << byte;
      EXPECT_TRUE(code >= 0x20 && (code < 0x7F || code >= 0xA0)) << byte << " is " << code;
      EXPECT_TRUE(seen.insert(code).second) << byte << " repeats " << code;
    }
  }
}

TEST(CodePage, Utf8AtEachLengthOfItsForms) {
  const struct {
    unsigned code;
    const char* utf8;
  } cases[] = {
      {0x7F, "\x7F"},          {0x80, "\xC2\x80"},       {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"}, {0xFFFD, "\xEF\xBF\xBD"}, {0xFFFF, "\xEF\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendUtf8(out, c.code);
    EXPECT_EQ(out, std::string("x") + c.utf8) << c.code;
  }
  EXPECT_EQ(Utf8Text("", CodePage::Dos437), "");
  // A line feed is no part of a name: it shows as the replacement character.
  EXPECT_EQ(Utf8Text("a\tb\n", CodePage::Windows1252), "a\tb\xEF\xBF\xBD");
}

}  // namespace
}  // namespace stintor
