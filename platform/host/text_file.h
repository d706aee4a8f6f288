// DOS text files: a carriage return before a line feed is not part of the
// line on reading, and every line feed is written as carriage return and
// line feed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/files.h"

namespace stintor::host {

class TextReader {
 public:
  // Opens an existing file; check IsOpen().
  explicit TextReader(std::string_view dosPath);
  // Reads bytes held in memory exactly as the same bytes in a file.
  static TextReader FromBytes(std::string bytes);
  bool IsOpen() const { return file_.IsOpen() || inMemory_; }
  // The next line as fgets gives it: at most `limit` characters, the line
  // feed included when it fits; the rest of a longer line is the next line.
  // Nothing at the end of the file.
  std::optional<std::string> ReadLine(std::size_t limit);
  // Starts again from the first byte.
  void Rewind();

 private:
  TextReader() = default;
  // Reads the next piece of the file into the buffer; false at its end.
  bool Fill();
  int NextChar();
  int RawChar();

  File file_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  bool inMemory_ = false;
};

// Collects a text file in memory and writes it whole on Close (see
// WriteWholeFile): a file is never left half written.
class TextWriter {
 public:
  explicit TextWriter(std::string_view dosPath) : path_(dosPath) {}
  // Appends text, line feeds written as CR LF.
  void Write(std::string_view text);
  // True when the whole file is on disk.
  bool Close();

 private:
  std::string path_;
  std::string text_;
};

// Text with each line feed turned into carriage return and line feed.
std::string ToDosText(std::string_view text);
// The same, appended to out.
void AppendDosText(std::string& out, std::string_view text);
// The bytes of a text, for the byte-mode writers.
inline std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A line as the readers hand it over, without its line feed.
std::string_view WithoutLineFeed(std::string_view line);
// A line as a view shows it: no line feed, no carriage return (a stored race
// result mixes DOS line ends with the heading's own), a tab as blanks to the
// next column of eight, any other control character a blank; a view never
// shows one as a glyph.
std::string ShownLine(std::string_view line);
// A line whose first character is the line feed.
inline bool IsEmptyLine(std::string_view line) { return !line.empty() && line.front() == '\n'; }

}  // namespace stintor::host
