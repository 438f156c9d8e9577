/*
 * Picks the two texts, builds the hosting controller around them and presents it full screen. The
 * controller is made first with an empty notice and given the real one afterwards, because the
 * closing callback needs a pointer to it.
 */
#include "Classes/UI/More/About/MigrationNoticePresenter.h"

#include "Classes/UI/More/About/MigrationNoticeHostingController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"

namespace {
std::string storedOr(const char* key, const char* fallbackKey) {
  Value stored = UserDefaults::standardUserDefaults().objectForKey(key);
  // A missing value or one of another type falls through to the translation.
  if (stored.isString()) return stored.asString();
  return LocalizedString(fallbackKey);
}
}  // namespace

void MigrationNoticePresenter::presentMigrationNoticeFrom(ui::ViewController& controller) {
  const std::string reason = storedOr(kReasonKey, "registration_not_available_reason");
  const std::string contact = storedOr(kContactKey, "registration_not_available_contact");
  auto hosting = std::make_shared<MigrationNoticeHostingController>(MigrationNoticeView());
  // A strong pointer in the callback would make the controller own itself through its root view,
  // and it would never be freed.
  std::weak_ptr<ui::ViewController> weak = hosting;
  hosting->rootView = MigrationNoticeView(
      [weak] {
        if (auto notice = weak.lock()) notice->dismissViewControllerAnimated(true);
      },
      reason, contact);
  hosting->modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
  controller.presentViewController(hosting, true);
}
