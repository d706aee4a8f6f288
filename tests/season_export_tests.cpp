// The export's pieces without files: the sim's bytes in UTF-8 by code page,
// CSV records as RFC 4180 quotes them and JSON strings.
#include <gtest/gtest.h>

#include "report/code_page.h"
#include "report/season_export.h"

namespace stintor {
namespace {

TEST(CodePage, EachByteAsItsCodePageHasIt) {
  const struct {
    unsigned char byte;
    unsigned dos437;
    unsigned windows1252;
  } cases[] = {
      {'A', 'A', 'A'},        {'\t', '\t', '\t'},     {0x00, 0xFFFD, 0xFFFD},
      {0x1F, 0xFFFD, 0xFFFD}, {0x7F, 0xFFFD, 0xFFFD}, {0x80, 0x00C7, 0x20AC},
      {0x81, 0x00FC, 0xFFFD}, {0x82, 0x00E9, 0x201A}, {0x9F, 0x0192, 0x0178},
      {0xA0, 0x00E1, 0x00A0}, {0xB0, 0x2591, 0x00B0}, {0xE1, 0x00DF, 0x00E1},
      {0xFE, 0x25A0, 0x00FE}, {0xFF, 0x00A0, 0x00FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(CodePoint(c.byte, CodePage::Dos437), c.dos437);
    EXPECT_EQ(CodePoint(c.byte, CodePage::Windows1252), c.windows1252);
  }
  EXPECT_EQ(Utf8Text("Jos\x82 \x80", CodePage::Dos437), "Jos\xC3\xA9 \xC3\x87");
  EXPECT_EQ(Utf8Text("Jos\x82 \x80", CodePage::Windows1252), "Jos\xE2\x80\x9A \xE2\x82\xAC");
}

TEST(SeasonExport, CsvFieldsQuotedWhereTheyMustBe) {
  const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\nlines", "", "cr\r"};
  EXPECT_EQ(CsvRecord(fields), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",,\"cr\r\"\r\n");
  EXPECT_EQ(CsvRecord(std::vector<std::string>{}), "\r\n");
}

TEST(SeasonExport, JsonStringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonString("a\"b\\c\n\x01\x1f\xC3\xA9"),
            "\"a\\\"b\\\\c\\u000a\\u0001\\u001f\xC3\xA9\"");
}

}  // namespace
}  // namespace stintor
