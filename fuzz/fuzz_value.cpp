// A payload of any message type: requests with their typed parameters,
// answers with values of every kind, errors.
#include "wire/codec.h"
#include "wire/errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const zelvora::wire::Message m = zelvora::wire::decodePayload(
            QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
        // Reading what was decoded is where a bad length would show.
        for (const zelvora::wire::Value &v : m.values)
            (void)v.kind();
    } catch (const zelvora::wire::WireError &) {
    }
    return 0;
}
