/*
 * Keeps replaceable callbacks in one process-wide record and answers the records' questions
 * through them. The setters and reset() write under one mutex; a look-up copies its hook under
 * that mutex, calls it after release and falls back to a fixed answer when the hook is empty.
 */
#include "Classes/Model/ModelLookup.h"

#include <mutex>

namespace {
struct Hooks {
  std::mutex mutex;
  ModelLookup::CategoryByGuid categoryByGuid;
  ModelLookup::StoredLogByGuid storedLogByGuid;
  ModelLookup::FirstDayOfWeek firstDayOfWeek;
  ModelLookup::ThemeIsBlackNew themeIsBlackNew;
};

// Built on first use, which the language makes thread-safe, so it does not depend on the order in
// which files initialise their statics.
Hooks& hooks() {
  static Hooks h;
  return h;
}

// Copies the hook under the lock and calls it outside, so a hook may itself use the records.
template <class F>
F get(F Hooks::*member) {
  std::lock_guard lock(hooks().mutex);
  return hooks().*member;
}
template <class F>
void put(F Hooks::*member, F value) {
  std::lock_guard lock(hooks().mutex);
  hooks().*member = std::move(value);
}
}  // namespace

void ModelLookup::setCategoryByGuid(CategoryByGuid hook) { put(&Hooks::categoryByGuid, hook); }
void ModelLookup::setStoredLogByGuid(StoredLogByGuid hook) { put(&Hooks::storedLogByGuid, hook); }
void ModelLookup::setFirstDayOfWeek(FirstDayOfWeek hook) { put(&Hooks::firstDayOfWeek, hook); }
void ModelLookup::setThemeIsBlackNew(ThemeIsBlackNew hook) { put(&Hooks::themeIsBlackNew, hook); }

void ModelLookup::reset() {
  // Held across all the assignments. A look-up that copied its hook earlier may still call it
  // after reset() returns.
  std::lock_guard lock(hooks().mutex);
  hooks().categoryByGuid = nullptr;
  hooks().storedLogByGuid = nullptr;
  hooks().firstDayOfWeek = nullptr;
  hooks().themeIsBlackNew = nullptr;
}

Ref<LogCategory> ModelLookup::categoryByGUID(const std::string& guid) {
  auto hook = get(&Hooks::categoryByGuid);
  return hook ? hook(guid) : nullptr;
}

Ref<TimeLog> ModelLookup::storedLogByGUID(const std::string& guid) {
  auto hook = get(&Hooks::storedLogByGuid);
  return hook ? hook(guid) : nullptr;
}

int ModelLookup::firstDayOfWeek() {
  auto hook = get(&Hooks::firstDayOfWeek);
  return hook ? hook() : 2;
}

bool ModelLookup::themeIsBlackNew() {
  auto hook = get(&Hooks::themeIsBlackNew);
  return hook ? hook() : false;
}
