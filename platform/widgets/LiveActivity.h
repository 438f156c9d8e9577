// One Live Activity as the system keeps it: its identity, the name of its attributes type, the
// encoded attributes and content state, and whether and how it ended. Plain record.
#pragma once
#include <string>

enum class LiveActivityDismissal { Default, Immediate };

struct LiveActivity {
  std::string id;
  std::string attributesType;
  std::string attributes;    // encoded form (JSON)
  std::string contentState;  // encoded form (JSON)
  bool ended = false;
  LiveActivityDismissal dismissal = LiveActivityDismissal::Default;
};
