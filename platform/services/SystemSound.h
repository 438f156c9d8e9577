// System sounds as a local recorder: a sound id is made once per file path and kept, and each
// play of an id is recorded (the path played) for the tests and the shell. Nothing is heard.
// The ids and records are forgotten on a SharedInstances reset. Thread-safe.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class SystemSound {
 public:
  using SoundID = uint32_t;
  // The id of the file's sound: the same id every time for the same path (0 for an empty path).
  static SoundID createSoundID(const std::string& path);
  // Plays the sound once; an unknown id plays nothing.
  static void play(SoundID id);
  // The paths played, oldest first.
  static std::vector<std::string> playedPaths();
  static size_t soundCount();
};
