// Small hooks the fixture calls into the platform layer.
#pragma once
#include <string>

namespace testhooks {
// Makes `olsonName` the process's default time zone.
void pinZone(const std::string& olsonName);
}  // namespace testhooks
