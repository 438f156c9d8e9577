// The window's start launches no session bus: where none is reachable, its environment says so
// before the display is connected, so that the bus library under the connection starts no child
// process (which could hang on a lock another thread held at the fork). A bus that is there is
// left alone. Each case runs in a child process of its own, whose environment it may change.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/DesktopWindow.h"
#include "tests/support/ZentrelTest.h"

namespace {

// The session bus address after prepareConnection(), with `address` set beforehand (or unset)
// and a runtime folder that holds a bus socket or not; exits 0 when it is `expected`.
void checkAddress(const char* address, const std::string& runtime, const char* expected) {
  ::setenv("DISPLAY", ":99", 1);
  if (address) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
  } else {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ui::DesktopWindow::prepareConnection();
  const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const bool same = expected ? now && std::strcmp(now, expected) == 0 : !now;
  std::_Exit(same ? 0 : 1);
}

TEST(WindowConnectionTest, NoBusIsLaunchedWhereNoneIsReachable) {
  TempDir empty, withBus;
  const std::string socketPath = withBus.path() + "/bus";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  EXPECT_EXIT(checkAddress(nullptr, empty.path(), "disabled:"), testing::ExitedWithCode(0), "");
  // A bus named in the environment, or waiting at its usual place, is the one used.
  EXPECT_EXIT(checkAddress("unix:path=/run/some/bus", empty.path(), "unix:path=/run/some/bus"),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(checkAddress(nullptr, withBus.path(), nullptr), testing::ExitedWithCode(0), "");
  ::close(fd);
}

}  // namespace
