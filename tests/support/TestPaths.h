// Where the source tree and the build tree of this test run are. Kept in one translation unit so
// the rest of the test code compiles the same in every checkout (and stays shareable by ccache).
#pragma once

#include <string>

namespace testpaths {
const std::string& sourceDir();
const std::string& binaryDir();
// The cmake that configured this build (to install it in a test).
const std::string& cmakeCommand();
}  // namespace testpaths
