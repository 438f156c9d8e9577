// A screen: it owns a view made on first use (loadView, then viewDidLoad), its navigation and
// tab bar items, and may present another screen modally. Appearance calls come in the platform's
// order (viewWillAppear, viewDidAppear, viewWillDisappear, viewDidDisappear), driven by the
// window and the containers; a screen that is not in a visible window hears none.
// Children and presented screens are owned (Ref); parents and presenters are back pointers.
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/uikit/NavigationItem.h"
#include "platform/uikit/TabBarItem.h"
#include "platform/uikit/View.h"

namespace ui {

class NavigationController;
class TabBarController;

enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, OverCurrentContext, Popover };
enum InterfaceOrientationMask : unsigned {
  kOrientationPortrait = 1u << 1,
  kOrientationLandscapeLeft = 1u << 4,
  kOrientationLandscapeRight = 1u << 3,
  kOrientationPortraitUpsideDown = 1u << 2,
  kOrientationAll = 30,
  kOrientationAllButUpsideDown = 26,
};

class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  ViewController() = default;
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  virtual std::string kind() const { return "ViewController"; }

  // The view, loaded on first use.
  const Ref<View>& view();
  bool isViewLoaded() const { return bool(view_); }
  void setView(const Ref<View>& v) { view_ = v; }

  const std::string& title() const { return title_; }
  virtual void setTitle(const std::string& title);
  NavigationItem& navigationItem() { return navigationItem_; }
  TabBarItem& tabBarItem() { return tabBarItem_; }

  ViewController* parentViewController() const { return parent_; }
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;
  const std::vector<Ref<ViewController>>& childViewControllers() const { return children_; }

  ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
  // A Popover-style presentation on a tablet: its content size and the rectangle it points at
  // (in sourceView's coordinates). It opens below that rectangle with its arrow up, the
  // presenter in view around it; on a phone it covers the screen like any other.
  struct PopoverPresentation {
    std::weak_ptr<View> sourceView;
    Rect sourceRect;
    Size contentSize;
  };
  PopoverPresentation popoverPresentation;
  bool hidesBottomBarWhenPushed = false;
  // A presented screen the person cannot dismiss by going back (a lock screen); it leaves only
  // when its own code dismisses it.
  bool modalInPresentation = false;
  bool definesPresentationContext = false;

  // Presents modally from the top of this screen's presentation chain; the completion runs once
  // the screen has appeared.
  void presentViewController(const Ref<ViewController>& vc, bool animated,
                             std::function<void()> completion = nullptr);
  // Dismisses what this screen presented (or, when it presents nothing, this screen itself).
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
  // The person pulled this sheet down to close it: it is dismissed; a screen whose presenter
  // must hear of it (a picker's cancel) says so its own way.
  virtual void dismissByDrag() { dismissViewControllerAnimated(true); }
  const Ref<ViewController>& presentedViewController() const { return presented_; }
  ViewController* presentingViewController() const { return presenting_; }

  // Whether the screen has appeared and not yet disappeared.
  bool isVisible() const { return appearance_ == Appearance::Appeared; }
  bool isAppearing() const {
    return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
  }

  virtual bool shouldAutorotate() { return true; }
  virtual unsigned supportedInterfaceOrientations() { return kOrientationAllButUpsideDown; }

  // Lifecycle, overridden by screens.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { (void)animated; }
  virtual void viewDidAppear(bool animated) { (void)animated; }
  virtual void viewWillDisappear(bool animated) { (void)animated; }
  virtual void viewDidDisappear(bool animated) { (void)animated; }
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}
  virtual void viewWillTransitionToSize(Size size) { (void)size; }
  virtual void setEditing(bool editing, bool animated);
  bool isEditing() const { return editing_; }

  // Appearance transitions (containers and the window drive them). begin/end pairs: will then did.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  // The children that appear and disappear with this screen (containers: the visible one).
  virtual std::vector<ViewController*> appearanceChildren() const { return {}; }

  // Lays out the screen's view (viewWillLayoutSubviews, the views, viewDidLayoutSubviews).
  void layoutIfNeeded();

  // The screen that is on show for this one: itself, or its visible child, following containers
  // and what it presents.
  virtual ViewController* visibleViewController();

 protected:
  void addChildViewController(const Ref<ViewController>& child);
  void removeChildViewController(ViewController* child);
  // Gives a child to this screen as its parent without keeping it in childViewControllers (the
  // containers keep their own lists).
  static void setParent(ViewController& child, ViewController* parent) { child.parent_ = parent; }
  Ref<ViewController> self() { return shared_from_this(); }

 private:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  ViewController* presentationRoot();

  Ref<View> view_;
  std::string title_;
  NavigationItem navigationItem_;
  TabBarItem tabBarItem_;
  ViewController* parent_ = nullptr;
  std::vector<Ref<ViewController>> children_;
  Ref<ViewController> presented_;
  ViewController* presenting_ = nullptr;
  Appearance appearance_ = Appearance::Disappeared;
  bool animatedTransition_ = false;
  bool editing_ = false;
  bool loading_ = false;
};

}  // namespace ui
