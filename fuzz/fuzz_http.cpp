// The web host's request parser, fed the input in two pieces as a socket
// would hand it over, then told the peer has stopped sending.
#include "server/web/httprequest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using zelvora::server::HttpRequestParser;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.isEmpty() ? 0 : qsizetype(data[0]) % (bytes.size() + 1);
    HttpRequestParser parser;
    if (parser.feed(bytes.first(split)) == HttpRequestParser::State::NeedMore)
        parser.feed(bytes.sliced(split));
    if (parser.state() == HttpRequestParser::State::NeedMore)
        parser.finish();
    if (parser.state() == HttpRequestParser::State::Done) {
        const zelvora::server::HttpRequest &r = parser.request();
        (void)r.header("content-type");
    }
    return 0;
}
