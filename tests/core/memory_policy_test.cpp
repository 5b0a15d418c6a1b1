// The memory policy must take effect on the C library the programs ship with.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/memory_policy.h"

TEST(MemoryPolicy, TakesEffectWithTheGnuCLibrary) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer replaces the C library's allocator";
#elif defined(__GLIBC__)
  EXPECT_TRUE(tarvela::keepFreedMemoryForReuse());
#else
  GTEST_SKIP() << "the policy exists for the GNU C library only";
#endif
}
