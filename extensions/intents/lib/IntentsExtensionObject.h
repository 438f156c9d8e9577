// What the intents extension hands the system for an intent: the principal object or one of the
// handlers. The system finds out which intent a handler serves by the handling interface it
// implements. Not thread-safe.
#pragma once
#include <optional>
#include <string>
#include <vector>

class IntentsExtensionObject {
 public:
  // Why the last failing answer failed, where its code alone does not tell (code 6 covers all of
  // these; a read that failed must not be spoken as "not found" or "nothing running"). NoData
  // keeps the code of "not found" but says why: there is no database yet (the application has
  // never run), so no name can be found.
  enum class Failure { None, Busy, Unreadable, PausesOff, NotStored, NoData };

  virtual ~IntentsExtensionObject() = default;

  virtual Failure failure() const { return Failure::None; }
  // What made the data unreadable, in the database's words.
  virtual std::string failureReason() const { return {}; }
  // The name, as stored, of the type the last answer is about (the response's `type` may repeat
  // the name as it was spoken); empty when the answer is about no type the data knows.
  virtual std::optional<std::string> storedTypeName() const { return std::nullopt; }
  // Whether the activity the last stop or pause closed was removed instead: it ran for less than
  // the minimum duration, so nothing of it was kept.
  virtual bool removedAsTooShort() const { return false; }
  // The stored names of the running activities the last start or resume closed before their
  // start (moved into the future): nothing of them had run, so they were not kept.
  virtual std::vector<std::string> othersNotKept() const { return {}; }
};
