/*
 * Keeps the address of the outside page now in front of the application in one process-wide slot,
 * which a newer address replaces and closing or a shared-instance reset empties.
 */
#include "platform/uikit/WebPage.h"

#include "platform/foundation/SharedInstances.h"

namespace ui {

namespace {

std::optional<std::string>& current() {
  static auto* page = [] {
    auto* made = new std::optional<std::string>();
    SharedInstances::registerReset([made] { made->reset(); });
    return made;
  }();
  return *page;
}

}  // namespace

void WebPage::show(const std::string& url) { current() = url; }

std::optional<std::string> WebPage::onShow() { return current(); }

bool WebPage::close() {
  if (!current()) return false;
  current().reset();
  return true;
}

}  // namespace ui
