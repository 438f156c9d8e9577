// New record identities: a random UUID in its 36-character text form, upper-case hexadecimal in
// groups of 8-4-4-4-12 separated by hyphens. Every new record gets its GUID here. Thread-safe.
#pragma once
#include <string>

std::string generateGUID();
