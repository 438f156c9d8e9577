// A shared database that is there but cannot be read (a damaged file) is said to be so by every
// extension, through the real binaries: never taken for "no such type", "nothing open" or empty
// lists. The home-screen widget keeps its no-activity entry.
#include <filesystem>
#include <fstream>

#include "platform/foundation/Home.h"
#include "tests/extensions/ExtensionTestSupport.h"

namespace {

class DamagedDataTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    // Not an SQLite file at all.
    std::ofstream(WidgetManager::defaultDatabasePath(), std::ios::trunc) << std::string(5000, 'x');
  }
  static bool logged(const std::string& executable, const std::string& text) {
    for (const auto& line : logLines(Home::appGroup() + "/applog-" + executable))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(DamagedDataTest, EveryExtensionSaysTheDataCannotBeRead) {
  const std::string said = "Zentrel's data cannot be read: file is not a database\n";
  for (const char* args : {"start Work", "stop", "pause", "resume Work"}) {
    SCOPED_TRACE(args);
    Run run = runBinary("kickvane", args);
    EXPECT_EQ(run.out, said);
    EXPECT_EQ(run.status, 1);
  }
  EXPECT_TRUE(logged("kickvane", "Reading the database failed: file is not a database"));

  Run button = runBinary("tickwell", "intent stop ABC");
  EXPECT_EQ(button.out, said);
  EXPECT_EQ(button.status, 1);
  Run timeline = runBinary("tickwell", "timeline");
  EXPECT_EQ(timeline.status, 0);
  EXPECT_EQ(timeline.out.rfind("entry guid= name= ", 0), 0u) << timeline.out;

  Run today = runBinary("dawnpane", "", "update\nquit\n");
  EXPECT_EQ(today.out, std::string(said) + "> update\n(failed)\n" + said + "> quit\n");
}

}  // namespace
