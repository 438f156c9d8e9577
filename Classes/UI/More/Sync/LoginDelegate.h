// Told by the sign-in screen when the account accepted the name and password. Main thread.
#pragma once
#include "platform/foundation/Ref.h"

class User;

class LoginDelegate {
 public:
  virtual ~LoginDelegate() = default;
  virtual void didLoginSuccessfully(const Ref<User>& user) = 0;
};
