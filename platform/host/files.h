// Files on the host, named by DOS-style paths (see dos_path.h). Everything
// POSIX stays behind this header and its siblings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stintor::host {

// A file opened in byte mode. Move-only; closes itself.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Opens an existing file for reading and writing; never creates one.
  static File OpenReadWrite(std::string_view dosPath);
  // Opens an existing file for reading only.
  static File OpenRead(std::string_view dosPath);
  // Creates the file, or truncates it, for reading and writing.
  static File Create(std::string_view dosPath);

  bool IsOpen() const { return fd_ >= 0; }
  // Length in bytes, -1 when closed.
  std::int64_t Length() const;
  // Reads up to buffer.size() bytes at offset; returns the count read.
  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const;
  // Writes all bytes at offset; false when not all could be written.
  bool WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes);
  // Reads sequentially from the current position.
  std::size_t Read(std::span<std::uint8_t> buffer);
  // Writes sequentially at the current position.
  bool Write(std::span<const std::uint8_t> bytes);
  // Forces written bytes to the disk; false on failure.
  bool Sync();
  // Closes; false when the close reported an error (a write was lost).
  bool Close();

 private:
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// True when a regular file exists at the path.
bool Exists(std::string_view dosPath);
bool Remove(std::string_view dosPath);
// Why an existing file cannot be opened for reading and writing, in the
// system's words; empty when it can.
std::string ReadWriteProblem(std::string_view dosPath);
// Gives the file read and write permission for its owner.
bool MakeReadWrite(std::string_view dosPath);
// Renames, replacing an existing target atomically.
bool Rename(std::string_view fromDosPath, std::string_view toDosPath);
// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view dosPath);

// Little-endian numbers of the sim's binary files.
std::int32_t LoadInt32(std::span<const std::uint8_t, 4> bytes);
void StoreInt32(std::span<std::uint8_t, 4> bytes, std::int32_t value);

}  // namespace stintor::host
