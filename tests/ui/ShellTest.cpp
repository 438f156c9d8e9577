// A scripted session of the interactive shell on the demonstration screens, end to end through
// text streams, as a script piped into the application would drive it.
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DemoScreen.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

class ShellTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    window->rootViewController = DemoScreen::makeRoot();
    window->makeKeyAndVisible();
  }
  std::string session(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    Shell shell(*window);
    shell.echo = true;
    shell.openURL = [this](const std::string& url) {
      urls.push_back(url);
      return true;
    };
    EXPECT_EQ(shell.run(in, out), 0);
    return out.str();
  }
  std::shared_ptr<Window> window;
  std::vector<std::string> urls;
};

TEST_F(ShellTest, ScriptedSession) {
  std::string out = session(
      "show\n"
      "tap Beta\n"
      "type Ada\n"
      "tap Greet\n"
      "alert OK\n"
      "back\n"
      "toggle Enabled\n"
      "tap +\n"
      "delete Alpha\n"
      "tab About\n"
      "open zentrel2://x\n"
      "tap Nothing\n"
      "quit\n"
      "show\n");
  EXPECT_EQ(out,
            "> show\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [on #5]\n"
            "[Tabs] *List* #6 | About #7\n"
            "> tap Beta\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"\"] #2\n"
            "[Greet] #3\n"
            "[Tabs] *List* #4 | About #5\n"
            "> type Ada\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"Ada\"] #2\n"
            "[Greet] #3\n"
            "[Tabs] *List* #4 | About #5\n"
            "> tap Greet\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"Ada\"] #2\n"
            "[Greet] #3\n"
            "[Tabs] *List* #4 | About #5\n"
            "[Alert] Greet Ada?\n"
            "  Beta\n"
            "  (Cancel) (cancel) #6\n"
            "  (OK) #7\n"
            "> alert OK\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"Ada\"] #2\n"
            "[Greet] #3\n"
            "Hello, Ada!\n"
            "[Tabs] *List* #4 | About #5\n"
            "> back\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [on #5]\n"
            "[Tabs] *List* #6 | About #7\n"
            "> toggle Enabled\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [off #5]\n"
            "[Tabs] *List* #6 | About #7\n"
            "> tap +\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  #4 Item 3 >\n"
            "  (3 items)\n"
            "-- Settings --\n"
            "  #5 Enabled [off #6]\n"
            "[Tabs] *List* #7 | About #8\n"
            "> delete Alpha\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Beta >\n"
            "  #3 Item 3 >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [off #5]\n"
            "[Tabs] *List* #6 | About #7\n"
            "> tab About\n"
            "[Nav] \"About\" |\n"
            "A demonstration of the screen layer.\n"
            "[Tabs] List #1 | *About* #2\n"
            "> open zentrel2://x\n"
            "[Nav] \"About\" |\n"
            "A demonstration of the screen layer.\n"
            "[Tabs] List #1 | *About* #2\n"
            "> tap Nothing\n"
            "? nothing to tap: Nothing\n"
            "> quit\n");
  EXPECT_EQ(urls, (std::vector<std::string>{"zentrel2://x"}));
}

TEST_F(ShellTest, NumbersWaitingAndErrors) {
  std::string out = session(
      "tap #3\n"
      "back\n"
      "back\n"
      "wait 90\n"
      "wait soon\n"
      "frobnicate\n");
  EXPECT_NE(out.find("> tap #3\n[Nav] < List #1 | \"Beta\" |"), std::string::npos) << out;
  EXPECT_NE(out.find("> back\n? no way back\n"), std::string::npos) << out;
  EXPECT_EQ(Clock::now().timeIntervalSince1970(), kPinnedNow + 90);
  EXPECT_NE(out.find("? wait <seconds>\n"), std::string::npos);
  EXPECT_NE(out.find("? unknown command: frobnicate (try help)\n"), std::string::npos);
}

}  // namespace
