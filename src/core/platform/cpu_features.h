// SPDX-License-Identifier: MIT
#pragma once

// Which vector instructions the fast loops of the effects and codecs may use.

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#define QUILLON_X86 1
// A helper of an AVX2 kernel, inlined into it.
#define QUILLON_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace quillon {

// Whether the kernels written for AVX2 may run on this processor. QUILLON_PORTABLE_EFFECTS
// set in the environment turns them off, so the tests also check the portable loops.
inline bool CpuHasAvx2() {
  static const bool avx2 =
      __builtin_cpu_supports("avx2") && std::getenv("QUILLON_PORTABLE_EFFECTS") == nullptr;
  return avx2;
}

}  // namespace quillon
#endif
