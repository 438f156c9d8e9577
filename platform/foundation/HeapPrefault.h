// A short-lived program pays for the first touch of every heap page with a page fault; on a
// virtual machine one fault costs ten to twenty microseconds, and a command that runs for ten
// milliseconds touches a hundred pages or more. prefaultHeap() grows the heap once by `bytes`
// and has the kernel map all of it in one call, which costs a tenth of the faults it replaces.
// Call it first thing in main(). Where the allocator is not glibc's own (a sanitizer build) or
// the kernel cannot populate (before Linux 5.14) it does nothing.
#pragma once
#include <cstddef>

namespace HeapPrefault {
void prefaultHeap(std::size_t bytes);
}
