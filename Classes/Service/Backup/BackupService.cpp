#include "Classes/Service/Backup/BackupService.h"

#include <utility>

#include "Classes/Service/DAO.h"
#include "platform/foundation/SharedInstances.h"

BackupService& BackupService::sharedInstance() {
  static BackupService* instance = [] {
    auto* made = new BackupService();
    SharedInstances::registerReset([made] { *made = BackupService(); });
    return made;
  }();
  return *instance;
}

void BackupService::setDAO(Ref<DAO> dao) { dao_ = std::move(dao); }
