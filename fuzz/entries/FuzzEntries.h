// The fuzz targets' entry points. Each takes one input, runs it through the product's reader the
// way outside data reaches it, and aborts when a refused input changed something a refusal must
// leave alone (the database, the icon folder). Shared by the libFuzzer executables (built by
// fuzz/run.sh with clang) and the corpus replay test of the normal build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzentry {

using Entry = int (*)(const uint8_t* data, size_t size);
struct Target {
  const char* name;  // also the corpus folder under fuzz/corpus
  Entry entry;
};
const std::vector<Target>& targets();

int propertyList(const uint8_t* data, size_t size);  // XML and binary property lists
int strings(const uint8_t* data, size_t size);       // .strings tables
int xmlBackup(const uint8_t* data, size_t size);     // "znr2bkp" restore
int legacyBackup(const uint8_t* data, size_t size);  // "znrbkp" restore
int sync(const uint8_t* data, size_t size);          // server change set, merge, upload body
int url(const uint8_t* data, size_t size);           // the application's URL handler
int iconPack(const uint8_t* data, size_t size);      // icon-pack zip import

}  // namespace fuzzentry
