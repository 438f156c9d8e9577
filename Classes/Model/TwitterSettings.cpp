/*
 * Converts the posting settings between a stored dictionary and an object. The constructor fills
 * in a built-in template where none is stored, and dictionary() writes the fields back under the
 * same keys. A flag set on loading, carried along by clone(), tells dictionary() whether an empty
 * template is a value.
 */
#include "Classes/Model/TwitterSettings.h"

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/SettingsKeys.h"
#include "platform/foundation/Localization.h"

namespace {
std::string builtInTemplate(const char* key) {
  // Only the middle part is localised; the time placeholder and the hashtag are the same in every
  // language.
  return std::string("%time%. ") + Localization::localizedString(key) + " #Zentrel";
}
}  // namespace

TwitterSettings::TwitterSettings(const Value& dictionary) {
  namespace K = SettingsKeys;
  if (!dictionary.isDictionary()) {
    // Even without a dictionary the rule pointer is set.
    twitterCategoriesRule = std::make_shared<CategoryRule>(Value());
    return;
  }
  twitterCategoriesRule = std::make_shared<CategoryRule>(dictionary[K::kTwitterCategories]);
  twitterUserName = dictionary[K::kTwitterUserName].asString();
  twitterDefaultMessageTemplateStart = builtInTemplate("Started %activity%");
  twitterDefaultMessageTemplateStop = builtInTemplate("Just logged %duration% of %activity%");
  templatesHaveValues_ = true;
  const Value& start = dictionary[K::kTwitterTemplateStart];
  const Value& stop = dictionary[K::kTwitterTemplateStop];
  // A stored empty string is still a string, so it stays empty instead of falling back to the
  // built-in text.
  twitterMessageTemplateStart =
      start.isString() ? start.asString() : twitterDefaultMessageTemplateStart;
  twitterMessageTemplateStop =
      stop.isString() ? stop.asString() : twitterDefaultMessageTemplateStop;
  postOnStart = dictionary[K::kTwitterPostOnStart].asBool();
  postOnStop = dictionary[K::kTwitterPostOnStop].asBool();
  showTweetSheet = dictionary[K::kTwitterShowSheet].asBool();
  useTwitterSDK = dictionary[K::kTwitterUseSDK].asBool();
}

Value TwitterSettings::dictionary() const {
  namespace K = SettingsKeys;
  Value::Dictionary d;
  if (twitterCategoriesRule) d[K::kTwitterCategories] = twitterCategoriesRule->dictionary();
  if (!twitterUserName.empty()) d[K::kTwitterUserName] = twitterUserName;
  // Without the flag an emptied template would be left out, and the next load would bring the
  // built-in text back.
  if (templatesHaveValues_ || !twitterMessageTemplateStart.empty())
    d[K::kTwitterTemplateStart] = twitterMessageTemplateStart;
  if (templatesHaveValues_ || !twitterMessageTemplateStop.empty())
    d[K::kTwitterTemplateStop] = twitterMessageTemplateStop;
  d[K::kTwitterPostOnStart] = postOnStart;
  d[K::kTwitterPostOnStop] = postOnStop;
  d[K::kTwitterShowSheet] = showTweetSheet;
  d[K::kTwitterUseSDK] = useTwitterSDK;
  return d;
}

Ref<TwitterSettings> TwitterSettings::clone() const {
  auto copy = std::make_shared<TwitterSettings>(*this);
  // The copy constructor shares the rule pointer; without a rebuilt rule, changes to one object's
  // rule would show in the other.
  if (twitterCategoriesRule)
    copy->twitterCategoriesRule = std::make_shared<CategoryRule>(twitterCategoriesRule->dictionary());
  return copy;
}
