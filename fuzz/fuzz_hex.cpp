// The hexadecimal picture text of announcements and advertisements.
#include "promotions/hexcoz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString metin = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QByteArray> baytlar = zelvora::HexCoz(metin);
    if (baytlar && baytlar->size() > (metin.size() + 1) / 2)
        __builtin_trap(); // never more bytes than pairs of digits
    return 0;
}
