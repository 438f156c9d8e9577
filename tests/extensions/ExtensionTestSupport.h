// Fixture of the extension tests: one temporary home where the application's services made the
// shared database, the app-group settings the application mirrors, and helpers to read what the
// extensions stored.
#pragma once
#include <sys/wait.h>
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/intents/Interaction.h"
#include "tests/bridge/BridgeTestSupport.h"

class ExtensionTest : public BridgeTest {
 protected:
  // An activity started by the application's activity service.
  Ref<TimeLog> appStart(const Ref<LogCategory>& type) {
    auto log = logs().startForCategory(type, std::nullopt);
    EXPECT_TRUE(log);
    return log;
  }
  // Started by the application `secondsAgo` before now.
  Ref<TimeLog> appStartedAgo(const Ref<LogCategory>& type, double secondsAgo) {
    Clock::advance(-secondsAgo);
    auto log = appStart(type);
    Clock::advance(secondsAgo);
    return log;
  }
  int64_t stateOf(const Ref<TimeLog>& log) {
    return number("SELECT state FROM logs WHERE guid = ? AND is_deleted = 0", {log->guid});
  }
  int64_t count(const std::string& where) {
    return number("SELECT COUNT(*) FROM logs WHERE is_deleted = 0 AND " + where);
  }
  static std::vector<std::string> donatedNames() {
    std::vector<std::string> names;
    for (const auto& d : Interaction::donatedInteractions())
      names.push_back(d.intent()->intentName());
    return names;
  }

  // Runs one of the extension executables on this home; its standard output and exit status.
  struct Run {
    int status = -1;
    std::string out;
  };
  Run runBinary(const std::string& name, const std::string& args, const std::string& input = "") {
    std::string command = "ZENTREL_HOME='" + home() + "' '" + testpaths::binaryDir() + "/extensions/" +
                          name + "' " + args + " 2>/dev/null";
    TempDir dir;
    if (!input.empty()) {
      const std::string path = dir.path() + "/input.txt";
      if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(input.c_str(), f);
        std::fclose(f);
      }
      command += " < '" + path + "'";
    } else {
      command += " < /dev/null";
    }
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
};
