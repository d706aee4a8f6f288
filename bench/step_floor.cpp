// The floor of a standings step as a whole process: the step's own file
// work as a plan (bench/weekend-plan writes it from the step's system
// calls; its lines in bench/floor/floor_plan.h), each made once with the
// plainest POSIX call and no check of its own. A step starts no program.
//   step_floor <plan> <data> <root>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include "floor/floor_plan.h"

namespace {

struct Posix {
  using Handle = int;

  static std::string Under(const std::string& root, const std::string& relative) {
    return root + "/" + relative;
  }

  static std::optional<int> Open(char how, const std::string& path) {
    int flags = O_RDONLY;
    if (how == 'u') flags = O_RDWR;
    if (how == 'c') flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (how == 'n') flags = O_WRONLY | O_CREAT | O_EXCL;
    if (how == 'd') flags = O_RDONLY | O_DIRECTORY;
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    return fd < 0 ? std::nullopt : std::optional(fd);
  }

  static void ReadToEnd(int fd) {
    static char buffer[1 << 16];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
  }

  static void Write(int fd, const char* bytes, std::size_t size,
                    std::optional<std::uint64_t> offset) {
    if (offset) {
      (void)pwrite(fd, bytes, size, static_cast<off_t>(*offset));
    } else {
      (void)write(fd, bytes, size);
    }
  }

  static void Sync(int fd) { fsync(fd); }
  static void Close(int fd) { close(fd); }
  static void Remove(const std::string& path) { unlink(path.c_str()); }
  static void Move(const std::string& from, const std::string& to) {
    rename(from.c_str(), to.c_str());
  }
  static void MakeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }
  static void ChangeFolder(const std::string& path) { (void)chdir(path.c_str()); }
};

}  // namespace

int main(int argc, char** argv) {
  Posix system;
  return RunFloorPlan(argc, argv, "step_floor", system);
}
