/*
 * Plays the system's side of an application: its life cycle, links, local notifications,
 * background tasks and alternate icon. State changes go through resignActive(), becomeActive(),
 * enterBackground() and willEnterForeground(), which tell the delegate first and then post the
 * matching notification. Local notifications move from scheduled_ to delivered_ once due, and also
 * into centre_ when the application is not active, where openNotification() picks them up. Time
 * passes only as runUntilIdle() and advanceTime() are called, and these deliver what has fallen
 * due.
 */
#include "platform/uikit/Application.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/services/MailComposer.h"
#include "platform/uikit/WebPage.h"

namespace ui {

namespace {

// One file in the device home holding the alternate icon's name (absent for the primary icon).
std::filesystem::path alternateIconFile() {
  return std::filesystem::path(Home::library()) / "AlternateIconName";
}

}  // namespace

std::optional<std::string> Application::alternateIconName() const {
  std::ifstream in(alternateIconFile());
  std::string name;
  // A missing file, an unreadable one and an empty first line all count as the primary icon.
  if (!in || !std::getline(in, name) || name.empty()) return std::nullopt;
  return name;
}

bool Application::setAlternateIconName(const std::optional<std::string>& name) {
  std::error_code ec;
  if (!name) {
    // Removing a file that is not there sets no error, so going back to the primary icon twice
    // succeeds both times.
    std::filesystem::remove(alternateIconFile(), ec);
    return !ec;
  }
  std::filesystem::create_directories(alternateIconFile().parent_path(), ec);
  std::ofstream out(alternateIconFile(), std::ios::trunc);
  out << *name << '\n';
  // The flush pushes the buffered text out before the result is read; a failed open or write also
  // shows here as false.
  return bool(out.flush());
}

namespace {
constexpr const char* kWillResignActive = "UIApplicationWillResignActiveNotification";
constexpr const char* kDidEnterBackground = kApplicationDidEnterBackgroundNotification;
constexpr const char* kWillEnterForeground = "UIApplicationWillEnterForegroundNotification";
constexpr const char* kWillTerminate = kApplicationWillTerminateNotification;
constexpr const char* kMemoryWarning = "UIApplicationDidReceiveMemoryWarningNotification";

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return "";
  std::string s = url.substr(0, colon);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A part of a link as written, made plain; kept as written when it is not valid percent-encoding.
std::string decoded(const std::string& part) {
  std::string out;
  return removePercentEncoding(part, &out) ? out : part;
}

// Comma-separated addresses, each made plain and trimmed; empty ones left out.
void addAddresses(const std::string& list, std::vector<std::string>& to) {
  size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma find() gives npos, and min() turns that into the end of the list.
    // For "a,,b" the pieces are "a", "" and "b"; start then becomes 5, past the size of 4, and the
    // loop ends.
    size_t comma = std::min(list.find(',', start), list.size());
    // Decoding comes after the split, so an encoded comma (%2C) stays inside its address instead
    // of dividing it.
    std::string address = decoded(list.substr(start, comma - start));
    const size_t first = address.find_first_not_of(' ');
    const size_t last = address.find_last_not_of(' ');
    if (first != std::string::npos) to.push_back(address.substr(first, last - first + 1));
    start = comma + 1;
  }
}

// The message a "mailto:" link writes: its addresses, and the subject, body and further
// recipients its query names (other fields are left to the person).
MailMessage messageOfMailLink(const std::string& url) {
  MailMessage m;
  std::string rest = url.substr(url.find(':') + 1);
  // The fragment is cut off first, so it cannot end up in the last field's value.
  if (const size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
  const size_t question = std::min(rest.find('?'), rest.size());
  addAddresses(rest.substr(0, question), m.toRecipients);
  // Without a "?" question equals the size, so start lies one past it and the loop does not run.
  size_t start = question + 1;
  while (start <= rest.size()) {
    const size_t amp = std::min(rest.find('&', start), rest.size());
    const std::string field = rest.substr(start, amp - start);
    // Moved on before the field is examined, so the continue below cannot loop on the same field.
    start = amp + 1;
    const size_t eq = field.find('=');
    if (eq == std::string::npos) continue;
    std::string name = field.substr(0, eq);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::string value = field.substr(eq + 1);
    // A repeated subject or body replaces the earlier one, while each "to" field adds to the
    // addresses already read from the path.
    if (name == "subject") m.subject = decoded(value);
    else if (name == "body") m.body = decoded(value);
    else if (name == "to") addAddresses(value, m.toRecipients);
  }
  return m;
}
}  // namespace

Application& Application::sharedApplication() {
  static Application* app = [] {
    auto* a = new Application();
    SharedInstances::registerReset([a] {
      // The delegate is kept alive until the application has been replaced by a fresh one, so its
      // destructor does not run in the middle of the assignment.
      Ref<ApplicationDelegate> old = std::move(a->delegate);
      *a = Application();
    });
    return a;
  }();
  return *app;
}

void Application::post(const char* name) { NotificationCenter::defaultCenter().post(name); }

bool Application::canOpenURL(const std::string& url) const {
  std::string s = schemeOf(url);
  if (s.empty()) return false;
  // The store's links open in the browser stand-in like any outside page.
  static const std::set<std::string> builtIn = {"http", "https", "mailto",
                                                "tel",  "sms",   "itms-apps"};
  // The scheme was lower-cased above, so an entry in installedSchemes_ matches only if it is
  // lower-case as well.
  return builtIn.count(s) > 0 || installedSchemes_.count(s) > 0;
}

// The completion runs before this returns, also for a refused link, which is neither recorded in
// opened_ nor shown.
bool Application::openURL(const std::string& url, std::function<void(bool)> completion) {
  bool ok = canOpenURL(url);
  if (ok) {
    opened_.push_back(url);
    // A mail link opens the mail sheet, written as the link says; everything else a browser.
    if (schemeOf(url) == "mailto") MailComposer::present(messageOfMailLink(url), nullptr);
    else WebPage::show(url);
  }
  if (completion) completion(ok);
  return ok;
}

void Application::scheduleLocalNotification(const LocalNotification& n) { scheduled_.push_back(n); }

void Application::presentLocalNotificationNow(const LocalNotification& n) {
  // Shown now, the notification must not come again from the notification center, so a pending
  // request with the same identifier is withdrawn first.
  if (!n.requestIdentifier.empty())
    UserNotificationCenter::currentNotificationCenter()
        .removePendingNotificationRequestsWithIdentifiers({n.requestIdentifier});
  delivered_.push_back(n);
  // An active application gets the notification straight through its delegate; otherwise it waits
  // in centre_ until openNotification() opens it.
  if (state_ != ApplicationState::Active) {
    centre_.push_back(n);
    return;
  }
  if (delegate) delegate->didReceiveLocalNotification(*this, n);
}

bool Application::openNotification(size_t index) {
  if (index >= centre_.size()) return false;
  // Copied and erased before any callback runs, since a callback may change centre_ and make the
  // index point elsewhere.
  LocalNotification n = centre_[index];
  centre_.erase(centre_.begin() + std::ptrdiff_t(index));
  if (state_ == ApplicationState::Background) {
    if (delegate) delegate->applicationWillEnterForeground(*this);
    post(kWillEnterForeground);
    state_ = ApplicationState::Inactive;
  }
  // Pulled over the application, the notification centre leaves it inactive.
  resignActive();
  if (delegate) delegate->didReceiveLocalNotification(*this, n);
  becomeActive();
  return true;
}

void Application::cancelLocalNotification(const LocalNotification& n) {
  // Removes one entry at most: of two equal scheduled notifications, the second stays.
  auto it = std::find(scheduled_.begin(), scheduled_.end(), n);
  if (it != scheduled_.end()) scheduled_.erase(it);
}

long Application::beginBackgroundTask(std::function<void()> expiration) {
  long id = nextTask_++;
  tasks_.emplace_back(id, std::move(expiration));
  return id;
}

// An identifier that is unknown or already ended matches nothing and changes nothing. The stored
// expiration block is dropped, not called.
void Application::endBackgroundTask(long identifier) {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [identifier](const auto& t) { return t.first == identifier; }),
               tasks_.end());
}

