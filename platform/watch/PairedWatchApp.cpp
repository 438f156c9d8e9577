/*
 * Plays the watch's side of the conversation with the phone. What the phone reports lands in
 * activities_ through takeReply(), while changes made on the watch collect in pending_, copied
 * there from activities_ when they touch one of the phone's. send() empties pending_ into a batch
 * and puts the changes back if the phone's answer to a message does not accept them. The mutex
 * guards these lists but is let go before each call to the phone, whose own messages may come in
 * on another thread and need it.
 */
#include "platform/watch/PairedWatchApp.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/foundation/CaseFolding.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UUID.h"
#include "platform/watch/WatchSession.h"

namespace {

// Whole seconds, so the integer casts in send() lose nothing from the times made here.
double now() { return std::floor(Clock::now().timeIntervalSince1970()); }

const char* stateWord(int state) {
  return state == 1 ? "running" : state == 2 ? "paused" : "stopped";
}

}  // namespace

PairedWatchApp::PairedWatchApp(Ref<WatchSession> session) : session_(std::move(session)) {
  // What the phone sends the watch is taken as the newest data.
  if (!session_) return;
  // The handlers capture this object, so the destructor has to take them off the session, which
  // may live longer.
  session_->setCounterpartReplyHandler([this](const Value& message) {
    takeReply(message);
    return Value(Value::Dictionary{{"status", "success"}});
  });
  session_->setCounterpartContextHandler([this](const Value& context) { takeReply(context); });
}

PairedWatchApp::~PairedWatchApp() {
  if (!session_) return;
  session_->setCounterpartReplyHandler(nullptr);
  session_->setCounterpartContextHandler(nullptr);
}

// Takes in a data reply or a pushed context. "noChanges" counts as usable and leaves everything as
// it was; anything else needs "success" and a dictionary under "data", or it is refused before a
// field is touched. Accepted data replaces the phone's activities, while pending_ stays as it is,
// so changes not yet sent survive a refresh.
bool PairedWatchApp::takeReply(const Value& reply) {
  std::lock_guard lock(mutex_);
  if (reply["status"].asString() == "noChanges") return true;
  const Value& data = reply["data"];
  if (reply["status"].asString() != "success" || !data.isDictionary()) return false;
  maxUpdated_ = data["maxUpdated"].asInteger();
  // Types are replaced only when the data carries a list of them; otherwise the known ones stay.
  // Groups are left out, so they cannot be started by name.
  if (data["types"].isArray()) {
    types_.clear();
    for (const auto& t : data["types"].asArray())
      if (!t["is_group"].asBool())
        types_.push_back(Type{t["guid"].asString(), t["name"].asString()});
  }
  activities_.clear();
  for (const auto& a : data["activities"].asArray()) {
    Activity activity;
    activity.guid = a["guid"].asString();
    activity.typeId = a["typeId"].asString();
    activity.state = static_cast<int>(a["state"].asInteger());
    activity.start = a["start"].asReal();
    for (const auto& i : a["intervals"].asArray())
      activity.intervals.push_back(
          Interval{i["guid"].asString(), i["start"].asReal(), i["finish"].asReal()});
    activities_.push_back(std::move(activity));
  }
  return true;
}

bool PairedWatchApp::refresh(std::string* why) {
  if (!session_) {
    if (why) *why = "no watch is paired";
    return false;
  }
  // Sends 0 instead of maxUpdated_, to ask for everything and not just for what is newer than the
  // last answer.
  const Value reply = session_->counterpartSendMessage(
      Value(Value::Dictionary{{"action", "getData"}, {"maxUpdated", int64_t{0}}}));
  if (takeReply(reply)) return true;
  if (why) *why = "the phone did not answer";
  return false;
}

// Compares names with case folded, and the first match wins. The pointer leads into types_, which
// takeReply() may clear, so callers hold the mutex for as long as they use it.
const PairedWatchApp::Type* PairedWatchApp::typeNamed(const std::string& name) const {
  const std::string wanted = caseFolded(name);
  for (const auto& t : types_)
    if (caseFolded(t.name) == wanted) return &t;
  return nullptr;
}

// Falls back to the guid, so an activity whose type the watch has not heard of can still be shown.
std::string PairedWatchApp::typeName(const std::string& guid) const {
  for (const auto& t : types_)
    if (t.guid == guid) return t.name;
  return guid;
}

bool PairedWatchApp::start(const std::string& name, std::string* why) {
  std::lock_guard lock(mutex_);
  const Type* type = typeNamed(name);
  if (!type) {
    if (why) *why = "the watch has no type named " + name;
    return false;
  }
  Activity activity;
  activity.guid = UUID::UUIDString();
  activity.typeId = type->guid;
  activity.state = 1;
  activity.start = now();
  activity.updated = activity.start;
  // The new activity lives in pending_ alone until it is sent; activities_ changes only with what
  // the phone reports.
  pending_.push_back(activity);
  return true;
}

