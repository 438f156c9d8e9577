// The application's entry point: sets up the device home, composes the data layer (the settings
// service creates the one database and hands it to the services) and reports where the data
// lives.
#include <cstdio>
#include <string>

#include "Classes/Service/UserService.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"

int main() {
  std::string error;
  if (!Home::ensure(&error)) {
    std::fprintf(stderr, "zentrel: %s\n", error.c_str());
    return 1;
  }
  Log::addConsoleLogger();

  UserService& users = UserService::sharedInstance();
  if (const auto& failure = users.databaseError()) {
    std::fprintf(stderr, "zentrel: the database at %s cannot be used: %s %s\n",
                 UserService::dbPath().c_str(), failure->description.c_str(),
                 failure->failureReason.c_str());
    return 1;
  }
  std::printf("Zentrel data lives in %s\n", Home::root().c_str());
  std::printf("Shared container: %s\n", Home::appGroup().c_str());
  std::printf("Database: %s\n", UserService::dbPath().c_str());
  return 0;
}
