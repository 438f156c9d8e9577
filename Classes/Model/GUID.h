// Record identities.
//
// New identities are random UUIDs in their 36-character text form, upper-case hexadecimal in
// groups of 8-4-4-4-12 separated by hyphens; every new record gets its GUID from generateGUID().
// GUIDs arriving from outside (the sync wire, the watch, backups, links) are upper-cased once on
// entry with upperCasedGUID(), so that everything inside compares them as exact strings. An empty
// GUID counts as none wherever a GUID is tested (isPresentGUID) and is never stored as a key.
// Thread-safe.
#pragma once
#include <optional>
#include <string>

std::string generateGUID();

// ASCII upper case; other characters are kept as they are.
std::string upperCasedGUID(std::string guid);

// Present and not empty.
bool isPresentGUID(const std::optional<std::string>& guid);
