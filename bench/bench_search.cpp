// A stock search against the store itself: for each query, the same SQL the
// server runs, stepped through inside SQLite with every column read (the
// baseline), the server's whole handling of the request (session, query,
// prices, packet) and the client's call as the stock list makes it (a new
// connection, the request, the table decoded and formatted). Runs are
// interleaved so every measure sees the same machine; medians, the client's
// 95th percentile, and each measure as a ratio of the baseline.
//
//   bench_search [items | --db FILE] [runs [texts...]]    (defaults: 200000 items, 21 runs)
//
// With --db an existing store is used as it is (a 1,000,000-item store takes
// two minutes to build: zelvora-server --data DIR --items 1000000).
#include "server/dispatcher.h"
#include "server/ops/stock.h"
#include "server/storage/db.h"
#include "server/storage/schema.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/bellekayari.h"
#include "table/table.h"
#include "testserver.h"
#include "wire/codec.h"
#include "wire/objects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sqlite3.h>

using namespace zelvora;

namespace {

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    BuyukSonuclarIcinBellek();
    QCoreApplication app(argc, argv);
    QString dbFile;
    int items = 200000;
    int arg = 1;
    if (argc > 2 && std::strcmp(argv[1], "--db") == 0) {
        dbFile = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
        arg = 3;
    } else if (argc > 1) {
        items = std::max(1000, atoi(argv[1]));
        arg = 2;
    }
    const int runs = argc > arg ? std::max(3, atoi(argv[arg])) : 21;

