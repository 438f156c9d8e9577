// Reference-type records: shared ownership, an empty Ref is nil.
#pragma once
#include <memory>

template <class T>
using Ref = std::shared_ptr<T>;
