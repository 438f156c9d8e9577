#include "platform/foundation/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fileread {

bool readAll(int fd, std::string* out, size_t expected) {
  // One allocation for a file of the expected size; the loop still reads until the end, should
  // it have grown.
  if (expected > 0) out->reserve(out->size() + expected);
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out->append(buf, static_cast<size_t>(n));
  }
}

bool readFile(const std::string& path, std::string* out) {
  out->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const size_t expected =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 ? size_t(st.st_size) : 0;
  const bool ok = readAll(fd, out, expected);
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

}  // namespace fileread
