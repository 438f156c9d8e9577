// Fixture of the extension tests: one temporary home where the application's services made the
// shared database, the app-group settings the application mirrors, and helpers to read what the
// extensions stored.
#pragma once
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/intents/Interaction.h"
#include "tests/bridge/BridgeTestSupport.h"
#include "tests/support/BinaryRun.h"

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

  // Runs one of the extension executables on this home; what it printed and its exit status.
  using Run = BinaryRun;
  Run runBinary(const std::string& name, const std::string& args, const std::string& input = "") {
    return ::runBinary(home(), "extensions/" + name, args, input);
  }
};
