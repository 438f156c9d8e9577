// The progress overlay (a heads-up display over the whole screen): a spinner or a progress value
// with a status text, or a brief success, error or info mark that goes away by itself after
// kFlashSeconds of the Clock. Every show is recorded. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"

namespace ui {

class ProgressOverlay {
 public:
  enum class Kind { Spinner, Progress, Success, Error, Info };
  static constexpr double kFlashSeconds = 1.5;

  static void show();
  static void showWithStatus(const std::string& status);
  static void showProgress(double progress, const std::string& status = "");
  static void showSuccessWithStatus(const std::string& status);
  static void showErrorWithStatus(const std::string& status);
  static void showInfoWithStatus(const std::string& status);
  static void dismiss();

  static bool isVisible();
  // A spinner or a progress value is on show: work is under way and its clear mask takes every
  // touch, so nothing under it can be reached (the brief marks do not block).
  static bool isBusy();
  static std::optional<Kind> kind();
  static std::string status();
  static double progress();

  struct Record {
    Kind kind;
    std::string status;
  };
  static std::vector<Record> history();

 private:
  static void present(Kind kind, const std::string& status, double progress);
};

}  // namespace ui
