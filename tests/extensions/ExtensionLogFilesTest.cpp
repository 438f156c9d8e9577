// Through the real binaries: each extension writes its rolling log files in its own folder of the
// app-group container under its own program name, and the Today widget's lines from a callback
// name the function that made it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Home.h"
#include "tests/extensions/ExtensionTestSupport.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

class ExtensionLogFilesTest : public ExtensionTest {};

TEST_F(ExtensionLogFilesTest, EachProgramNamesItsFilesAndTheWidgetItsFunctions) {
  newType("Read");
  ASSERT_EQ(runBinary("dawnpane", "", "start 1\nquit\n").status, 0);
  // The home-screen widget and the voice commands log only what goes wrong: here, a database
  // that cannot be read.
  TempDir damaged;
  const std::string group = damaged.path() + "/group.com.quillmoss.zentrel2";
  fs::create_directories(group);
  std::ofstream(group + "/database.sqlite") << std::string(5000, 'x');
  ::runBinary(damaged.path(), "extensions/kickvane", "stop");
  ::runBinary(damaged.path(), "extensions/tickwell", "intent stop ABC");
  const struct {
    std::string folder;
    const char* program;
  } programs[] = {{Home::appGroup() + "/applog-widget", "dawnpane"},
                  {group + "/applog-tickwell", "tickwell"},
                  {group + "/applog-kickvane", "kickvane"}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(p.folder, ec))
      names.push_back(entry.path().filename().string());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
      EXPECT_EQ(name.rfind(std::string(p.program) + " ", 0), 0u) << name;
  }
  bool donated = false;
  for (const std::string& line : logLines(Home::appGroup() + "/applog-widget")) {
    EXPECT_EQ(line.find("operator()"), std::string::npos) << line;
    if (line.find("Donated successfully") != std::string::npos) {
      donated = true;
      EXPECT_NE(line.find("[TodayViewController donate]"), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(donated);
}

}  // namespace
