// Raises the migration notice over a screen (the sync screen's sign-up row calls it). The reason
// and contact texts come from the standard defaults "forbid_signup_reason" and
// "forbid_signup_contact" when present (an empty text included), otherwise from the localised
// fallbacks. Main thread only.
#pragma once

namespace ui {
class ViewController;
}

class MigrationNoticePresenter {
 public:
  static constexpr const char* kReasonKey = "forbid_signup_reason";
  static constexpr const char* kContactKey = "forbid_signup_contact";

  static void presentMigrationNoticeFrom(ui::ViewController& controller);
};
