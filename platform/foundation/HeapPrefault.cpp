#include "platform/foundation/HeapPrefault.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

void HeapPrefault::prefaultHeap(std::size_t bytes) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  if (bytes == 0) return;
  // Blocks up to twice the reserve come from the heap, the heap grows by the reserve at a time,
  // and freeing never hands the reserve back at once.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * bytes));
  mallopt(M_TOP_PAD, static_cast<int>(bytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * bytes));
  // One block larger than what is left at the heap's top makes it grow; the block goes back at
  // once and its pages stay in the heap. The pointer is volatile so that the pair is not elided.
  void* volatile block = std::malloc(bytes);
  std::free(block);
  auto* end = static_cast<char*>(sbrk(0));
  const std::size_t arena = mallinfo2().arena;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto top = reinterpret_cast<std::uintptr_t>(end);
  if (arena == 0 || arena > top) return;
  const std::uintptr_t base = (top - arena + page - 1) & ~(page - 1);
  if (base < top) madvise(reinterpret_cast<void*>(base), top - base, MADV_POPULATE_WRITE);
#else
  (void)bytes;
#endif
}