    QElapsedTimer build;
    build.start();
    TestServer server(items, dbFile.isEmpty() ? QStringList() : QStringList{QStringLiteral("--db"), dbFile});
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(error));
        return 1;
    }
    const QString path = dbFile.isEmpty() ? server.databasePath() : dbFile;
    auto db = server::Db::open(path);
    std::printf("store: %lld items, %.1f MB, ready in %.1f s\n",
                db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK")),
                QFileInfo(path).size() / 1048576.0, build.elapsed() / 1000.0);

    auto connection = server.openConnection(QStringLiteral("DEMO"));
    TSonucBilgisi login;
    {
        TServerMethods1Client client(connection.get());
        login.Kopyala(*client.BuyukGetir(server.istasyon(QStringLiteral("DEMO"))));
    }
    connection->close();
    server::ServerConfig config;
    config.dbPath = path;
    const server::Dispatcher dispatcher(config);

    // About 60, about 1,000 and tens of thousands of hits on the demo data,
    // unless other texts are given.
    std::vector<const char *> texts = {"01234", "AB1", "1234", "FEB01", "MEG", "TRW"};
    if (argc > arg + 1)
        texts.assign(argv + arg + 1, argv + argc);
    const int n = int(texts.size());
    const auto each = static_cast<size_t>(n);
    std::vector<std::vector<double>> sqlMs(each), serverMs(each), clientMs(each), callMs(each),
        assignMs(each);
    std::vector<qsizetype> hits(each), wireBytes(each);
    const QByteArray sqlUtf8 = server::stokAraSql().toUtf8();
    for (int run = 0; run < runs; ++run) {
        for (int q = 0; q < n; ++q) {
            const QString kod = QString::fromLatin1(texts[q]);
            // Baseline: the statement alone, every column of every row read.
            const auto sql = [&] {
                QElapsedTimer t;
                t.start();
                sqlite3_stmt *s = nullptr;
                sqlite3_prepare_v2(db->handle(), sqlUtf8.constData(), int(sqlUtf8.size()), &s, nullptr);
                const QByteArray ifade = server::searchMatchExpression(kod).toUtf8();
                sqlite3_bind_int64(s, 1, login.CARINO());
                const QByteArray kodu = server::stokAraKodu(kod).toUtf8();
                sqlite3_bind_text(s, 2, ifade.constData(), int(ifade.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 3, kodu.constData(), int(kodu.size()), SQLITE_TRANSIENT);
                const int cols = sqlite3_column_count(s);
                qsizetype rows = 0;
                volatile qint64 sink = 0;
                while (sqlite3_step(s) == SQLITE_ROW) {
                    for (int c = 0; c < cols; ++c) {
                        switch (sqlite3_column_type(s, c)) {
                        case SQLITE_INTEGER:
                            sink = sink + sqlite3_column_int64(s, c);
                            break;
                        case SQLITE_FLOAT:
                            sink = sink + qint64(sqlite3_column_double(s, c));
                            break;
                        case SQLITE_TEXT:
                            sink = sink + sqlite3_column_bytes(s, c) + (sqlite3_column_text(s, c) != nullptr);
                            break;
                        default:
                            break;
                        }
                    }
                    ++rows;
                }
                sqlite3_finalize(s);
                hits[q] = rows;
                sqlMs[q].push_back(msSince(t));
            };

            wire::Request request;
            request.command = QStringLiteral("TServerMethods1.StokAraGetir");
            request.user = connection->param(QStringLiteral("DSAuthUser"));
            request.password = connection->param(QStringLiteral("DSAuthPassword"));
            request.params = {wire::Value::text(kod), wire::Value::object(toJson(&login))};
            const QByteArray frame = wire::encodeRequest(request);
            const auto sunucu = [&] {
                QElapsedTimer t;
                t.start();
                bool close = false;
                wireBytes[q] =
                    dispatcher.handle(QByteArrayView(frame).sliced(wire::HeaderSize), &close).size();
                serverMs[q].push_back(msSince(t));
            };

            // As the stock list calls: a clone of the login's connection per search.
            const auto istemci = [&] {
                QElapsedTimer t;
                t.start();
                auto copy = connection->clone();
                copy->open();
                TServerMethods1Client client(copy.get());
                auto bilgi = std::make_unique<TSonucBilgisi>();
                bilgi->Kopyala(login);
                Table stok;
                QElapsedTimer asama;
                asama.start();
                const DataPacket paket = client.StokAraGetir(kod, std::move(bilgi));
                callMs[q].push_back(msSince(asama));
                asama.restart();
                stok.assign(paket.table());
                SayiFormatla(stok);
                assignMs[q].push_back(msSince(asama));
                copy->close();
                if (stok.recordCount() != hits[q])
                    std::printf("(%s: the client got %lld rows, the statement %lld)\n", texts[q],
                                qlonglong(stok.recordCount()), qlonglong(hits[q]));
                clientMs[q].push_back(msSince(t));
            };
            // Whichever runs right after another finds the pages it needs in
            // the processor's caches: the three take turns at going first.
            switch (run % 3) {
            case 0:
                sql();
                sunucu();
                istemci();
                break;
            case 1:
                istemci();
                sql();
                sunucu();
                break;
            default:
                sunucu();
                istemci();
                sql();
                break;
            }
        }
    }

    std::printf("\n%-6s %7s %9s | %9s %9s %9s | %7s %7s | %9s | %8s %8s\n", "query", "hits", "wire KB",
                "sql ms", "server ms", "client ms", "server", "client", "client", "call", "assign");
    std::printf("%-6s %7s %9s | %9s %9s %9s | %7s %7s | %9s | %8s %8s\n", "", "", "", "(median)", "", "",
                "x sql", "x sql", "p95 ms", "ms", "ms");
    for (int q = 0; q < n; ++q) {
        const double s = quantile(sqlMs[q], 0.5), v = quantile(serverMs[q], 0.5),
                     c = quantile(clientMs[q], 0.5);
        std::printf("%-6s %7lld %9.1f | %9.2f %9.2f %9.2f | %7.2f %7.2f | %9.2f | %8.2f %8.2f\n", texts[q],
                    qlonglong(hits[q]), wireBytes[q] / 1024.0, s, v, c, v / s, c / s,
                    quantile(clientMs[q], 0.95), quantile(callMs[q], 0.5), quantile(assignMs[q], 0.5));
    }
    return 0;
}
