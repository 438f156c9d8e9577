/*
 * Compares and copies goals field by field, so a new field has to be added by hand to clone() and,
 * if it matters for matching, to merge().
 */
#include "Classes/Model/Goal.h"

#include <algorithm>

#include "Classes/Model/ModelEquality.h"

namespace {
std::vector<std::string> sortedUnique(const std::optional<std::vector<std::string>>& v) {
  // Absent and empty lists compare equal, and repeats do not count: B, A, B equals A, B.
  std::vector<std::string> out = v.value_or(std::vector<std::string>{});
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
}  // namespace

bool Goal::merge(const SyncObject& other) const {
  // The kind test has to come before the static_cast below, which checks nothing itself.
  if (!SyncObject::merge(other) || other.kind() != ModelKind::Goal) return false;
  const auto& o = static_cast<const Goal&>(other);
  return model::presentAndEqual(name, o.name) &&
         sortedUnique(categories) == sortedUnique(o.categories) &&
         goalDurationType == o.goalDurationType && duration == o.duration && alert == o.alert &&
         goalType == o.goalType && order == o.order;
}

Ref<Goal> Goal::clone() const {
  auto g = std::make_shared<Goal>();
  g->guid = guid;
  g->name = name;
  g->alert = alert;
  g->startDate = startDate;
  g->finishDate = finishDate;
  g->duration = duration;
  g->order = order;
  g->goalDurationType = goalDurationType;
  g->goalType = goalType;
  g->categories = categories;
  g->alertSoundFile = alertSoundFile;
  return g;
}
