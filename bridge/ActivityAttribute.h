// The Live Activity's attributes type (it has no fields) and the content state it shows. The
// widget extension declares the very same type to render it, so the field names and the encoded
// keys ("guid", "typeName", "icon", "color", "start", "message", in that order) must not change.
// Plain values; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

struct ActivityAttribute {
  static constexpr const char* kTypeName = "ActivityAttribute";

  struct ContentState {
    std::string guid;      // the running time log
    std::string typeName;  // its activity type's name
    std::string icon;      // the type's icon reference
    uint64_t color = 0;    // 0xRRGGBB
    Date start;            // start of the running stretch
    // "" from the manager; "stop" or "pause" when a button ends it; the words the extensions
    // answer when the button removed the activity instead (it had not started yet, or ran for
    // less than the minimum), as the last content it shows.
    std::string message;

    bool operator==(const ContentState&) const = default;
    // Whether the message is words for the person, shown in place of the timer and buttons.
    bool saysNotKept() const { return !message.empty() && message != "stop" && message != "pause"; }

    // JSON object with the six keys in order; the date as Unix seconds.
    std::string encode() const;
    // Absent unless every one of the six keys is present with a fitting type.
    static std::optional<ContentState> decode(const std::string& json);
  };

  // The encoded (empty) attributes.
  static std::string encode() { return "{}"; }
};
