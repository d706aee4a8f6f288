// The floor of a standings step as a whole process: the step's own file
// work as a plan (bench/weekend-plan writes it from the step's system
// calls), each made once with the plainest POSIX call and no check of its
// own. The plan's lines are those of bench/floor/weekend_floor, less the
// programs started (a step starts none).
//   step_floor <plan> <data> <root>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string root;

std::string Under(const std::string& relative) { return root + "/" + relative; }

int Open(char how, const std::string& path) {
  int flags = O_RDONLY;
  if (how == 'u') flags = O_RDWR;
  if (how == 'c') flags = O_WRONLY | O_CREAT | O_TRUNC;
  if (how == 'n') flags = O_WRONLY | O_CREAT | O_EXCL;
  if (how == 'd') flags = O_RDONLY | O_DIRECTORY;
  return open(path.c_str(), flags | O_CLOEXEC, 0644);
}

void ReadToEnd(int fd) {
  static char buffer[1 << 16];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: step_floor <plan> <data> <root>\n");
    return 2;
  }
  root = argv[3];
  std::ifstream plan(argv[1]);
  std::ifstream data(argv[2], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(data)),
                                std::istreambuf_iterator<char>());
  std::size_t at = 0;
  std::map<int, int> open;
  for (std::string text; std::getline(plan, text);) {
    std::istringstream line(text);
    char op = 0;
    line >> op;
    int fd = 0;
    std::string path;
    if (op == 'o') {
      char how = 0;
      line >> fd >> how >> std::ws;
      std::getline(line, path);
      const int handle = Open(how, Under(path));
      if (handle < 0) continue;
      if (how == 'r' || how == 'u') ReadToEnd(handle);
      open[fd] = handle;
    } else if (op == 'w' || op == 'p' || op == 's' || op == 'x') {
      line >> fd;
      const auto it = open.find(fd);
      if (it == open.end()) continue;
      if (op == 'w' || op == 'p') {
        std::size_t size = 0;
        off_t offset = 0;
        line >> size >> offset;
        size = std::min(size, bytes.size() - at);
        if (op == 'p') {
          (void)pwrite(it->second, bytes.data() + at, size, offset);
        } else {
          (void)write(it->second, bytes.data() + at, size);
        }
        at += size;
      } else if (op == 's') {
        fsync(it->second);
      } else {
        close(it->second);
        open.erase(it);
      }
    } else if (op == 'k') {
      line >> std::ws;
      std::getline(line, path);
      unlink(Under(path).c_str());
    } else if (op == 'm') {
      std::string to;
      line >> path >> to;
      rename(Under(path).c_str(), Under(to).c_str());
    } else if (op == 'f') {
      line >> std::ws;
      std::getline(line, path);
      mkdir(Under(path).c_str(), 0755);
    } else if (op == 'g') {
      line >> std::ws;
      std::getline(line, path);
      (void)chdir(Under(path).c_str());
    }
  }
  return 0;
}
