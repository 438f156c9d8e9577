// Backups and restores of the database. Keeps the DAO it is handed for all later backup and
// restore work. Main thread; a restore may run on a background queue.
#pragma once
#include "platform/foundation/Ref.h"

class DAO;

class BackupService {
 public:
  static BackupService& sharedInstance();

  // Keeps the DAO for all later backup and restore work, replacing any earlier one.
  void setDAO(Ref<DAO> dao);
  Ref<DAO> dao() const { return dao_; }

 private:
  Ref<DAO> dao_;
};
