#include "memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

namespace stintor::test {
namespace {

constexpr int FirstDescriptor = 3;

std::string ParentOf(const std::string& absolute) {
  const std::size_t slash = absolute.rfind('/');
  return slash == 0 ? "/" : absolute.substr(0, slash);
}

int Fail(int error) {
  errno = error;
  return -1;
}

// An absolute path of plain components, the form the host layer passes on.
bool IsNormal(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.size() == 1) return true;
  if (path.back() == '/' || path.find("//") != std::string::npos) return false;
  // No component is "." or "..".
  for (std::size_t dot = path.find("/."); dot != std::string::npos;
       dot = path.find("/.", dot + 1)) {
    const std::size_t after = path.find_first_not_of('.', dot + 1);
    const std::size_t dots = (after == std::string::npos ? path.size() : after) - dot - 1;
    if (dots <= 2 && (after == std::string::npos || path[after] == '/')) return false;
  }
  return true;
}

std::string NameOf(const std::string& absolute) { return absolute.substr(absolute.rfind('/') + 1); }

}  // namespace

host::FileStatus MemoryFileSystem::StatusOf(const Node& node) {
  host::FileStatus status;
  status.kind = node.folder ? host::FileKind::Folder : host::FileKind::Regular;
  status.size = static_cast<std::int64_t>(node.bytes.size());
  status.mode = node.mode;
  return status;
}

const std::string& MemoryFileSystem::Absolute(const std::string& path, std::string& out) const {
  if (IsNormal(path)) return path;
  out.clear();
  out.reserve(cwd_.size() + path.size() + 1);
  const auto add = [&out](std::string_view text) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '/') continue;
      const std::string_view part = text.substr(begin, i - begin);
      begin = i + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        out.resize(out.empty() ? 0 : out.rfind('/'));
      } else {
        out += '/';
        out += part;
      }
    }
  };
  if (path.empty() || path.front() != '/') add(cwd_);
  add(path);
  if (out.empty()) out.push_back('/');
  return out;
}

MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& absolute) {
  const auto it = nodes_.find(absolute);
  return it == nodes_.end() ? nullptr : it->second.get();
}

bool MemoryFileSystem::IsFolder(const std::string& absolute) {
  const Node* node = Find(absolute);
  return node != nullptr && node->folder;
}

void MemoryFileSystem::Link(const std::string& absolute, std::shared_ptr<Node> node) {
  auto& slot = nodes_[absolute];
  if (!slot && absolute != "/") {
    if (Node* parent = Find(ParentOf(absolute))) parent->names.push_back(NameOf(absolute));
  }
  slot = std::move(node);
}

void MemoryFileSystem::Unlink(const std::string& absolute) {
  if (nodes_.erase(absolute) == 0 || absolute == "/") return;
  if (Node* parent = Find(ParentOf(absolute))) std::erase(parent->names, NameOf(absolute));
}

void MemoryFileSystem::AddFolder(const std::string& absolute) {
  if (absolute != "/") AddFolder(ParentOf(absolute));
  if (Find(absolute) != nullptr) return;
  auto folder = std::make_shared<Node>();
  folder->folder = true;
  folder->mode = 0755;
  Link(absolute, std::move(folder));
}

void MemoryFileSystem::Load(const std::filesystem::path& root) {
  std::string made;
  const std::string base =
      Absolute(std::filesystem::absolute(root).lexically_normal().string(), made);
  AddFolder(base);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = Absolute(entry.path().string(), made);
    const auto perms = static_cast<unsigned>(entry.symlink_status().permissions()) & 07777;
    if (entry.is_directory()) {
      AddFolder(path);
    } else if (entry.is_regular_file() && !entry.is_symlink()) {
      std::ifstream in(entry.path(), std::ios::binary);
      Node node;
      node.mode = perms;
      node.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      Link(path, std::make_shared<Node>(std::move(node)));
    }
  }
  cwd_ = base;
}

