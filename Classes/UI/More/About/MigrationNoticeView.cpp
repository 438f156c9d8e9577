/*
 * Turns each button of the notice into its effect: an analytics event followed by an opened
 * address, or the closing callback.
 */
#include "Classes/UI/More/About/MigrationNoticeView.h"

#include "Classes/UI/More/About/AboutConfiguration.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Application.h"

std::string MigrationNoticeView::contactURL() {
  return std::string("mailto:") + AboutConfiguration::kSupportAddress +
         "?subject=Migration%20Support";
}

void MigrationNoticeView::upgradeTapped() const {
  UsageAnalytics::first().track(kUpgradeEvent);
  ui::Application::sharedApplication().openURL(AboutConfiguration::kOtherApplicationStorePage);
}

void MigrationNoticeView::contactTapped() const {
  UsageAnalytics::first().track(kContactEvent);
  ui::Application::sharedApplication().openURL(contactURL());
}

void MigrationNoticeView::closeTapped() const {
  // A default-constructed notice has no callback, and calling an empty std::function throws.
  if (presentationMode) presentationMode();
}
