#include "Classes/Service/LogService.h"

#include <utility>

#include "Classes/Service/DAO.h"
#include "platform/foundation/SharedInstances.h"

LogService& LogService::sharedInstance() {
  static LogService* instance = [] {
    auto* made = new LogService();
    SharedInstances::registerReset([made] { *made = LogService(); });
    return made;
  }();
  return *instance;
}

void LogService::setDAO(Ref<DAO> dao) { dao_ = std::move(dao); }
