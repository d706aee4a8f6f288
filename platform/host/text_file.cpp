/*
 * Reads DOS text through one buffer filled in pieces, and turns line feeds into CR LF on the way
 * out. ReadLine copies plain runs straight from the buffer and goes through NextChar only at a
 * line end, so a CR LF pair split between two pieces still folds into one line feed. Bytes held in
 * memory take the same path, with eof_ set from the start so that Fill leaves the file alone.
 */
#include "platform/host/text_file.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace stintor::host {
namespace {
constexpr std::size_t ChunkSize = 65536;
}

TextReader::TextReader(std::string_view dosPath) : file_(File::OpenRead(dosPath)) {}

TextReader TextReader::FromBytes(std::string bytes) {
  TextReader reader;
  reader.buffer_ = std::move(bytes);
  reader.eof_ = true;
  reader.inMemory_ = true;
  return reader;
}

// Overwrites the buffer, so it may be called only when pos_ has reached its end.
bool TextReader::Fill() {
  if (eof_ || !file_.IsOpen()) return false;
  // A small file takes a buffer of its size (and one byte to see its end).
  const std::int64_t length = file_.Length();
  // A file of 100 bytes asks for 101, gets 100 and is known to be at its end at once; one of
  // exactly 65536 fills the chunk, and the next call finds the end by reading nothing.
  const std::size_t wanted = length >= 0 && length < static_cast<std::int64_t>(ChunkSize)
                                 ? static_cast<std::size_t>(length) + 1
                                 : ChunkSize;
  buffer_.resize(wanted);
  const std::size_t n =
      file_.Read(std::span(reinterpret_cast<std::uint8_t*>(buffer_.data()), buffer_.size()));
  buffer_.resize(n);
  pos_ = 0;
  if (n < wanted) eof_ = true;
  return n > 0;
}

int TextReader::RawChar() {
  if (pos_ == buffer_.size() && !Fill()) return -1;
  // Unsigned, so that a byte 0xFF comes back as 255 and not as the -1 that means the end.
  return static_cast<unsigned char>(buffer_[pos_++]);
}

int TextReader::NextChar() {
  const int c = RawChar();
  if (c != '\r') return c;
  const int next = RawChar();
  if (next == '\n') return '\n';
  // This holds across a refill too: pos_ is then 1 and goes back to 0.
  if (next >= 0) --pos_;  // a lone carriage return stays a character
  return c;
}

std::optional<std::string> TextReader::ReadLine(std::size_t limit) {
  std::string line;
  while (line.size() < limit) {
    if (pos_ == buffer_.size() && !Fill()) break;
    // The characters up to a line end go over as one run.
    const std::size_t stop = pos_ + std::min(limit - line.size(), buffer_.size() - pos_);
    std::size_t end = pos_;
    while (end < stop && buffer_[end] != '\r' && buffer_[end] != '\n') ++end;
    line.append(buffer_, pos_, end - pos_);
    pos_ = end;
    // Either the limit is reached or the buffer is used up; the loop's own tests tell which.
    if (end == stop) continue;
    const int c = NextChar();
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  // With a limit of 0 the result is an empty line, even at the end.
  if (line.empty() && limit > 0) return std::nullopt;
  return line;
}

void TextReader::Rewind() {
  pos_ = 0;
  if (inMemory_) return;
  buffer_.clear();
  eof_ = false;
  if (file_.IsOpen()) {
    // Reopening by descriptor is not possible; read from offset 0 instead.
    std::string all;
    std::int64_t offset = 0;
    std::uint8_t chunk[ChunkSize];
    for (;;) {
      const std::size_t n = file_.ReadAt(offset, chunk);
      all.append(reinterpret_cast<const char*>(chunk), n);
      offset += static_cast<std::int64_t>(n);
      if (n < ChunkSize) break;
    }
    // The whole file is now in the buffer, so eof_ keeps Fill from reading on at the file's own
    // position.
    buffer_ = std::move(all);
    eof_ = true;
  }
}

void TextWriter::Write(std::string_view text) { AppendDosText(text_, text); }

bool TextWriter::Close() { return WriteWholeFile(path_, Bytes(text_)) == WriteOutcome::Written; }

// Expects bare line feeds: a carriage return already there is copied, so "a\r\n" would come out as
// "a\r\r\n".
void AppendDosText(std::string& out, std::string_view text) {
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t feed = text.find('\n', begin);
    if (feed == std::string_view::npos) {
      out.append(text.substr(begin));
      break;
    }
    out.append(text.substr(begin, feed - begin));
    out.append("\r\n");
    begin = feed + 1;
  }
}

std::string ToDosText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  AppendDosText(out, text);
  return out;
}

std::string_view WithoutLineFeed(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

std::string ShownLine(std::string_view line) {
  constexpr std::size_t TabStop = 8;
  std::string shown;
  for (const char c : WithoutLineFeed(line)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') continue;
    if (c == '\t') {
      // With "ab" so far, 6 blanks lead to column 8; at column 8 a tab adds a full 8.
      shown.append(TabStop - shown.size() % TabStop, ' ');
    } else {
      shown += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
  }
  return shown;
}

}  // namespace stintor::host
