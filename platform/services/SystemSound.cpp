/*
 * Gives each distinct path a number and logs the path whenever that number is played. One mutex
 * guards the path list, the map from path to id and the play log, which must change together. Play
 * looks the id up in the list, so createSoundID has to come first.
 */
#include "platform/services/SystemSound.h"

#include <map>
#include <mutex>

#include "platform/foundation/SharedInstances.h"

namespace {

struct State {
  std::mutex mutex;
  std::map<std::string, SystemSound::SoundID> ids;
  std::vector<std::string> paths;  // index id - 1
  std::vector<std::string> played;
};

State& state() {
  static State* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([made] {
      std::lock_guard lock(made->mutex);
      made->ids.clear();
      made->paths.clear();
      made->played.clear();
    });
    return made;
  }();
  return *s;
}

}  // namespace

SystemSound::SoundID SystemSound::createSoundID(const std::string& path) {
  if (path.empty()) return 0;
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.ids.find(path);
  if (it != s.ids.end()) return it->second;
  s.paths.push_back(path);
  // Taken after the push, so the first path gets 1 and the second 2, which leaves 0 to mean no
  // sound.
  const SoundID id = SoundID(s.paths.size());
  s.ids.emplace(path, id);
  return id;
}

void SystemSound::play(SoundID id) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // With two paths made, 1 and 2 play and 3 is ignored. After a reset old ids play nothing until
  // their numbers are given out again.
  if (id == 0 || id > s.paths.size()) return;
  s.played.push_back(s.paths[id - 1]);
}

std::vector<std::string> SystemSound::playedPaths() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.played;
}

size_t SystemSound::soundCount() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.paths.size();
}
