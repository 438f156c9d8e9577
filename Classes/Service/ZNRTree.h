// Lists made from trees of statistics nodes. A tree node is any record with `children` (its
// child nodes, shared), `level` (0 at the top) and `collapsed` (whether lists leave its children
// out); CategoryDuration is one. The helpers only read the nodes.
#pragma once
#include <concepts>
#include <cstdint>
#include <vector>

#include "platform/foundation/Ref.h"

template <class T>
concept ZNRTree = requires(const T& node) {
  { node.children } -> std::convertible_to<std::vector<Ref<T>>>;
  { node.level } -> std::convertible_to<int32_t>;
  { node.collapsed } -> std::convertible_to<bool>;
};

namespace ZNRTreeArray {

// The items of level 0 of the list itself (children are not searched).
template <ZNRTree T>
std::vector<Ref<T>> topLevelItems(const std::vector<Ref<T>>& items) {
  std::vector<Ref<T>> out;
  for (const auto& item : items)
    if (item && item->level == 0) out.push_back(item);
  return out;
}

// Every item followed by its descendants, depth first; with ignoreCollapsed the children of a
// collapsed node are left out (the node itself is kept).
template <ZNRTree T>
void collectItems(const std::vector<Ref<T>>& items, bool ignoreCollapsed,
                  std::vector<Ref<T>>& out) {
  for (const auto& item : items) {
    if (!item) continue;
    out.push_back(item);
    if (!(ignoreCollapsed && item->collapsed)) collectItems(item->children, ignoreCollapsed, out);
  }
}

template <ZNRTree T>
std::vector<Ref<T>> collectItems(const std::vector<Ref<T>>& items, bool ignoreCollapsed) {
  std::vector<Ref<T>> out;
  collectItems(items, ignoreCollapsed, out);
  return out;
}

template <ZNRTree T>
std::vector<Ref<T>> allItems(const std::vector<Ref<T>>& items) {
  return collectItems(items, false);
}

template <ZNRTree T>
std::vector<Ref<T>> expandedItems(const std::vector<Ref<T>>& items) {
  return collectItems(items, true);
}

}  // namespace ZNRTreeArray
