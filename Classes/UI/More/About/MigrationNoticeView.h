// The content of the migration notice: registration of new accounts is closed, the reason and
// contact texts (which the daily features request may have replaced), a button to the maker's
// other application, a button that writes to support, and a close button. The buttons act here;
// `presentationMode` closes the notice. Main thread only.
#pragma once
#include <functional>
#include <string>

class MigrationNoticeView {
 public:
  static constexpr const char* kUpgradeEvent = "migration-notice-upgrade";
  static constexpr const char* kContactEvent = "migration-notice-contact";

  MigrationNoticeView() = default;
  MigrationNoticeView(std::function<void()> presentationMode, std::string reason,
                      std::string contact)
      : presentationMode(std::move(presentationMode)),
        reason(std::move(reason)),
        contact(std::move(contact)) {}

  std::function<void()> presentationMode;
  std::string reason;
  std::string contact;

  // The support link the contact button opens.
  static std::string contactURL();

  void upgradeTapped() const;
  void contactTapped() const;
  void closeTapped() const;
};
