#include "tests/support/TestPaths.h"

namespace testpaths {
const std::string& sourceDir() {
  static const std::string dir = ZENTREL_SOURCE_DIR;
  return dir;
}
const std::string& binaryDir() {
  static const std::string dir = ZENTREL_BINARY_DIR;
  return dir;
}
const std::string& cmakeCommand() {
  static const std::string command = ZENTREL_CMAKE_COMMAND;
  return command;
}
}  // namespace testpaths
