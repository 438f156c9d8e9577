// A support screen that composes a mail of the shared database to the support address the first
// time it appears (once per screen: closing the sheet does not compose it again). Nothing in the
// application opens it. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractViewController.h"

class CrashController : public AbstractViewController {
 public:
  std::string kind() const override { return "CrashController"; }
  void viewDidAppear(bool animated) override;
  void sendDbFile();

 private:
  bool composed_ = false;
};
