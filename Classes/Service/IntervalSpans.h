// Intervals reduced to what the duration tree reads: whole-second bounds and a type number, the
// type GUIDs listed once. A year of the pie chart is read this way, without an object per
// interval.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct IntervalSpans {
  static constexpr uint32_t kNoType = UINT32_MAX;  // counted nowhere, but still cuts the range
  struct Span {
    int64_t from, to;
    uint32_t type;
  };

  void add(int64_t from, int64_t to, const std::optional<std::string>& typeGuid) {
    uint32_t type = kNoType;
    if (typeGuid) {
      auto [it, added] = numbers_.try_emplace(*typeGuid, uint32_t(typeGuids.size()));
      if (added) typeGuids.push_back(*typeGuid);
      type = it->second;
    }
    spans.push_back({from, to, type});
  }

  std::vector<Span> spans;
  std::vector<std::string> typeGuids;  // by type number

 private:
  std::unordered_map<std::string, uint32_t> numbers_;
};