bool Application::launch(const Value& options) {
  state_ = ApplicationState::Inactive;
  bool ok = delegate ? delegate->didFinishLaunchingWithOptions(*this, options) : true;
  // Needs the Inactive state set above, since becomeActive() returns early when already active. It
  // runs even when the delegate returned false; that answer only reaches the caller.
  becomeActive();
  return ok;
}

void Application::resignActive() {
  if (state_ != ApplicationState::Active) return;
  if (delegate) delegate->applicationWillResignActive(*this);
  post(kWillResignActive);
  // Set last, so the delegate and the observers still see the application as active during the
  // callbacks; becomeActive() does the reverse and sets its state first.
  state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
  if (state_ == ApplicationState::Active) return;
  state_ = ApplicationState::Active;
  if (delegate) delegate->applicationDidBecomeActive(*this);
  post(kApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
  if (state_ == ApplicationState::Background) return;
  // An active application is first announced as resigning, so observers see resign and then
  // background, in that order.
  resignActive();
  state_ = ApplicationState::Background;
  if (delegate) delegate->applicationDidEnterBackground(*this);
  post(kDidEnterBackground);
}

// Does not check the state itself: enterForeground() and receiveURLFromOtherApplication() make
// sure the application is in the background first. It ends Inactive, and becomeActive() has to
// follow.
void Application::willEnterForeground() {
  if (delegate) delegate->applicationWillEnterForeground(*this);
  post(kWillEnterForeground);
  state_ = ApplicationState::Inactive;
}

void Application::enterForeground() {
  if (state_ != ApplicationState::Background) return;
  willEnterForeground();
  becomeActive();
}

void Application::terminate() {
  if (delegate) delegate->applicationWillTerminate(*this);
  post(kWillTerminate);
}

void Application::receiveMemoryWarning() {
  if (delegate) delegate->applicationDidReceiveMemoryWarning(*this);
  post(kMemoryWarning);
}

bool Application::receiveURL(const std::string& url, const Value& options) {
  return delegate ? delegate->openURL(*this, url, options) : false;
}

bool Application::receiveURLFromOtherApplication(const std::string& url, const Value& options) {
  // The other application was in front, so this one goes to the background first; if it is there
  // already, the call does nothing.
  enterBackground();
  willEnterForeground();
  // The link arrives between entering the foreground and becoming active, so the delegate handles
  // it while the state is Inactive.
  const bool taken = receiveURL(url, options);
  becomeActive();
  return taken;
}

void Application::deliverDueNotifications() {
  Date now = Clock::now();
  std::vector<LocalNotification> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    // No fire date means due at once, and a date equal to now counts as due: at 100, dates 90 and
    // 100 are taken and 110 stays.
    if (!it->fireDate || *it->fireDate <= now) {
      due.push_back(*it);
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  // Delivered only after the scan, because a delegate may schedule or cancel in response, which
  // would invalidate the iterator into scheduled_. What it schedules waits for the next pass.
  // Delivery follows scheduling order, not fire dates.
  for (auto& n : due) presentLocalNotificationNow(n);
}

void Application::runUntilIdle() {
  RunLoop::main().runUntilIdle();
  deliverDueNotifications();
  // The second run handles work that the deliveries put on the run loop.
  RunLoop::main().runUntilIdle();
}

void Application::advanceTime(double seconds) {
  // The clock jumps the whole distance at once: after a step of 30 seconds, notifications set for
  // 10 and 20 seconds ahead are delivered in the same pass, both seeing the final time.
  Clock::advance(seconds);
  runUntilIdle();
}

}  // namespace ui
