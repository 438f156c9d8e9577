// The libFuzzer entry of one target; which one is chosen when the executable is built.
#include "fuzz/entries/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzentry::ZENTREL_FUZZ_ENTRY(data, size);
}
