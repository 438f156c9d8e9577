// The JSON form of the four synchronised records on the sync server's API.
//
// Reading is tolerant: a missing or mistyped field gives the field's default (no GUID, 0, false,
// or the empty text where the format says so), never a failure. The exception is a number out
// of range: a "updateRevision" that is negative, not an integer or above 2^63-1, a time outside
// 1970 to 9999, a colour above 0xFFFFFF or a negative goal duration is not a value the protocol
// can go on with, so the readers report it through `badRevision` and the caller fails the
// synchronisation.
// Writing is exact: GUIDs lower-case (upper-case after reading), times as whole Unix seconds,
// revisions as the exact 64-bit number, zero "updatedOn" left out.
//
// Used by SyncChanges / SyncResult and the tests only; pure functions, any thread.
#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Ref.h"

class LogCategory;
class TimeLog;
class TimeInterval;
class Goal;

class SyncWire {
 public:
  static Ref<LogCategory> categoryFromJSON(const nlohmann::json& j, bool* badRevision = nullptr);
  static Ref<TimeLog> logFromJSON(const nlohmann::json& j, bool* badRevision = nullptr);
  static Ref<TimeInterval> intervalFromJSON(const nlohmann::json& j, bool* badRevision = nullptr);
  static Ref<Goal> goalFromJSON(const nlohmann::json& j, bool* badRevision = nullptr);

  static nlohmann::json toJSON(const LogCategory& c);
  static nlohmann::json toJSON(const TimeLog& l);
  static nlohmann::json toJSON(const TimeInterval& i);
  static nlohmann::json toJSON(const Goal& g);

  // "RUNNING" 1, "PAUSED" 2, anything else 0.
  static int32_t stateFromString(const std::string& s);

  // An icon name as the server may send it: "cat_<n>", a GUID with or without ".png", or a plain
  // pack file name. Anything else (a path, "..") is refused, so it can never reach a file path.
  static bool isAcceptableIconName(const std::string& name);
  // The alert sounds a goal may name; any other name is stored as "".
  static bool isKnownAlertSound(const std::string& name);

  static std::string upper(std::string s);
  static std::string lower(std::string s);
};
