// The sample activity that the social-posting template screens fill a template with: now as the
// time, "Read" as the activity, 5400 s in duration format 1, "War And Peace" as the comment.
// Main thread only.
#pragma once
#include <string>

class TwitterTemplatePreview {
 public:
  // `timePattern` wraps the formatted time ("%@" plain, " %@" with a leading space).
  static std::string fill(const std::string& templ, const std::string& timePattern = "%@");
};
