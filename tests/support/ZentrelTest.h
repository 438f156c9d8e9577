// Base fixture for every test: a fresh temporary device home, the clock pinned at a known
// instant (2026-03-02 09:00:00 UTC, a Monday), the zone pinned, and every shared instance reset
// before and after the case.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Date.h"

class ZentrelTest : public ::testing::Test {
 public:
  // The application's one-time what's-new sheet: its version and the preference noting it seen.
  static constexpr const char* kWhatsNewVersion = "1.16.45";
  static constexpr const char* kWhatsNewSeenKey = "whatsnew.presented.1.16.45";

 protected:
  static constexpr double kPinnedNow = 1772442000.0;  // 2026-03-02T09:00:00Z
  void SetUp() override;
  void TearDown() override;

  // Pins the process zone for the case (restored on tear-down), e.g. "Europe/Berlin".
  void setZone(const std::string& olsonName);
  std::string home() const { return home_; }
  // Forgets that the what's-new sheet was seen: the next start of the application is its first.
  void asNewInstallation();

 private:
  std::string home_;
};

// Makes `home` a returning user's: the application's one-time what's-new sheet was seen.
void markWhatsNewSeen(const std::string& home);

// A unique empty temporary folder that is removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