PairedWatchApp::Activity* PairedWatchApp::openActivity(const std::string& name, std::string* why) {
  const Type* type = typeNamed(name);
  if (!type) {
    if (why) *why = "the watch has no type named " + name;
    return nullptr;
  }
  // Picks the first running activity of the type, or failing that the first paused one; stopped
  // ones are passed over.
  auto pick = [&](std::vector<Activity>& list) -> Activity* {
    Activity* found = nullptr;
    for (auto& a : list) {
      if (a.typeId != type->guid || a.state == 0) continue;
      if (a.state == 1) return &a;
      if (!found) found = &a;
    }
    return found;
  };
  // The watch's own changes come first: even a paused activity in pending_ is chosen before a
  // running one in activities_, as the pending copy is the newer state.
  if (Activity* mine = pick(pending_)) return mine;
  if (Activity* phone = pick(activities_)) {
    // Changes are made on a copy, and the phone's version stays in activities_ under the same
    // guid. The returned pointer leads into pending_ and holds only until that vector next
    // changes, so the caller keeps the mutex.
    pending_.push_back(*phone);
    return &pending_.back();
  }
  if (why) *why = "no " + type->name + " activity is open on the watch";
  return nullptr;
}

void PairedWatchApp::closeRunning(Activity& activity) {
  // Sent as it is, even when it ends before it begins: the phone reads it as its running
  // stretch closed before its start.
  const bool notStarted = activity.start > now();
  // With a start of 1000 and a watch clock at 990, the interval added below runs from 1000 to 990.
  // The words are set only if no earlier interval exists, because otherwise part of the activity
  // remains.
  if (notStarted && activity.intervals.empty())
    said_ = LFormat("%@ ran for less than the minimum duration and was not kept.",
                    typeName(activity.typeId));
  activity.intervals.push_back(Interval{UUID::UUIDString(), activity.start, now()});
}

std::string PairedWatchApp::said() const {
  std::lock_guard lock(mutex_);
  return said_;
}

bool PairedWatchApp::pause(const std::string& name, std::string* why) {
  std::lock_guard lock(mutex_);
  // Cleared first, so that said() speaks of this call and not of an earlier one.
  said_.clear();
  Activity* activity = openActivity(name, why);
  if (!activity) return false;
  if (activity->state != 1) {
    if (why) *why = typeName(activity->typeId) + " is not running on the watch";
    return false;
  }
  // Has to run before start is zeroed, since the interval takes its beginning from it.
  closeRunning(*activity);
  activity->state = 2;
  activity->start = 0;
  activity->updated = now();
  return true;
}

bool PairedWatchApp::stop(const std::string& name, std::string* why) {
  std::lock_guard lock(mutex_);
  said_.clear();
  Activity* activity = openActivity(name, why);
  if (!activity) return false;
  // A paused activity had its last stretch closed when it was paused, so only a running one gets
  // another interval.
  if (activity->state == 1) closeRunning(*activity);
  activity->state = 0;
  activity->start = 0;
  activity->updated = now();
  return true;
}

std::string PairedWatchApp::send(bool asMessage) {
  if (!session_) return "";
  std::unique_lock lock(mutex_);
  Value::Array list;
  for (const auto& a : pending_) {
    Value::Array intervals;
    for (const auto& i : a.intervals)
      intervals.push_back(Value(Value::Dictionary{{"guid", i.guid},
                                                  {"start", static_cast<int64_t>(i.start)},
                                                  {"finish", static_cast<int64_t>(i.finish)}}));
    Value::Dictionary entry{{"guid", a.guid},       {"typeId", a.typeId},
                            {"state", int64_t{a.state}}, {"intervals", Value(intervals)},
                            {"lastUpdated", static_cast<int64_t>(a.updated)}};
    // A start is sent only for a running activity; paused and stopped ones are told by their
    // intervals alone.
    if (a.state == 1) entry["start"] = a.start;
    list.push_back(Value(std::move(entry)));
  }
  const Value batch(Value::Dictionary{
      {"action", "syncData"},
      {"messageId", UUID::UUIDString()},
      {"maxUpdated", maxUpdated_},
      {"data", Value(Value::Dictionary{{"activities", Value(list)}})}});
  const size_t sent = pending_.size();
  std::vector<Activity> unsent;
  // Emptying pending_ in the same locked step that built the batch means a change made during the
  // call goes into the next batch and is not lost.
  unsent.swap(pending_);
  // Stored before the call, so repeat() can send the same messageId again whatever the phone
  // answers.
  lastBatch_ = batch;
  lock.unlock();
  if (!asMessage) {
    // A context brings no answer, so its changes count as sent and are not put back.
    session_->counterpartUpdateApplicationContext(batch);
    return "sent " + std::to_string(sent) + " as the application context";
  }
  const Value reply = session_->counterpartSendMessage(batch);
  const std::string status = reply["status"].asString();
  // The phone answers a merged batch with its data reply ("noChanges" when its data version is
  // still the watch's, as after a change in the same second) or, for a batch it merged before,
  // "processedBefore".
  if (status != "success" && status != "noChanges" && status != "processedBefore") {
    // Not merged on the phone: kept, and sent again with the next batch.
    lock.lock();
    // Put in front, so older changes still come before those made while the phone was answering.
    // The next send() builds a new batch with a new messageId.
    pending_.insert(pending_.begin(), unsent.begin(), unsent.end());
    lock.unlock();
    const std::string reason = reply["reason"].asString();
    return "sent " + std::to_string(sent) + ", the phone answered " +
           (status.empty() ? std::string("nothing") : status) +
           (reason.empty() ? std::string() : ": " + reason) + "; kept to send again";
  }
  takeReply(reply);
  return "sent " + std::to_string(sent) + ", the phone answered " +
         (status.empty() ? std::string("nothing") : status);
}

