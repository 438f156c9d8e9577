// Percent-encoded text ("Migration%20Support") made plain again, as an address's parts are read.
// Value functions; any thread.
#pragma once
#include <string>

// Percent-decoding into UTF-8; false (and `out` unchanged) when an escape is malformed or the
// result is not UTF-8.
bool removePercentEncoding(const std::string& text, std::string* out);
