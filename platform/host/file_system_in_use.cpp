#include "platform/host/file_system.h"

namespace stintor::host {
namespace {

FileSystem* inUse = nullptr;

}  // namespace

FileSystem& System() { return inUse != nullptr ? *inUse : OperatingSystemFiles(); }

void UseFileSystem(FileSystem* fileSystem) { inUse = fileSystem; }

}  // namespace stintor::host
