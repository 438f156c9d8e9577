// ProcessThreads::standardInput, apart from the rest so that only the programs that read standard
// input link the C++ streams (whose start-up every other start would pay).
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>

#include "platform/foundation/ProcessThreads.h"

namespace {

// Standard input read with poll, so that a read waiting for the person's next line ends when the
// process is ending.
class EndingInput : public std::streambuf {
 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const int end = ProcessThreads::endDescriptor();
    for (;;) {
      if (ProcessThreads::ending()) return traits_type::eof();
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {end, POLLIN, 0}};
      const int ready = ::poll(fds, end >= 0 ? 2 : 1, -1);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return traits_type::eof();
      }
      if (ProcessThreads::ending()) return traits_type::eof();
      if (fds[0].revents == 0) continue;
      const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  char buffer_[4096];
};

}  // namespace

std::istream& ProcessThreads::standardInput() {
  static EndingInput* buffer = new EndingInput();
  // Tied to standard output as std::cin is: what was written shows before a read waits.
  static std::istream* in = [] {
    auto* made = new std::istream(buffer);
    made->tie(&std::cout);
    return made;
  }();
  return *in;
}
