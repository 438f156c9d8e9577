// Unicode case folding, for comparing names "ignoring case" in every script, not only ASCII
// ("Чтение" and "чтение", "Straße" and "STRASSE" fold alike). Thread-safe.
#pragma once
#include <string>
#include <string_view>

std::string caseFolded(std::string_view text);
