// The goal service. Holds the one DAO that the composition root hands over; goals and their
// caches come with it. Main thread.
#pragma once
#include "platform/foundation/Ref.h"

class DAO;

class GoalService {
 public:
  static GoalService& sharedInstance();
  void setDao(Ref<DAO> dao);
  Ref<DAO> dao() const { return dao_; }

 private:
  Ref<DAO> dao_;
};
