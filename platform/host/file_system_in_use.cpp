/*
 * Holds the process-wide choice of file system, looked up anew at each System() call; the pointer
 * is borrowed and has no lock.
 */
#include "platform/host/file_system.h"

#include <cerrno>
#include <cstring>

namespace stintor::host {
namespace {

FileSystem* inUse = nullptr;

}  // namespace

std::string FileSystem::FailureText() { return std::strerror(errno); }

FileSystem& System() { return inUse != nullptr ? *inUse : OperatingSystemFiles(); }

void UseFileSystem(FileSystem* fileSystem) { inUse = fileSystem; }

}  // namespace stintor::host
