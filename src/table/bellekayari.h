#pragma once

namespace zelvora {

// Keeps the memory of large results in the process between calls. A search
// answer of 50,000 rows is some 17 MB built, sent and freed on every call;
// with glibc's defaults each such block goes back to the kernel when freed
// and the next call faults every page in again, which was two thirds of
// the time of encoding or decoding such a packet. Both programs call this
// first thing in main(); elsewhere it does nothing.
void BuyukSonuclarIcinBellek();

} // namespace zelvora
