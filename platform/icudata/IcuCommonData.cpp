// ICU's data for the programs that link ICU's code statically. The code finds its data through
// one symbol, which the system's libicudata defines: linked to it directly, an executable would
// get a copy of all 30 MB made at every start (the static code refers to the symbol as to its
// own). Instead the executable defines the symbol as an empty table, as ICU's own stub does, and
// before main runs hands ICU the system library's table, mapped where it lies and shared by every
// process. Linked only into executables with ZENTREL_STATIC_ICU; nothing else includes it.
#include <dlfcn.h>
#include <unicode/udata.h>
#include <unicode/utypes.h>
#include <unicode/uvernum.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The layout of an empty common data table (a "CmnD" table of contents with no entry).
struct alignas(16) EmptyCommonData {
  uint16_t headerSize;
  uint8_t magic1, magic2;
  UDataInfo info;
  char padding[8];
  uint32_t count, reserved;
  uint64_t noEntry[2];
};

}  // namespace

extern "C" U_EXPORT const EmptyCommonData U_ICUDATA_ENTRY_POINT = {
    32,
    0xda,
    0x27,
    {sizeof(UDataInfo), 0, U_IS_BIG_ENDIAN, U_CHARSET_FAMILY, sizeof(UChar), 0,
     {0x43, 0x6d, 0x6e, 0x44},  // "CmnD"
     {1, 0, 0, 0},
     {0, 0, 0, 0}},
    {0, 0, 0, 0, 0, 0, 0, 0},
    0,
    0,
    {0, 0}};

namespace {

#define ZENTREL_STRINGIFY2(x) #x
#define ZENTREL_STRINGIFY(x) ZENTREL_STRINGIFY2(x)

// Before every other initialiser: some make formatters.
__attribute__((constructor(101))) void useTheSystemsIcuData() {
  const char* library = "libicudata.so." ZENTREL_STRINGIFY(U_ICU_VERSION_MAJOR_NUM);
  const char* symbol = ZENTREL_STRINGIFY(U_ICUDATA_ENTRY_POINT);
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  void* data = handle ? dlsym(handle, symbol) : nullptr;
  UErrorCode status = U_ZERO_ERROR;
  if (data) udata_setCommonData(data, &status);
  if (!data || U_FAILURE(status)) {
    std::fprintf(stderr, "zentrel: ICU's data (%s) cannot be loaded: %s.\n", library,
                 data ? u_errorName(status) : dlerror());
    std::abort();
  }
}

}  // namespace
