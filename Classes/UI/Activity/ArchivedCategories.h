// Filtering of activity-type lists: the grids and pickers drop archived types with it, the
// archived list keeps only them. Free functions on plain vectors; any thread.
#pragma once
#include <functional>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "platform/foundation/Ref.h"

// The items the predicate accepts, in their order; the input is not changed.
std::vector<Ref<LogCategory>> filter(const std::vector<Ref<LogCategory>>& items,
                                     const std::function<bool(const Ref<LogCategory>&)>& accept);
// The items that are not archived.
std::vector<Ref<LogCategory>> withoutArchived(const std::vector<Ref<LogCategory>>& items);
