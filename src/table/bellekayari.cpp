#include "table/bellekayari.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zelvora {

void BuyukSonuclarIcinBellek()
{
#if defined(__GLIBC__)
    // Blocks up to 64 MB come from the heap and stay there; the process
    // keeps at most its largest working set, which it needed anyway.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace zelvora