void MemoryFileSystem::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  Node* node = Find(absolute);
  if (node == nullptr || node->folder) {
    Link(absolute, std::make_shared<Node>());
    node = Find(absolute);
  }
  node->bytes.assign(bytes.begin(), bytes.end());
  node->changed = true;
}

void MemoryFileSystem::Keep() {
  kept_.clear();
  for (auto& [path, node] : nodes_) {
    node->changed = false;
    kept_.emplace(path, Kept{node, *node});
  }
}

void MemoryFileSystem::Restore() {
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    const auto kept = kept_.find(it->first);
    if (kept != kept_.end()) {
      it->second = kept->second.node;
      ++it;
      continue;
    }
    if (Node* parent = Find(ParentOf(it->first))) std::erase(parent->names, NameOf(it->first));
    it = nodes_.erase(it);
  }
  for (const auto& [path, kept] : kept_) {
    if (Find(path) == nullptr) Link(path, kept.node);
  }
  for (auto& [path, kept] : kept_) {
    Node& node = *kept.node;
    if (!node.changed) continue;
    node.mode = kept.copy.mode;
    node.bytes = kept.copy.bytes;
    node.changed = false;
  }
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Create(const std::string& absolute,
                                                                 int& error) {
  if (!IsFolder(ParentOf(absolute))) {
    error = ENOENT;
    return nullptr;
  }
  auto node = std::make_shared<Node>();
  Link(absolute, node);
  return node;
}

int MemoryFileSystem::Open(const std::string& path, host::OpenFor how) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  std::shared_ptr<Node> node;
  if (const auto it = nodes_.find(absolute); it != nodes_.end()) node = it->second;
  bool write = false;
  switch (how) {
    case host::OpenFor::Read:
      if (!node) return Fail(ENOENT);
      break;
    case host::OpenFor::Folder:
      if (!node) return Fail(ENOENT);
      if (!node->folder) return Fail(ENOTDIR);
      break;
    case host::OpenFor::ReadWrite:
      if (!node) return Fail(ENOENT);
      if (node->folder) return Fail(EISDIR);
      if ((node->mode & 0200) == 0) return Fail(EACCES);
      write = true;
      break;
    case host::OpenFor::CreateOrTruncate:
      if (node && node->folder) return Fail(EISDIR);
      if (node && (node->mode & 0200) == 0) return Fail(EACCES);
      if (node) {
        node->bytes.clear();
        node->changed = true;
      }
      [[fallthrough]];
    case host::OpenFor::CreateNew:
      if (node && how == host::OpenFor::CreateNew) return Fail(EEXIST);
      if (!node) {
        int error = 0;
        node = Create(absolute, error);
        if (!node) return Fail(error);
      }
      write = true;
      break;
  }
  const auto slot = std::find_if(open_.begin(), open_.end(), [](const auto& f) { return !f; });
  OpenFile file;
  file.node = std::move(node);
  file.write = write;
  if (slot != open_.end()) {
    *slot = file;
    return FirstDescriptor + static_cast<int>(slot - open_.begin());
  }
  open_.emplace_back(file);
  return FirstDescriptor + static_cast<int>(open_.size()) - 1;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::Descriptor(int fd) {
  const int index = fd - FirstDescriptor;
  if (index < 0 || index >= static_cast<int>(open_.size()) || !open_[index]) return nullptr;
  return &*open_[index];
}

bool MemoryFileSystem::Close(int fd) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return false;
  if (file->node->lockedBy == fd) file->node->lockedBy = -1;
  open_[fd - FirstDescriptor].reset();
  return true;
}

std::optional<host::FileStatus> MemoryFileSystem::Status(int fd) {
  const OpenFile* file = Descriptor(fd);
  if (file == nullptr) return std::nullopt;
  return StatusOf(*file->node);
}

std::optional<host::FileStatus> MemoryFileSystem::Status(const std::string& path,
                                                         bool /*followLink*/) {
  std::string made;
  const Node* node = Find(Absolute(path, made));
  if (node == nullptr) return std::nullopt;
  return StatusOf(*node);
}

