// The activity service. Holds the one DAO that the composition root hands over; activities and
// their caches come with it. Main thread.
#pragma once
#include "platform/foundation/Ref.h"

class DAO;

class LogService {
 public:
  static LogService& sharedInstance();
  void setDAO(Ref<DAO> dao);
  Ref<DAO> dao() const { return dao_; }

 private:
  Ref<DAO> dao_;
};
