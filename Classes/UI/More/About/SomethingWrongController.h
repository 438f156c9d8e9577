// A support screen that offers, as soon as it loads, to mail the database of the location used
// before the app-group container. When there is no database there, it says so instead of
// mailing nothing. Nothing in the application opens it. Main thread only.
#pragma once
#include "platform/uikit/ViewController.h"

class SomethingWrongController : public ui::ViewController {
 public:
  std::string kind() const override { return "SomethingWrongController"; }
  void viewDidLoad() override;
  void sendDbFile();
};