std::optional<std::string> MemoryFileSystem::RealPath(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  if (Find(absolute) == nullptr) return std::nullopt;
  return absolute;
}

std::int64_t MemoryFileSystem::ReadAt(int fd, std::span<std::uint8_t> buffer, std::int64_t offset) {
  const OpenFile* file = Descriptor(fd);
  if (file == nullptr || file->node->folder || offset < 0) return Fail(EBADF);
  const auto& bytes = file->node->bytes;
  if (offset >= static_cast<std::int64_t>(bytes.size())) return 0;
  const auto count = std::min(buffer.size(), bytes.size() - static_cast<std::size_t>(offset));
  std::copy_n(bytes.begin() + offset, count, buffer.begin());
  return static_cast<std::int64_t>(count);
}

std::int64_t MemoryFileSystem::WriteAt(int fd, std::span<const std::uint8_t> bytes,
                                       std::int64_t offset) {
  const OpenFile* file = Descriptor(fd);
  if (file == nullptr || !file->write || offset < 0) return Fail(EBADF);
  auto& stored = file->node->bytes;
  const auto end = static_cast<std::size_t>(offset) + bytes.size();
  if (stored.size() < end) stored.resize(end);
  std::copy(bytes.begin(), bytes.end(), stored.begin() + offset);
  file->node->changed = true;
  return static_cast<std::int64_t>(bytes.size());
}

std::int64_t MemoryFileSystem::Read(int fd, std::span<std::uint8_t> buffer) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return Fail(EBADF);
  const std::int64_t n = ReadAt(fd, buffer, file->offset);
  if (n > 0) file->offset += n;
  return n;
}

std::int64_t MemoryFileSystem::Write(int fd, std::span<const std::uint8_t> bytes) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return Fail(EBADF);
  const std::int64_t n = WriteAt(fd, bytes, file->offset);
  if (n > 0) file->offset += n;
  return n;
}

bool MemoryFileSystem::Sync(int fd) { return Descriptor(fd) != nullptr; }

bool MemoryFileSystem::SetMode(int fd, unsigned mode) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return false;
  file->node->mode = mode & 07777;
  file->node->changed = true;
  return true;
}

bool MemoryFileSystem::Lock(int fd) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return false;
  int& holder = file->node->lockedBy;
  if (holder >= 0 && holder != fd) return false;
  holder = fd;
  return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  const Node* node = Find(absolute);
  if (node == nullptr || node->folder) return false;
  Unlink(absolute);
  return true;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string madeFrom;
  std::string madeTo;
  const std::string& source = Absolute(from, madeFrom);
  const std::string& target = Absolute(to, madeTo);
  const auto it = nodes_.find(source);
  if (it == nodes_.end() || it->second->folder || IsFolder(target) || !IsFolder(ParentOf(target))) {
    return false;
  }
  if (source == target) return true;
  auto node = it->second;
  Unlink(source);
  Link(target, std::move(node));
  return true;
}

bool MemoryFileSystem::MakeFolder(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  if (Find(absolute) != nullptr || !IsFolder(ParentOf(absolute))) return false;
  AddFolder(absolute);
  return true;
}

bool MemoryFileSystem::RemoveFolder(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  const Node* node = Find(absolute);
  if (node == nullptr || !node->folder || !node->names.empty() || absolute == "/") return false;
  Unlink(absolute);
  return true;
}

bool MemoryFileSystem::Writable(const std::string& path) {
  std::string made;
  const Node* node = Find(Absolute(path, made));
  return node != nullptr && (node->mode & 0200) != 0;
}

void MemoryFileSystem::FindName(const std::string& folder,
                                const std::function<bool(std::string_view)>& found) {
  std::string made;
  const Node* node = Find(Absolute(folder, made));
  if (node == nullptr || !node->folder) return;
  for (const std::string& name : node->names) {
    if (found(name)) return;
  }
}

bool MemoryFileSystem::ChangeDir(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  if (!IsFolder(absolute)) return false;
  cwd_ = absolute;
  return true;
}

}  // namespace stintor::test
