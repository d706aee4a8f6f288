#include "platform/host/player_key.h"

#include <chrono>
#include <cstdlib>
#include <span>
#include <string_view>
#include <thread>

#include "platform/host/file_system.h"

namespace stintor::host {
namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool Absolute(std::string_view path) {
#ifdef _WIN32
  return path.size() > 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
#else
  return !path.empty() && path[0] == '/';
#endif
}

std::string Joined(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != Separator && folder.back() != '/') folder += Separator;
  return folder + std::string(name);
}

// Each folder of the path that is not there yet, the last one for the owner
// alone (made before the key is in it).
bool MakeFolders(const std::string& folder) {
  FileSystem& fs = System();
  if (const auto status = fs.Status(folder, true)) return status->kind == FileKind::Folder;
  const std::size_t up = folder.find_last_of("/\\");
  if (up != std::string::npos && up > 0) {
    const std::string parent = folder.substr(0, up);
    if (!fs.Status(parent, true) && !MakeFolders(parent)) return false;
  }
  if (!fs.MakeFolder(folder)) {
    // Another program may have made it a moment ago.
    const auto status = fs.Status(folder, false);
    return status && status->kind == FileKind::Folder;
  }
#ifdef _WIN32
  // A new folder there takes the ACL of the player's profile, which only
  // the player (and the system's administrators) may read.
  return true;
#else
  const int fd = fs.Open(folder, OpenFor::Folder);
  if (fd < 0) return false;
  const bool owned = fs.SetMode(fd, 0700);
  return fs.Close(fd) && owned;
#endif
}

enum class KeyRead { Read, Missing, Short, Unusable };

KeyRead ReadKey(PlayerKeyBytes& key) {
  const std::string path = PlayerKeyPath();
  if (path.empty()) return KeyRead::Unusable;
  FileSystem& fs = System();
  const auto status = fs.Status(path, false);
  if (!status) return KeyRead::Missing;
  if (status->kind != FileKind::Regular) return KeyRead::Unusable;
  const int fd = fs.Open(path, OpenFor::Read);
  if (fd < 0) return KeyRead::Unusable;
  std::size_t filled = 0;
  std::int64_t got = 1;
  while (filled < key.size() && got > 0) {
    got = fs.Read(fd, std::span(key).subspan(filled));
    if (got > 0) filled += static_cast<std::size_t>(got);
  }
  std::uint8_t more = 0;
  const bool whole = filled == key.size() && fs.Read(fd, std::span(&more, 1)) == 0;
  fs.Close(fd);
  if (whole) return KeyRead::Read;
  return filled < key.size() ? KeyRead::Short : KeyRead::Unusable;
}

// A new key file, or false when another program made one first.
bool WriteNewKey(const std::string& path) {
  FileSystem& fs = System();
  PlayerKeyBytes key{};
  if (!fs.RandomBytes(key)) return false;
  const int fd = fs.Open(path, OpenFor::CreateNew);
  if (fd < 0) return false;
  // Owner-only before a byte of the key is in it.
  bool written = fs.SetMode(fd, 0600) && fs.Write(fd, key) == static_cast<std::int64_t>(key.size());
  written = fs.Sync(fd) && written;
  written = fs.Close(fd) && written;
  key.fill(0);
  if (!written) fs.Remove(path);
  return written;
}

}  // namespace

std::string PlayerFolder() {
  if (std::string own = Variable(PlayerFolderVariable); !own.empty()) return own;
#ifdef _WIN32
  const std::string appData = Variable("APPDATA");
  return Absolute(appData) ? Joined(appData, "Stintor") : std::string();
#else
  if (const std::string config = Variable("XDG_CONFIG_HOME"); Absolute(config)) {
    return Joined(config, "stintor");
  }
  const std::string home = Variable("HOME");
  return Absolute(home) ? Joined(Joined(home, ".config"), "stintor") : std::string();
#endif
}

std::string PlayerKeyPath() {
  const std::string folder = PlayerFolder();
  return folder.empty() ? std::string() : Joined(folder, "journal.key");
}

std::optional<PlayerKeyBytes> ReadPlayerKey() {
  PlayerKeyBytes key{};
  if (ReadKey(key) == KeyRead::Read) return key;
  return std::nullopt;
}

std::optional<PlayerKeyBytes> PlayerKey() {
  PlayerKeyBytes key{};
  KeyRead read = ReadKey(key);
  if (read == KeyRead::Missing) {
    if (!MakeFolders(PlayerFolder())) return std::nullopt;
    if (WriteNewKey(PlayerKeyPath())) return ReadPlayerKey();
    read = ReadKey(key);
  }
  // Another program may be writing the key it made a moment ago.
  for (int tries = 0; read == KeyRead::Short && tries < 50; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    read = ReadKey(key);
  }
  // Still short: a program was stopped between making the file and writing
  // the key. A short key never signed a journal, so a new one loses nothing.
  if (read == KeyRead::Short) {
    System().Remove(PlayerKeyPath());
    if (WriteNewKey(PlayerKeyPath())) return ReadPlayerKey();
    read = ReadKey(key);
  }
  if (read == KeyRead::Read) return key;
  return std::nullopt;
}

}  // namespace stintor::host
