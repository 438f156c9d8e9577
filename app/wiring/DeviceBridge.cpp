/*
 * Fills the hooks that the application delegate, the lock screen, the island, the social account
 * store and the watch manager offer, and adds three commands to the shell. The installed callbacks
 * fetch most of the services they need when they run, so they act on whatever instance is current
 * at that moment. Activity drawing starts from the stored content state: it is decoded, turned
 * into a view description by the widget, then into views or island presentations. Two things
 * outlive a call: the one watch counterpart, and the list of lock screen views, which a reset of
 * the shared instances empties.
 */
#include "app/wiring/DeviceBridge.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "app/lib/ZentrelAppDelegate.h"
#include "bridge/ActivityAttribute.h"
#include "bridge/LiveActivityManager.h"
#include "bridge/WatchManager.h"
#include "bridge/WidgetKitHelper.h"
#include "extensions/widget/lib/LiveActivityInIsland.h"
#include "extensions/widget/lib/LiveActivityOnLockScreen.h"
#include "extensions/widget/lib/LiveActivityWidget.h"
#include "platform/cloudkit/CloudDatabase.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/services/Bundle.h"
#include "platform/services/SocialAccountStore.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DynamicIsland.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/TickingImageView.h"
#include "platform/uikit/Window.h"
#include "platform/watch/PairedWatchApp.h"
#include "platform/watch/WatchSession.h"
#include "platform/widgets/LiveActivityCenter.h"

