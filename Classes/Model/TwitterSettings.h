// Social-network posting of activity starts and stops: which types, which account, which message
// templates. Stored as a dictionary inside the settings; the built-in templates are never stored.
// Main thread.
#pragma once
#include <string>

#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"

class CategoryRule;

class TwitterSettings {
 public:
  // From a stored dictionary; a value that is not a dictionary counts as none (every flag off,
  // no account, no templates, a rule that selects no type).
  explicit TwitterSettings(const Value& dictionary = Value());

  Value dictionary() const;
  // A copy with a rule of its own, the templates as they are (an emptied one stays empty).
  Ref<TwitterSettings> clone() const;

  Ref<CategoryRule> twitterCategoriesRule;
  std::string twitterUserName;
  bool useTwitterSDK = false;
  std::string twitterDefaultMessageTemplateStart;
  std::string twitterDefaultMessageTemplateStop;
  std::string twitterMessageTemplateStart;
  std::string twitterMessageTemplateStop;
  bool postOnStart = false;
  bool postOnStop = false;
  bool showTweetSheet = false;

 private:
  // Loaded from a dictionary, the templates hold a value even when the person emptied them, and
  // an empty one is stored as such; made from nothing they have none and stay out.
  bool templatesHaveValues_ = false;
};
