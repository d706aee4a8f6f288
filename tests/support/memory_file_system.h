// Files and folders in memory, behind the host layer's file system
// interface: the engine reads and writes them as it would the disk, and no
// input costs a system call. Paths, refusals and permissions are those of
// the system the tests are built for: POSIX paths, or on Windows drive
// letters, either separator and names found in any letter case. Links and
// other processes do not exist here; the tests that need them use the disk.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host/file_system.h"

namespace stintor::test {

class MemoryFileSystem final : public host::FileSystem {
 public:
  // Why a call failed: errno's number, and the system's own for its words
  // (errno's again on POSIX systems), or the words of a refusal that the
  // Windows layer makes itself.
  struct Failure {
    int error;
    std::uint32_t system;
    const char* refusal = nullptr;
  };

  // Empty, the root folder current.
  MemoryFileSystem();
  // Copies the folders and regular files under a folder on disk, with their
  // paths and permissions, and makes that folder current.
  void Load(const std::filesystem::path& root);
  // Creates or replaces a file; its folder must exist.
  void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);
  // Remembers every file and folder as it is now...
  void Keep();
  // ...and puts them back: what was made since goes, what changed returns
  // to its kept bytes and permissions. Open descriptors stay valid.
  void Restore();

  int Open(const std::string& path, host::OpenFor how) override;
  bool Close(int fd) override;
  std::optional<host::FileStatus> Status(int fd) override;
  std::optional<host::FileStatus> Status(const std::string& path, bool followLink) override;
  std::optional<std::string> RealPath(const std::string& path) override;
  std::int64_t ReadAt(int fd, std::span<std::uint8_t> buffer, std::int64_t offset) override;
  std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) override;
  std::int64_t Read(int fd, std::span<std::uint8_t> buffer) override;
  std::int64_t Write(int fd, std::span<const std::uint8_t> bytes) override;
  bool Sync(int fd) override;
  bool SetMode(int fd, unsigned mode) override;
  bool Lock(int fd) override;
  bool Remove(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool MakeFolder(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool Writable(const std::string& path) override;
  void FindName(const std::string& folder,
                const std::function<bool(std::string_view)>& found) override;
  std::string FailureText() override;
  std::string CurrentDir() override { return cwd_; }
  bool ChangeDir(const std::string& path) override;

 private:
  struct Node {
    bool folder = false;
    unsigned mode = 0644;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> names;  // a folder's entries
    int lockedBy = -1;
    bool changed = false;  // written or given other permissions since Keep
  };
  struct Kept {
    std::shared_ptr<Node> node;
    Node copy;
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    std::int64_t offset = 0;
    bool write = false;
  };

  static host::FileStatus StatusOf(const Node& node);
  // The absolute path without "." and "..", from the current folder, as the
  // system makes it before it looks a name up.
  std::string FullPath(const std::string& path) const;
  // The absolute path that names a file here: the path itself when it is
  // one already, else made in `out`. On Windows each name that is there in
  // another letter case is taken as its folder spells it.
  const std::string& Absolute(const std::string& path, std::string& out) const;
  const Node* Find(const std::string& absolute) const;
  Node* Find(const std::string& absolute);
  bool IsFolder(const std::string& absolute) const;
  // -1 with errno set, as the system's calls fail.
  int Fail(const Failure& failure);
  // Why a name that is not there was not found: it, or its folder.
  const Failure& Missing(const std::string& absolute) const;
  // Nothing when its folder is not there.
  std::shared_ptr<Node> Create(const std::string& absolute);
  OpenFile* Descriptor(int fd);
  void AddFolder(const std::string& absolute);
  // Puts a node under a name, or takes the name away, with its entry in
  // the folder.
  void Link(const std::string& absolute, std::shared_ptr<Node> node);
  void Unlink(const std::string& absolute);

  std::unordered_map<std::string, std::shared_ptr<Node>> nodes_;
  std::unordered_map<std::string, Kept> kept_;
  std::vector<std::optional<OpenFile>> open_;
  std::string cwd_;
  const Failure* lastFailure_ = nullptr;
};

}  // namespace stintor::test
