// The export's pieces without files: the sim's bytes in UTF-8 by code page,
// CSV records as RFC 4180 quotes them, text cells that no spreadsheet runs
// as formulas, JSON strings, and the first bytes that tell an export's file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/code_page.h"
#include "report/season_export.h"

namespace stintor {
namespace {

TEST(CodePage, EachByteAsItsCodePageHasIt) {
  // 0xFFFD is the replacement character, expected for the control codes here other than tab, and
  // for 0x81 in Windows-1252, where DOS 437 has 0x00FC.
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
  // The same bytes give different text: 0x82 is U+00E9 in DOS 437, two bytes in UTF-8, but U+201A
  // in Windows-1252, three bytes.
  EXPECT_EQ(Utf8Text("Jos\x82 \x80", CodePage::Dos437), "Jos\xC3\xA9 \xC3\x87");
  EXPECT_EQ(Utf8Text("Jos\x82 \x80", CodePage::Windows1252), "Jos\xE2\x80\x9A \xE2\x82\xAC");
}

TEST(SeasonExport, CsvFieldsQuotedWhereTheyMustBe) {
  // A comma, quote, line feed or carriage return puts the field in quotes, with inner quotes
  // doubled; an empty field stays bare.
  const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\nlines", "", "cr\r"};
  EXPECT_EQ(CsvRecord(fields), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",,\"cr\r\"\r\n");
  EXPECT_EQ(CsvRecord(std::vector<std::string>{}), "\r\n");
}

TEST(SeasonExport, TextCellsThatASpreadsheetWouldRunAreDefused) {
  // The first character decides: =, +, -, @, tab or carriage return gets an apostrophe in front. A
  // later one, as in a=b-c or after a space, changes nothing.
  const std::pair<const char*, const char*> cells[] = {
      {"=1+2", "'=1+2"},
      {"+SUM(A1)", "'+SUM(A1)"},
      {"-2", "'-2"},
      {"@cmd", "'@cmd"},
      {"\tx", "'\tx"},
      {"\r=1", "'\r=1"},
      {"+5 +cmd|' /C calc'!A0", "'+5 +cmd|' /C calc'!A0"},
      {"Al One", "Al One"},
      {"", ""},
      {" =1", " =1"},
      {"a=b-c", "a=b-c"},
      {"'quoted", "'quoted"},
  };
  for (const auto& [text, cell] : cells) {
    EXPECT_EQ(CsvText(text), cell) << text;
  }
  // CsvText has to come before CsvRecord: the apostrophe goes into the field, then the comma makes
  // the record quote it all. The number skips CsvText, which would turn -15 into '-15.
  const std::vector<std::string> fields = {CsvText("=1,2"), "-15"};
  EXPECT_EQ(CsvRecord(fields), "\"'=1,2\",-15\r\n") << "numbers stay numbers";
}

TEST(SeasonExport, AnExportsFileIsToldByItsFirstBytes) {
  const std::string race =
      "finish,start,car,driver,laps completed,laps led,base points,led lap bonus,most led "
      "bonus,correction,points,correction reason";
  // The match is on exact bytes: a space after the JSON's opening brace is enough to lose it, and
  // so is an extra CSV column.
  const std::pair<std::string, std::optional<ExportKind>> starts[] = {
      {"{\"format\":\"stintor season\",\"version\":1,", ExportKind::Json},
      {"position,car,driver,points,starts,wins,poles,laps completed,laps led,top 5,top 10,best "
       "finish,worst finish,behind leader,behind ahead,move\r\n1,7,",
       ExportKind::Csv},
      {race + "\r\n", ExportKind::Csv},
      {race + "s\r\n", ExportKind::Csv},  // the header of the versions before
      {race, std::nullopt},               // cut before its line's end
      {race + ",more\r\n", std::nullopt},
      {"{\"format\":\"other\",", std::nullopt},
      {"{ \"format\":\"stintor season\",", std::nullopt},
      {"370  7  Al One                    400   20    2  2\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [start, kind] : starts) {
    EXPECT_EQ(ExportKindOf(start), kind) << start;
  }
}

TEST(SeasonExport, JsonStringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonString("a\"b\\c\n\x01\x1f\xC3\xA9"),
            "\"a\\\"b\\\\c\\u000a\\u0001\\u001f\xC3\xA9\"");
}

}  // namespace
}  // namespace stintor
