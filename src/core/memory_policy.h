// Memory policy of the program's processes.
//
// Document work allocates and frees buffers of hundreds of kilobytes to a few
// megabytes many times per document (span lists, text copies, index tables).
// By default the C library hands such blocks back to the system as soon as
// they are freed, and each later allocation faults its pages in again; on a
// virtual machine that costs about a third of detection time. The policy
// keeps freed memory for reuse instead: blocks under 32 MiB come from the
// heap, and up to 256 MiB of free heap is kept rather than returned. The
// price is a resident size that stays near its peak until the process ends.
//
// Thread-safety: call once at the start of main, before other threads exist.
#pragma once

namespace tarvela {

// Applies the policy (GNU C library); returns false when the C library has no
// such settings or refused one (the program then runs with its defaults).
bool keepFreedMemoryForReuse() noexcept;

}  // namespace tarvela
