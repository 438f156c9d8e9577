// Counted texts in the plural form each shipped language gives a number. Thread-safe.
#pragma once
#include <string>
#include <string_view>

// The localised text of a counted `key` ("%d activity types") for `count`, with the count put into
// its integer placeholder ("%d", "%i" or "%1$d"). The text is the entry "key|zero", "key|one",
// "key|two", "key|few" or "key|many" for the plural category the current language gives the count
// (by ICU's plural rules), else "key" itself (the category "other", or a form the table lacks).
std::string LCount(std::string_view key, long long count);
