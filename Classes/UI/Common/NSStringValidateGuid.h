// Whether a string is a GUID: 8-4-4-4-12 hexadecimal digits with hyphens, with an optional
// opening brace and an optional closing brace (each on its own). Any thread.
#pragma once
#include <string>

bool isGuid(const std::string& s);
