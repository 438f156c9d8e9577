/*
 * Compares the device's version text with a wanted version, the major number first.
 */
#include "extensions/widget/lib/SystemVersion.h"

#include <cstdio>
#include <string>

#include "platform/services/Device.h"

bool SystemVersion::atLeast(int major, int minor) {
  const std::string text = Device::systemVersion();
  // Parts that sscanf does not fill stay 0, so "17" is read as 17.0.
  int have[2] = {0, 0};
  std::sscanf(text.c_str(), "%d.%d", &have[0], &have[1]);
  return have[0] != major ? have[0] > major : have[1] >= minor;
}
