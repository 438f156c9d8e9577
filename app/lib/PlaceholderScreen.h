// A stand-in root screen for a tab whose real screen is not written yet: a themed base screen
// with the tab's title and an empty table, showing the tab bar. TabScreenFactory makes one per
// tab until the real screens replace it. Main thread.
#pragma once
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"

class PlaceholderScreen : public AbstractViewController {
 public:
  explicit PlaceholderScreen(const std::string& titleKey);
  std::string kind() const override { return "PlaceholderScreen"; }
  const std::string& titleKey() const { return titleKey_; }

  void viewDidLoad() override;

 private:
  std::string titleKey_;
};
