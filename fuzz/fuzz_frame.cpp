// A frame as it comes off the socket: the header checked against the limit,
// then the payload it announces decoded.
#include "wire/codec.h"
#include "wire/errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zelvora::wire;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.size() < HeaderSize)
        return 0;
    try {
        const quint32 length = parseHeader(bytes.first(HeaderSize), DefaultRequestLimit);
        const QByteArrayView rest = bytes.sliced(HeaderSize);
        if (quint64(length) <= quint64(rest.size()))
            decodePayload(rest.first(length));
    } catch (const WireError &) {
    }
    return 0;
}
