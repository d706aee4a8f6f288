// DOS text files: a carriage return before a line feed is not part of the
// line on reading, and every line feed is written as carriage return and
// line feed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"

namespace stintor::host {

class TextReader {
 public:
  // Opens an existing file; check IsOpen().
  explicit TextReader(std::string_view dosPath);
  bool IsOpen() const { return file_.IsOpen(); }
  // The next line as fgets gives it: at most `limit` characters, the line
  // feed included when it fits; the rest of a longer line is the next line.
  // Nothing at the end of the file.
  std::optional<std::string> ReadLine(std::size_t limit);
  // Starts again from the first byte.
  void Rewind();

 private:
  int NextChar();
  int RawChar();

  File file_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

class TextWriter {
 public:
  // Creates or truncates the file; check IsOpen().
  explicit TextWriter(std::string_view dosPath);
  bool IsOpen() const { return file_.IsOpen(); }
  // Appends text, line feeds written as CR LF. Keeps the first failure.
  void Write(std::string_view text);
  // Closes, first forcing the bytes to the disk when asked; false when any
  // write or the close failed.
  bool Close(bool syncToDisk = false);

 private:
  File file_;
  bool failed_ = false;
};

// A line as the readers hand it over, without its line feed.
std::string_view WithoutLineFeed(std::string_view line);
// A line whose first character is the line feed.
inline bool IsEmptyLine(std::string_view line) { return !line.empty() && line.front() == '\n'; }

}  // namespace stintor::host
