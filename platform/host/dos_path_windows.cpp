// DOS-style paths on Windows are the system's own paths: drive letters,
// backslashes, and names the system finds in any letter case.
#include "platform/host/dos_path.h"

namespace stintor::host {
namespace {

std::string AsGiven(std::string_view path) { return path.empty() ? "." : std::string(path); }

}  // namespace

// The system looks names up itself: a scope has nothing to keep.
FolderScope::FolderScope() = default;
FolderScope::~FolderScope() = default;

std::string ToHostPath(std::string_view dosPath) { return AsGiven(dosPath); }

std::string LiteralHostPath(std::string_view dosPath) { return AsGiven(dosPath); }

std::string ToDosPath(std::string_view hostPath) { return std::string(hostPath); }

std::string HostFolderOf(const std::string& hostPath) {
  const std::size_t separator = hostPath.find_last_of("\\/");
  if (separator == std::string::npos) {
    // "c:name" lies in the current folder of drive c.
    return hostPath.size() >= 2 && hostPath[1] == ':' ? hostPath.substr(0, 2) : ".";
  }
  // The root of a drive keeps its separator: "c:" alone is a current folder.
  const bool root = separator == 0 || (separator == 2 && hostPath[1] == ':');
  return hostPath.substr(0, root ? separator + 1 : separator);
}

}  // namespace stintor::host
