// An activity type (a row of "categories"). Groups of types are CategoryGroup objects; the sync
// readers and the wire carry the group flag in `is_group` instead.
//
// Two pseudo types exist only in memory and are never stored: "unlogged" (time that no interval
// covers) and "other" (the rest in reports). Each call makes a new object.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Classes/Model/SyncObject.h"

class LogCategory : public SyncObject {
 public:
  static constexpr const char* kUnloggedGuid = "unlogged";
  static constexpr const char* kOtherGuid = "other";
  static constexpr uint64_t kUnloggedDarkColor = 0x666666;  // under the "black" theme
  // The platform's 50 % grey as a drawn pixel holds it (127.5 rounds up).
  static constexpr uint64_t kUnloggedLightColor = 0x808080;

  ModelKind kind() const override { return ModelKind::LogCategory; }

  // YES when the SyncObject rule agrees, the names are equal (an absent name never equals), the
  // colours are equal and the image GUIDs are equal or both absent.
  bool merge(const SyncObject& other) const override;

  // Copies guid, name, color, imageGuid, order, parentGuid and archived; the group flag, the
  // nesting level, the scratch duration and the other sync fields start afresh.
  virtual Ref<LogCategory> clone() const;

  // guid "unlogged", the localised "Untracked time", grey (darker under the black theme).
  static Ref<LogCategory> unloggedCategory();
  // guid "other", the localised "Other", colour 0.
  static Ref<LogCategory> otherCategory();

  std::optional<std::string> name;
  std::optional<std::string> imageGuid;   // "cat_<n>" resource icon or a custom image's GUID
  uint64_t color = 0;                     // 0xRRGGBB
  uint64_t order = 0;                     // manual sort position
  std::optional<std::string> parentGuid;  // enclosing group; absent at the top level
  uint64_t nestingLevel = 0;              // not stored: depth filled when the tree is flattened
  bool archived = false;
  bool is_group = false;  // not stored here: the group flag as sync readers and the wire carry it
  int64_t duration = 0;   // not stored: tracked seconds filled for sorting by tracked time

 protected:
  void copyInto(LogCategory& to) const;
};