namespace {

// Looks for the id first, so calling this again with an id already stored saves nothing. A failed
// save is only logged; the caller gets no result to act on.
void saveSubscriptionIfMissing(const std::string& recordType, const std::string& id) {
  CloudDatabase& database = CloudDatabase::privateDatabase();
  if (database.hasSubscription(id)) return;
  Error error;
  if (!database.saveSubscription(CloudSubscription{id, recordType, true, true}, &error))
    ZLOG_WARN("Error while saving subscription: {}", error.description);
  else
    ZLOG_INFO("Saved subscription {} for {}", id, recordType);
}

constexpr const char* kWatchUsage =
    "[show] | start <type> | pause <type> | stop <type> | send [context] | repeat | "
    "images [<type>] | post | action [<name>]";

// The watch app, opened by the first "watch" command; the watch is reachable from then on.
PairedWatchApp* watchApp(std::string* why) {
  // Stays empty until a call finds a session. A call that fails leaves it empty, so the next
  // command looks for the watch again, while after a success the same object serves all later
  // commands and keeps its state between them.
  static std::unique_ptr<PairedWatchApp> app;
  if (app) return app.get();
  Ref<WatchSession> session = WatchManager::sharedInstance().session();
  // Callers get the reason through why, which is written only when null is returned.
  if (!session) {
    *why = "no watch is paired with this device";
    return nullptr;
  }
  session->isReachable = true;
  app = std::make_unique<PairedWatchApp>(session);
  return app.get();
}

// Splits at the first space only, so "start a b" gives the verb "start" and the rest "a b". Each
// branch either prints its own result or sets ok and why. The state from describe() is printed at
// the end even after a failed verb or a usage error, but not when there is no watch app to
// describe.
void watchCommand(const std::string& arg, std::ostream& out) {
  std::string verb = arg, rest;
  if (auto sp = arg.find(' '); sp != std::string::npos) {
    verb = arg.substr(0, sp);
    rest = arg.substr(sp + 1);
  }
  std::string why;
  PairedWatchApp* app = watchApp(&why);
  // A failed refresh ends the command for every verb except "send", which goes on with the state
  // the app has. The reason in why is then not printed, because ok stays true in that branch.
  if (app && !app->refresh(&why) && verb != "send") app = nullptr;
  if (!app) {
    out << "? " << why << "\n";
    return;
  }
  bool ok = true;
  // Empty on purpose: showing needs nothing beyond the describe() call that ends every command.
  // Without this branch a bare "watch" would fall through to the usage text.
  if (verb.empty() || verb == "show") {
  } else if (verb == "start" && !rest.empty()) {
    ok = app->start(rest, &why);
  } else if (verb == "pause" && !rest.empty()) {
    ok = app->pause(rest, &why);
    if (ok && !app->said().empty()) out << app->said() << "\n";
  } else if (verb == "stop" && !rest.empty()) {
    ok = app->stop(rest, &why);
    if (ok && !app->said().empty()) out << app->said() << "\n";
  } else if (verb == "send") {
    // Only the exact word "context" turns the argument false: "send" passes true, "send context"
    // passes false, and any other word counts as plain "send".
    out << app->send(rest != "context") << "\n";
    // Runs the application until idle before describe() below, so the state printed comes after
    // the work that the message set going there.
    ui::Application::sharedApplication().runUntilIdle();
  } else if (verb == "repeat" && rest.empty()) {
    // Extra words after "repeat" or "post" fail the condition and end in the usage branch, just as
    // "start", "pause" and "stop" do without a type.
    out << app->repeat() << "\n";
    ui::Application::sharedApplication().runUntilIdle();
  } else if (verb == "images") {
    out << app->images(rest) << "\n";
  } else if (verb == "post" && rest.empty()) {
    out << app->post() << "\n";
  } else if (verb == "action") {
    out << app->act(rest) << "\n";
  } else {
    why = std::string("usage: watch ") + kWatchUsage;
    ok = false;
  }
  if (!ok) out << "? " << why << "\n";
  out << app->describe();
}

// The application's Live Activities on the lock screen, drawn by the widget extension's views.
// Their buttons run the intent here, in the application; a link (before iOS 17) unlocks the
// device and opens the application with it. An activity keeps its view while it shows the same
// state and buttons at the same width (its timer draws itself each second), so a press on the
// lock screen stays with the view it found.
std::vector<Ref<ui::View>> liveActivitiesOnLockScreen(double width) {
  struct Made {
    std::string key;
    Ref<ui::View> view;
  };
  // The list is allocated once and never freed, so the pointer held by the reset callback stays
  // valid for the whole process. The callback empties the list instead of replacing it.
  static auto* made = [] {
    auto* list = new std::vector<Made>();
    SharedInstances::registerReset([list] { list->clear(); });
    return list;
  }();
  // Built afresh on each call and then stored over the old list. An activity that is no longer
  // shown is missing here, so its view is released from the list without a separate clean-up step.
  std::vector<Made> now;
  LiveActivityWidget widget;
  // Those running, then those ended with words for the person (not kept), until the unlock.
  LiveActivityCenter& center = LiveActivityCenter::shared();
  std::vector<LiveActivity> shown = center.activities(ActivityAttribute::kTypeName);
  for (const LiveActivity& ended : center.endedOnLockScreen(ActivityAttribute::kTypeName))
    shown.push_back(ended);
  for (const auto& live : shown) {
    auto state = ActivityAttribute::ContentState::decode(live.contentState);
    // An activity whose state cannot be decoded is left out; the others are still drawn.
    if (!state) continue;
    const LockScreenLiveActivityView view = widget.lockScreen(*state, ColorScheme::Light);
    // Whatever must force a new view has to be part of this key. Width 390 is written as
    // "390.000000", so an activity "A1" gets "A1", its state, "390.000000" and then one line for
    // each button's operation. If a button changes its operation, the key differs and the view is
    // made again.
    std::string key = live.id + "\n" + live.contentState + "\n" + std::to_string(width);
    for (const WidgetButton& b : view.buttons) key += "\n" + b.operation;
    auto same = std::find_if(made->begin(), made->end(), [&key](const Made& m) { return m.key == key; });
    if (same != made->end()) {
      // Its timer as of now, for a reader of the screen as well as for the picture.
      if (auto* ticking = dynamic_cast<ui::TickingImageView*>(same->view.get()))
        ticking->refresh(Clock::now());
      // Stores the same view object again, not a copy of it, which is what lets a press already
      // under way finish on the view where it began.
      now.push_back(*same);
      continue;
    }
    now.push_back({key, liveActivityOnLockScreen(view, width, Clock::now(),
                                                 [](const std::string& link) {
                                                   ui::LockScreen::unlock();
                                                   ui::Application::sharedApplication().receiveURL(
                                                       link);
                                                 })});
  }
  *made = now;
  std::vector<Ref<ui::View>> out;
  for (const Made& m : now) out.push_back(m.view);
  return out;
}

// The same activities in the island of a phone that has one, while the application is away.
// A link (before iOS 17) opens the application with it.
std::vector<ui::DynamicIsland::Presentation> liveActivitiesInIsland(
    const ui::DynamicIsland::Room& room) {
  // Unlike the lock screen, nothing is kept between calls: every presentation is built anew for
  // the given room. Activities that have ended are not added here either.
  std::vector<ui::DynamicIsland::Presentation> out;
  LiveActivityWidget widget;
  for (const auto& live : LiveActivityCenter::shared().activities(ActivityAttribute::kTypeName)) {
    auto state = ActivityAttribute::ContentState::decode(live.contentState);
    if (!state) continue;
    out.push_back(liveActivityInIsland(widget.dynamicIsland(*state), room, Clock::now(),
                                       [](const std::string& link) {
                                         ui::Application& app = ui::Application::sharedApplication();
                                         // The application is brought to the foreground before it
                                         // receives the link, so the link is handled by an
                                         // application that is no longer away.
                                         app.enterForeground();
                                         app.receiveURL(link);
                                       }));
  }
  return out;
}

// The system's question before the application first reads the device's social accounts, over
// whatever is on screen; its words are the system's, not the application's.
bool askForSocialAccounts(std::function<void(bool allowed)> answer) {
  ui::Window* window = ui::Application::sharedApplication().keyWindow();
  ui::ViewController* top = window && window->isVisible() ? window->topViewController() : nullptr;
  // Nothing can be shown without a visible key window that has a top controller. False tells the
  // caller that the question was not asked, and answer is then never called.
  if (!top) return false;
  auto alert = ui::AlertController::alertControllerWithTitle(
      "\u201C" + Bundle::displayName() + "\u201D Would Like to Access Your Twitter Accounts",
      std::nullopt, ui::AlertControllerStyle::Alert);
  // Both buttons hold their own copy of answer, as this function has returned long before one of
  // them is pressed.
  alert->addAction(ui::AlertAction::actionWithTitle("Don\u2019t Allow",
                                                    ui::AlertActionStyle::Cancel,
                                                    [answer](ui::AlertAction&) { answer(false); }));
  alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default,
                                                    [answer](ui::AlertAction&) { answer(true); }));
  top->presentViewController(alert, true);
  // True means only that the question is on screen. The choice itself arrives later through
  // answer.
  return true;
}

