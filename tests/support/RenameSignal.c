/* Preloaded into a shipped program by the tests that stop or kill it in the middle of a
 * whole-file write: the first rename of a temporary file (a name ending in ".tmp") over a path
 * that contains ZENTREL_TEST_RENAME_TARGET first raises the signal ZENTREL_TEST_RENAME_SIGNAL
 * (its number) in the process. The temporary file is whole then, and the rename not yet made. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

int rename(const char* from, const char* to) {
  static int done;
  int (*real)(const char*, const char*);
  void* found = dlsym(RTLD_NEXT, "rename");
  memcpy(&real, &found, sizeof real);
  const char* target = getenv("ZENTREL_TEST_RENAME_TARGET");
  const char* signal = getenv("ZENTREL_TEST_RENAME_SIGNAL");
  const size_t length = strlen(from);
  if (!done && target && *target && signal && strstr(to, target) && length > 4 &&
      strcmp(from + length - 4, ".tmp") == 0) {
    done = 1;
    raise(atoi(signal));
  }
  return real(from, to);
}