// A missing session is worded like a phone that gave no answer. The reply is only reported: it
// does not go through takeReply(), so the watch's lists stay unchanged.
std::string PairedWatchApp::ask(const Value& message) {
  const Value reply = session_ ? session_->counterpartSendMessage(message) : Value();
  const std::string status = reply["status"].asString();
  return "the phone answered " + (status.empty() ? std::string("nothing") : status);
}

std::string PairedWatchApp::repeat() {
  Value batch;
  {
    std::lock_guard lock(mutex_);
    batch = lastBatch_;
  }
  if (batch.isNull()) return "nothing was sent yet";
  return ask(batch);
}

std::string PairedWatchApp::post() {
  return ask(Value(Value::Dictionary{{"action", "postData"}}));
}

std::string PairedWatchApp::act(const std::string& action) {
  Value::Dictionary message;
  if (!action.empty()) message["action"] = action;
  return ask(Value(std::move(message)));
}

// Copies the type ids under the mutex, asks the phone without it, then takes it again to look up
// names for the report.
std::string PairedWatchApp::images(const std::string& name) {
  Value::Array ids;
  {
    std::lock_guard lock(mutex_);
    if (!name.empty()) {
      const Type* type = typeNamed(name);
      if (!type) return "the watch has no type named " + name;
      ids.push_back(type->guid);
    } else {
      for (const auto& t : types_) ids.push_back(t.guid);
    }
  }
  const Value reply = session_ ? session_->counterpartSendMessage(Value(Value::Dictionary{
                                     {"action", "getImages"}, {"typeIds", Value(ids)}}))
                               : Value();
  const std::string status = reply["status"].asString();
  std::ostringstream out;
  out << "the phone answered " << (status.empty() ? std::string("nothing") : status);
  const Value& icons = reply["data"];
  out << ", " << (icons.isArray() ? icons.asArray().size() : 0) << " of " << ids.size()
      << " icons";
  if (icons.isArray()) {
    std::lock_guard lock(mutex_);
    for (const auto& icon : icons.asArray()) {
      const auto& png = icon["data"].isData() ? icon["data"].asData() : Value::Bytes{};
      out << "\n  " << typeName(icon["typeId"].asString()) << ": ";
      // A PNG's size sits in its header: 8 bytes of signature, then the IHDR chunk.
      static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
      // The length test comes first because the size fields end at byte 23. An icon without data
      // is given empty bytes and is reported here too.
      if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin())) {
        out << "not a PNG (" << png.size() << " bytes)";
        continue;
      }
      // Reads four bytes, highest first: 0, 0, 1, 0 gives 256. Width is at 16, after the 8
      // signature bytes and the chunk's 4 length and 4 type bytes, and height follows at 20.
      auto word = [&](size_t at) {
        return (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) |
               (uint32_t(png[at + 2]) << 8) | uint32_t(png[at + 3]);
      };
      out << "PNG " << word(16) << "x" << word(20) << " (" << png.size() << " bytes)";
    }
  }
  return out.str();
}

std::string PairedWatchApp::describe() const {
  std::lock_guard lock(mutex_);
  std::ostringstream out;
  out << "Watch types:";
  for (const auto& t : types_) out << ' ' << t.name << ';';
  out << '\n';
  auto line = [&](const Activity& a, const char* where) {
    out << "  " << typeName(a.typeId) << " | " << stateWord(a.state) << " | " << where << '\n';
  };
  out << "Watch activities:\n";
  // An activity with a pending copy is listed once, as "not sent", matched by guid.
  for (const auto& a : activities_)
    if (std::none_of(pending_.begin(), pending_.end(),
                     [&](const Activity& p) { return p.guid == a.guid; }))
      line(a, "on the phone");
  for (const auto& a : pending_) line(a, "not sent");
  return out.str();
}
