// The JSON object form of the transfer objects, any class, and back again.
#include "wire/errors.h"
#include "wire/objects.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const std::unique_ptr<zelvora::Nesne> nesne =
            zelvora::fromJson(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (nesne)
            (void)zelvora::toJson(nesne.get());
    } catch (const zelvora::wire::WireError &) {
    }
    return 0;
}
