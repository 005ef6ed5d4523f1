#pragma once

#include <QString>

#include <memory>
#include <string_view>

namespace zelvora::grid {

// A .zip archive written front to back: small members whole, and one member at
// a time streamed through deflate in pieces, so a large member never has to be
// held in memory. Each piece is deflated on its own, on helper threads when
// there are any, while the pieces before it are written; each member's size
// and checksum go into its header once it is done. Members and the archive
// stay under 4 GiB (no ZIP64); a write past that fails.
class ZipWriter final
{
public:
    // zlib's levels: 1 is the fastest, 9 the smallest. With no helper
    // threads the pieces are deflated on the writing thread.
    ZipWriter(const QString &fileName, int level, int helperThreads);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool open();
    bool add(std::string_view name, std::string_view data);
    bool begin(std::string_view name);
    // Each call is one piece: pieces of about a megabyte keep the helpers busy
    // and lose next to nothing in size.
    bool write(std::string_view data);
    bool end();
    // Writes the directory; the archive is complete and closed.
    bool finish();
    // Why the last call failed.
    QString errorString() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zelvora::grid
