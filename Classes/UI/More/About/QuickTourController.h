// The Quick Tour: nine illustrated pages (title, text, picture) in an introduction view that
// starts again at the first page each time the screen appears. Pushed from Help, or shown as
// the content of the tutorial popup, which sets closeHandler. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/About/IntroductionView.h"

class QuickTourController : public AbstractViewController {
 public:
  struct Page {
    const char* title;
    const char* image;
    const char* text;
  };
  static const std::vector<Page>& pages();

  std::string kind() const override { return "QuickTourController"; }

  Ref<ui::View> contentView;
  std::function<void()> closeHandler;
  // The introduction on show; null before the screen first appears.
  Ref<IntroductionView> introductionView;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // A page container: the title label, the description label and, when the image exists, the
  // picture below them.
  Ref<ui::View> pageWithTitle(const std::string& title, const std::string& imageName,
                              const std::string& description);
  // The size the popup container gives this screen.
  ui::Size sizeForPopup() const;
};
