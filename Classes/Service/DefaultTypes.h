// The activity types a new database is created with (the list lives with the schema).
#pragma once
#include <cstdint>

namespace DefaultTypes {
// How many there are.
int64_t count();
}  // namespace DefaultTypes
