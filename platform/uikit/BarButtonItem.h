// A button of a navigation bar or toolbar: a title, an image, a system item or a custom view, and
// the action run by tap(). Shared as Ref; main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/uikit/View.h"

namespace ui {

enum class BarButtonSystemItem {
  Done,
  Cancel,
  Edit,
  Save,
  Add,
  FlexibleSpace,
  FixedSpace,
  Compose,
  Reply,
  Action,
  Organize,
  Bookmarks,
  Search,
  Refresh,
  Stop,
  Camera,
  Trash,
  Play,
  Pause,
  Rewind,
  FastForward,
  Undo,
  Redo,
};
enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem {
 public:
  using Action = std::function<void(BarButtonItem&)>;

  BarButtonItem() = default;
  static Ref<BarButtonItem> withTitle(const std::string& title, BarButtonItemStyle style,
                                      Action action);
  static Ref<BarButtonItem> withImage(const Ref<Image>& image, BarButtonItemStyle style,
                                      Action action);
  static Ref<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action);
  static Ref<BarButtonItem> withCustomView(const Ref<View>& view);

  std::string title;
  Ref<Image> image;
  std::optional<BarButtonSystemItem> systemItem;
  BarButtonItemStyle style = BarButtonItemStyle::Plain;
  Ref<View> customView;
  Action action;
  bool enabled = true;
  int tag = 0;
  double width = 0;
  std::optional<Color> tintColor;
  std::string accessibilityLabel;

  bool isSpace() const {
    return systemItem == BarButtonSystemItem::FlexibleSpace ||
           systemItem == BarButtonSystemItem::FixedSpace;
  }
  // The text a person would read on it: the title, the system item's word, a custom button's
  // title, the accessibility label, or the image's asset name.
  std::string displayTitle() const;
  // The person taps it: runs the action, or taps a custom view that is a button.
  bool tap();
};

}  // namespace ui
