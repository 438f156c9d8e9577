#include "platform/uikit/ViewController.h"

#include <algorithm>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TabBarController.h"

namespace ui {

ViewController::~ViewController() {
  for (auto& c : children_) c->parent_ = nullptr;
  if (presented_) presented_->presenting_ = nullptr;
}

const Ref<View>& ViewController::view() {
  if (!view_ && !loading_) {
    loading_ = true;
    loadView();
    if (!view_) view_ = std::make_shared<View>(Screen::mainScreen().bounds());
    loading_ = false;
    viewDidLoad();
  }
  return view_;
}

void ViewController::loadView() {
  view_ = std::make_shared<View>(Screen::mainScreen().bounds());
  view_->backgroundColor = Color::whiteColor();
  // A screen's own view follows its container's size, as on the platform.
  view_->autoresizingMask = kAutoresizingFlexibleSize;
}

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  navigationItem_.title = title;
  if (tabBarItem_.title.empty()) tabBarItem_.title = title;
}

NavigationController* ViewController::navigationController() const {
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
  }
  // A screen presented inside no navigation controller has none; one presented by a screen of a
  // navigation controller does not inherit it either.
  return nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
  }
  return nullptr;
}

void ViewController::addChildViewController(const Ref<ViewController>& child) {
  if (!child || child->parent_ == this) return;
  children_.push_back(child);
  child->parent_ = this;
}

void ViewController::removeChildViewController(ViewController* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const Ref<ViewController>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  AutoreleasePool::autorelease(*it);
  children_.erase(it);
}

void ViewController::setEditing(bool editing, bool) { editing_ = editing; }

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  animatedTransition_ = animated;
  if (appearing) {
    if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
    view();
    appearance_ = Appearance::Appearing;
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
    appearance_ = Appearance::Disappearing;
    viewWillDisappear(animated);
  }
  for (ViewController* c : appearanceChildren()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  if (appearance_ == Appearance::Appearing) {
    layoutIfNeeded();
    appearance_ = Appearance::Appeared;
    viewDidAppear(animatedTransition_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(animatedTransition_);
  } else {
    return;
  }
  for (ViewController* c : appearanceChildren()) c->endAppearanceTransition();
}

void ViewController::layoutIfNeeded() {
  if (!view_) return;
  viewWillLayoutSubviews();
  view_->layoutIfNeeded();
  viewDidLayoutSubviews();
}

ViewController* ViewController::presentationRoot() {
  ViewController* root = this;
  while (root->parent_) root = root->parent_;
  while (root->presented_) root = root->presented_.get();
  return root;
}

void ViewController::presentViewController(const Ref<ViewController>& vc, bool animated,
                                           std::function<void()> completion) {
  if (!vc || vc->presenting_) return;
  ViewController* from = presentationRoot();
  // A presenter behind a full-screen presentation leaves the screen; behind sheets and alerts it
  // stays.
  bool covers = vc->modalPresentationStyle == ModalPresentationStyle::FullScreen;
  bool onScreen = from->isAppearing();
  from->presented_ = vc;
  vc->presenting_ = from;
  if (onScreen) {
    vc->view();
    if (covers) from->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    if (covers) from->endAppearanceTransition();
    vc->endAppearanceTransition();
  }
  if (completion) completion();
}

namespace {

// Ends the editing of a field inside `vc`'s views or those of the screens it contains.
void resignEditingWithin(ViewController& vc) {
  if (vc.isViewLoaded()) FirstResponder::resignWithin(*vc.view());
  for (const auto& child : vc.childViewControllers()) resignEditingWithin(*child);
  if (auto* nav = dynamic_cast<NavigationController*>(&vc))
    for (const auto& shown : nav->viewControllers()) resignEditingWithin(*shown);
  if (auto* tabs = dynamic_cast<TabBarController*>(&vc))
    for (const auto& tab : tabs->viewControllers()) resignEditingWithin(*tab);
}

}  // namespace

void ViewController::dismissViewControllerAnimated(bool animated,
                                                   std::function<void()> completion) {
  ViewController* from = presented_ ? this : presenting_;
  if (!from || !from->presented_) {
    if (completion) completion();
    return;
  }
  Ref<ViewController> leaving = from->presented_;
  // Whatever the leaving screen presented goes with it.
  std::vector<Ref<ViewController>> chain;
  for (Ref<ViewController> v = leaving; v; v = v->presented_) chain.push_back(v);
  bool covers = leaving->modalPresentationStyle == ModalPresentationStyle::FullScreen;
  bool onScreen = leaving->isAppearing();
  for (auto& v : chain) v->beginAppearanceTransition(false, animated);
  if (onScreen && covers) from->beginAppearanceTransition(true, animated);
  for (auto& v : chain) v->endAppearanceTransition();
  if (onScreen && covers) from->endAppearanceTransition();
  // A field of a leaving screen gives up the keyboard: it is off the screen from now on.
  for (auto& v : chain) resignEditingWithin(*v);
  // The presenter lets go now; the screens themselves go at the end of the event, which may be
  // one of their own buttons' actions.
  for (auto& v : chain) {
    if (v->presenting_) v->presenting_->presented_.reset();
    v->presenting_ = nullptr;
    AutoreleasePool::autorelease(v);
  }
  if (completion) completion();
}

ViewController* ViewController::visibleViewController() {
  if (presented_) return presented_->visibleViewController();
  return this;
}

}  // namespace ui
