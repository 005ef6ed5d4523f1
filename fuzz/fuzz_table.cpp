// A table packet, then every cell read the way the client's grid reads it.
#include "table/table.h"
#include "wire/codec.h"
#include "wire/errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        zelvora::Table t =
            zelvora::wire::decodeTable(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
        for (qsizetype r = 0; r < t.recordCount() && r < 256; ++r) {
            for (int c = 0; c < t.fieldCount(); ++c) {
                (void)t.value(r, c);
                (void)t.displayText(r, c);
            }
        }
    } catch (const zelvora::wire::WireError &) {
    }
    return 0;
}
