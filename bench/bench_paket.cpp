// The table packet against the machine: a result shaped like a stock search
// (35 columns: texts, amounts, integers, flags, a few nulls) encoded and
// decoded, each beside a plain memcpy of the same number of bytes into a
// buffer already in use (the machine's limit; encode and decode allocate
// their results, as the server and the client do), runs
// interleaved so both see the same machine. Prints GB/s and the ratio to the
// copy; fails nothing.
//
//   bench_paket [rows] [runs]      (defaults: 50000 rows, 15 runs; medians)
#include "table/bellekayari.h"
#include "table/table.h"
#include "wire/codec.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace zelvora;

namespace {

Table searchShaped(int rows)
{
    QList<FieldDef> defs;
    for (int c = 0; c < 12; ++c)
        defs.append({QStringLiteral("YAZI%1").arg(c), FieldKind::Text, 50});
    for (int c = 0; c < 15; ++c)
        defs.append({QStringLiteral("TUTAR%1").arg(c), FieldKind::Float});
    for (int c = 0; c < 6; ++c)
        defs.append({QStringLiteral("SAYI%1").arg(c), FieldKind::Integer});
    for (int c = 0; c < 2; ++c)
        defs.append({QStringLiteral("VAR%1").arg(c), FieldKind::Boolean});
    Table t;
    t.define(defs);
    for (int c = 0; c < t.fieldCount(); ++c)
        t.column(c).reserve(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < t.fieldCount(); ++c) {
            Column &col = t.column(c);
            const bool bos = (r * 31 + c * 7) % 97 == 0;
            col.nulls().push_back(bos ? 1 : 0);
            switch (col.kind()) {
            case FieldKind::Text: {
                const std::string v = bos ? std::string() : "FLT-" + std::to_string(r * 13 + c) + "-A";
                col.spans().emplace_back(quint32(col.arena().size()), quint32(v.size()));
                col.arena().append(v);
                break;
            }
            case FieldKind::Float:
                col.doubles().push_back(bos ? 0.0 : r * 1.25 + c);
                break;
            default:
                col.ints().push_back(bos ? 0 : (r + c) % 1000);
                break;
            }
        }
    }
    t.finishBulkLoad(rows);
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // As the programs run; ZELVORA_MALLOC_DEFAULT=1 shows the allocator's defaults.
    if (!getenv("ZELVORA_MALLOC_DEFAULT"))
        BuyukSonuclarIcinBellek();
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    const Table t = searchShaped(rows);
    QByteArray packet;
    wire::appendTable(packet, t);
    const size_t bytes = size_t(packet.size());
    std::vector<char> copyFrom(packet.begin(), packet.end()), copyTo(bytes);

    std::vector<double> enc, dec, cpy;
    volatile qsizetype sink = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        {
            QByteArray out;
            wire::appendTable(out, t);
            sink = sink + out.size();
        }
        enc.push_back(double(timer.nsecsElapsed()));

        timer.restart();
        {
            const Table back = wire::decodeTable(packet);
            sink = sink + back.recordCount();
        }
        dec.push_back(double(timer.nsecsElapsed()));

        timer.restart();
        std::memcpy(copyTo.data(), copyFrom.data(), bytes);
        cpy.push_back(double(timer.nsecsElapsed()));
        sink = sink + copyTo[bytes / 2];
    }
    const double e = median(enc), d = median(dec), c = median(cpy);
    std::printf("table packet: %d rows x %d columns, %.1f MB\n", rows, t.fieldCount(), bytes / 1e6);
    std::printf("%-8s %10s %10s %14s\n", "", "ms", "GB/s", "x memcpy");
    std::printf("%-8s %10.2f %10.2f %14.2f\n", "memcpy", c / 1e6, bytes / c, 1.0);
    std::printf("%-8s %10.2f %10.2f %14.2f\n", "encode", e / 1e6, bytes / e, e / c);
    std::printf("%-8s %10.2f %10.2f %14.2f\n", "decode", d / 1e6, bytes / d, d / c);
    return 0;
}
