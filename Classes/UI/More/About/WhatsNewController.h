// The what's-new sheet: the version's title, its features (symbol, title, subtitle) and one
// primary button that closes the sheet. When the sheet disappears, by the button or by swiping
// it away, its version goes into the store so that it is not shown again. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/More/About/WhatsNewVersionStore.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ViewController.h"

class WhatsNewController : public ui::ViewController {
 public:
  struct Feature {
    std::string symbol;
    std::string titleKey;
    std::string subtitleKey;
  };
  struct Content {
    WhatsNewVersionStore::Version version;
    std::string titleKey;
    std::vector<Feature> features;
    std::string primaryActionKey;
  };

  explicit WhatsNewController(Content content) : content(std::move(content)) {}
  std::string kind() const override { return "WhatsNewController"; }

  const Content content;
  Ref<ui::Label> titleLabel;
  std::vector<Ref<ui::Label>> featureLabels;  // title, subtitle, title, subtitle, ...
  Ref<ui::Button> primaryButton;

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
};
