// One row of a settings screen: a switch bound to a preference, or a value row that shows the
// current choice and opens a list or a sub-screen. The closures read the settings when the row is
// drawn and write them when the person acts, so a row never shows a stale value.
#pragma once
#include <functional>
#include <string>

struct SettingsRow {
  enum class Kind { Switch, Value };

  Kind kind = Kind::Value;
  // The title's localisation key; translated when the row is drawn.
  std::string title;

  // Switch rows.
  std::function<bool()> isOn;
  std::function<void(bool on)> switched;

  // Value rows: the detail text (already translated) and what a tap does.
  std::function<std::string()> detail;
  std::function<void()> selected;
  bool disclosure = true;
  // The title shrinks to fit instead of being cut.
  bool shrinkTitle = false;

  static SettingsRow switchRow(std::string title, std::function<bool()> isOn,
                               std::function<void(bool)> switched) {
    SettingsRow row;
    row.kind = Kind::Switch;
    row.title = std::move(title);
    row.isOn = std::move(isOn);
    row.switched = std::move(switched);
    return row;
  }
  static SettingsRow valueRow(std::string title, std::function<std::string()> detail,
                              std::function<void()> selected) {
    SettingsRow row;
    row.title = std::move(title);
    row.detail = std::move(detail);
    row.selected = std::move(selected);
    return row;
  }
};
