// Told by the account details when the device is to sign out (log out, or the account was
// deleted on the server). Main thread.
#pragma once

class SyncInfoDetailsControllerDelegate {
 public:
  virtual ~SyncInfoDetailsControllerDelegate() = default;
  virtual void didLogout() = 0;
};
