#include "Classes/Service/GoalService.h"

#include <utility>

#include "Classes/Service/DAO.h"
#include "platform/foundation/SharedInstances.h"

GoalService& GoalService::sharedInstance() {
  static GoalService* instance = [] {
    auto* made = new GoalService();
    SharedInstances::registerReset([made] { *made = GoalService(); });
    return made;
  }();
  return *instance;
}

void GoalService::setDao(Ref<DAO> dao) { dao_ = std::move(dao); }
