// Process-wide singletons register how to forget their state here, so that a test case (or a
// switch of the device home) starts from nothing. Reset runs in reverse order of registration.
#pragma once
#include <functional>

class SharedInstances {
 public:
  static void registerReset(std::function<void()> reset);
  static void resetAll();
};