constexpr const char* kAccountsUsage = "[add <user name> | remove <user name>]";

// The device's social accounts, as a person keeps them in the device's settings.
void accountsCommand(const ui::Shell::Context& c) {
  // With no argument it lists the accounts; otherwise the first space parts the verb from the
  // name. Failures go through c.fail and successes through c.out.
  SocialAccountStore& store = SocialAccountStore::sharedInstance();
  const std::string& arg = c.arg;
  if (arg.empty()) {
    const std::vector<SocialAccount> accounts = store.accounts();
    if (accounts.empty()) c.out << "(no Twitter accounts on the device)\n";
    for (const SocialAccount& account : accounts) c.out << "  @" << account.username << "\n";
    return;
  }
  const size_t space = arg.find(' ');
  // Without a space, substr takes the whole argument: "add" gives the verb "add" and an empty
  // name, which both branches below refuse, so the usage text is reported.
  const std::string verb = arg.substr(0, space);
  const std::string name = space == std::string::npos ? "" : arg.substr(space + 1);
  if (verb == "add" && !name.empty()) {
    if (!store.addAccount(name))
      return c.fail("not added: " + name + " (an empty name, a blank in it, or there already)");
    // Shows the name in the form socialUserName returns, or as typed when it returns none.
    c.out << "(added @" << socialUserName(name).value_or(name) << ")\n";
    return;
  }
  if (verb == "remove" && !name.empty()) {
    if (!store.removeAccount(name)) return c.fail("no such account: " + name);
    c.out << "(removed)\n";
    return;
  }
  c.fail(std::string("accounts ") + kAccountsUsage);
}

}  // namespace

