// Where shown alerts land while no screen is there to show them: each alert's title, message and
// buttons, in the order shown. Tests read and clear it. Thread-safe.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct RecordedAlert {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // the cancel button first, when there is one
  int cancelButtonIndex = -1;
  bool operator==(const RecordedAlert&) const = default;
};

class AlertRecorder {
 public:
  static AlertRecorder& sharedInstance();

  void record(RecordedAlert alert);
  std::vector<RecordedAlert> alerts() const;
  std::optional<RecordedAlert> lastAlert() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedAlert> alerts_;
};
