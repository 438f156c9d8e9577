// The application's entry point: sets up the device home and reports where the data lives.
#include <cstdio>
#include <string>

#include "platform/foundation/Home.h"

int main() {
  std::string error;
  if (!Home::ensure(&error)) {
    std::fprintf(stderr, "zentrel: %s\n", error.c_str());
    return 1;
  }
  std::printf("Zentrel data lives in %s\n", Home::root().c_str());
  std::printf("Shared container: %s\n", Home::appGroup().c_str());
  return 0;
}
