// Told by the sign-up screen when the server created the account. Main thread.
#pragma once
#include "platform/foundation/Ref.h"

class User;

class SignUpControllerDelegate {
 public:
  virtual ~SignUpControllerDelegate() = default;
  virtual void didSignUpSuccessfully(const Ref<User>& user) = 0;
};
