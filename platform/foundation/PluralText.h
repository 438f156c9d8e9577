// Counted texts in the plural form each shipped language gives a number. Thread-safe.
#pragma once
#include <string>
#include <string_view>

// The localised text of a counted `key` ("%d activity types") for `count`, with the count put into
// its integer placeholder ("%d", "%i" or "%1$d"). The text is the entry "key|zero", "key|one",
// "key|two", "key|few" or "key|many" for the plural category the current language gives the count
// (the common plural rules of each shipped language), else "key" itself (the category "other"); a
// language's table has every form its rule can ask for.
std::string LCount(std::string_view key, long long count);