// Must run before anything calls these hooks. The delegate's own hooks are set on the object
// passed in, while the rest are set on shared services.
void DeviceBridge::install(ZentrelAppDelegate& delegate) {
  delegate.bridge.reloadAllWidgets = [] { WidgetKitHelper::shared().reloadAllWidgets(); };
  delegate.bridge.processClickWithAction = [](const std::string& action,
                                              const std::string& activityId) {
    WidgetKitHelper::shared().processClickWithAction(action, activityId);
  };
  // Asking for the shared instance is the whole task here and in the watch hook below; the
  // returned reference is dropped.
  delegate.bridge.startLiveActivityManager = [] { LiveActivityManager::shared(); };
  delegate.bridge.startWatchSession = [] { WatchManager::sharedInstance(); };
  delegate.bridge.sendUpdateMessageToWatch = [] {
    WatchManager::sharedInstance().sendUpdateMessageToWatch(Value());
  };
  delegate.bridge.saveCloudSubscription = saveSubscriptionIfMissing;
  ui::LockScreen::setLiveActivities(liveActivitiesOnLockScreen);
  ui::DynamicIsland::setPresentations(liveActivitiesInIsland);
  SocialAccountStore::sharedInstance().askPerson = askForSocialAccounts;
  WatchManager::setRemindMeScheduler([] {
    // The delegate is looked up at call time instead of being captured, so a reminder update that
    // comes when there is none does nothing and cannot touch a destroyed object.
    if (ZentrelAppDelegate* d = ZentrelAppDelegate::shared()) d->scheduleRemindMeNotifications();
  });
}

void DeviceBridge::settle() { WatchManager::sharedInstance(); }

void DeviceBridge::addShellCommands(ui::Shell& shell) {
  // Unlike "wait", which moves the clock on at once, real time passes: answers from the network
  // and other background work arrive meanwhile.
  shell.addCommand({"sleep", "<seconds>",
                    "let real time pass (for network answers), then show the screen",
                    [](const ui::Shell::Context& c) {
                      char* end = nullptr;
                      const double seconds = std::strtod(c.arg.c_str(), &end);
                      // When no number can be read, strtod leaves end at the start of the text.
                      // Both limits are allowed: 0 and 600 pass, 601 and -1 are refused. Text
                      // after the number is ignored, so "2s" waits two seconds.
                      if (c.arg.empty() || end == c.arg.c_str() || seconds < 0 || seconds > 600) {
                        c.fail("sleep <seconds>");
                        return;
                      }
                      // The main loop keeps running during the wait, so work posted to it is
                      // handled then; a plain thread sleep would hold that work back until
                      // afterwards.
                      RunLoop::main().runFor(seconds);
                      c.settle();
                    }});
  shell.addCommand({"watch", kWatchUsage,
                    "act as the paired watch app: change activities, send them, repeat the last "
                    "batch, ask for icons, post data or send any action",
                    [](const ui::Shell::Context& c) { watchCommand(c.arg, c.out); }});
  shell.addCommand({"accounts", kAccountsUsage,
                    "the device's Twitter accounts: list them, add or remove one by user name",
                    accountsCommand});
}
