/*
 * Builds bar items in four forms and answers what an item reads as and what a tap on it does. Each
 * factory fills only the fields of its form and leaves the rest at their defaults, so displayTitle
 * and tap find out the form by testing which fields are set. Both look into a custom view only
 * when it is a Button.
 */
#include "platform/uikit/BarButtonItem.h"

#include "platform/foundation/AutoreleasePool.h"
#include "platform/uikit/Button.h"

namespace ui {

namespace {
// A few words differ from the enumerator: Add reads "+", Action reads "Share", and the two spaces
// read as nothing.
const char* systemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::Done:
      return "Done";
    case BarButtonSystemItem::Cancel:
      return "Cancel";
    case BarButtonSystemItem::Edit:
      return "Edit";
    case BarButtonSystemItem::Save:
      return "Save";
    case BarButtonSystemItem::Add:
      return "+";
    case BarButtonSystemItem::FlexibleSpace:
    case BarButtonSystemItem::FixedSpace:
      return "";
    case BarButtonSystemItem::Compose:
      return "Compose";
    case BarButtonSystemItem::Reply:
      return "Reply";
    case BarButtonSystemItem::Action:
      return "Share";
    case BarButtonSystemItem::Organize:
      return "Organize";
    case BarButtonSystemItem::Bookmarks:
      return "Bookmarks";
    case BarButtonSystemItem::Search:
      return "Search";
    case BarButtonSystemItem::Refresh:
      return "Refresh";
    case BarButtonSystemItem::Stop:
      return "Stop";
    case BarButtonSystemItem::Camera:
      return "Camera";
    case BarButtonSystemItem::Trash:
      return "Trash";
    case BarButtonSystemItem::Play:
      return "Play";
    case BarButtonSystemItem::Pause:
      return "Pause";
    case BarButtonSystemItem::Rewind:
      return "Rewind";
    case BarButtonSystemItem::FastForward:
      return "FastForward";
    case BarButtonSystemItem::Undo:
      return "Undo";
    case BarButtonSystemItem::Redo:
      return "Redo";
  }
  return "";
}
}  // namespace

Ref<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style,
                                            Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->title = title;
  item->style = style;
  item->action = std::move(action);
  return item;
}

Ref<BarButtonItem> BarButtonItem::withImage(const Ref<Image>& image, BarButtonItemStyle style,
                                            Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->image = image;
  item->style = style;
  item->action = std::move(action);
  return item;
}

// The title stays empty, so displayTitle falls through to the system word; a title set later takes
// its place.
Ref<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->systemItem = system;
  item->action = std::move(action);
  return item;
}

Ref<BarButtonItem> BarButtonItem::withCustomView(const Ref<View>& view) {
  auto item = std::make_shared<BarButtonItem>();
  item->customView = view;
  return item;
}

// The first source with text wins. A custom button without a title but with the accessibility
// label "Back" reads "Back", before the item's own label is looked at.
std::string BarButtonItem::displayTitle() const {
  if (!title.empty()) return title;
  // A system item ends the search even when its word is empty, so a space reads "" whatever its
  // accessibility label says.
  if (systemItem) return systemTitle(*systemItem);
  if (auto b = std::dynamic_pointer_cast<Button>(customView)) {
    std::string t = b->currentTitle();
    if (!t.empty()) return t;
    if (!b->accessibilityLabel.empty()) return b->accessibilityLabel;
    if (auto img = b->currentImage(); img && !img->nameX().empty()) return img->nameX();
  }
  if (!accessibilityLabel.empty()) return accessibilityLabel;
  if (image && !image->nameX().empty()) return image->nameX();
  // "(icon)" stands for an item that has a picture or view but no words; an item with neither
  // gives an empty string.
  return image || customView ? "(icon)" : "";
}

bool BarButtonItem::tap() {
  if (!enabled || isSpace()) return false;
  // The item belongs to its screen's bar; the action may pop that screen.
  AutoreleasePool::Scope event;
  // The item's own action comes first: when it is set, a custom button's targets are not run.
  if (action) {
    Action a = action;  // the action may replace the item's action
    a(*this);
    return true;
  }
  // The button applies its own checks here, so a disabled or hidden one makes this tap return
  // false.
  if (auto b = std::dynamic_pointer_cast<Button>(customView)) return b->tap();
  return false;
}

}  // namespace ui
