#include "dealers.h"

#include "server/demo/yukbayileri.h"
#include "table/table.h"
#include "wire/objects.h"

#include <QSet>

#include <algorithm>
#include <thread>

namespace zelvora::load {

namespace {

using wire::Value;

// Our code prefixes of the demo catalogue's brands (BARKOD is the prefix
// and the maker's code) and the common part words: what a dealer types
// first. Brand names themselves are not searched on (the search covers
// codes and names, not MARKA), so they would find nothing.
const char *const searchTexts[] = {"BSC",    "VLO",    "MNN",  "SCH",    "FEB",  "LMF",   "NGK",   "GTS",
                                   "SKF",    "TRW",    "MAH",  "DLP",    "BRM",  "TXT",   "FRD",   "FLT",
                                   "HLA",    "CRT",    "ELR",  "LUK",    "DYC",  "MNR",   "KYB",   "YNM",
                                   "BALATA", "FILTRE", "DISK", "RULMAN", "BUJI", "KAYIS", "POMPA", "SENSOR"};
// What he types next to narrow the list: whole part names, two words in
// either order, the start of a maker's code with or without its blanks.
const char *const stockTexts[] = {
    "ON FREN BALATASI", "ARKA FREN DISKI", "YAG FILTRESI",  "HAVA FILTRESI", "TRIGER SETI", "BALATA ARKA",
    "FILTRE YAG",       "BSC0986494",      "0 986 494",     "VKMA",          "GDB1",        "FREN HORTUMU",
    "ABS SENSORU",      "AMORTISOR",       "DEBRIYAJ SETI", "POLEN FILTRESI"};

// The most items kept from the searches for the adds to choose from.
constexpr size_t itemLimit = 4000;

wire::Request bare(const char *name, wire::Values params)
{
    wire::Request r;
    r.command = QStringLiteral("TServerMethods1.") + QLatin1String(name);
    r.params = std::move(params);
    return r;
}

wire::Request as(const Dealer &d, const char *name, wire::Values params)
{
    wire::Request r = bare(name, std::move(params));
    r.user = d.user;
    r.password = d.key;
    return r;
}

const Table *table(const CallResult &r)
{
    if (r.outcome != Outcome::Answer || r.values.size() != 1 || r.values.first().kind() != wire::Kind::Table)
        return nullptr;
    return r.values.first().asTable().get();
}

QString why(const CallResult &r)
{
    return r.text.isEmpty() ? QStringLiteral("an answer of another shape") : r.text;
}

// The first value of `column` in row `row`, or 0.
qint32 intAt(const Table &t, const char *column, qsizetype row)
{
    const int c = t.indexOf(QLatin1String(column));
    return c >= 0 && row < t.recordCount() ? t.column(c).int32At(row) : 0;
}

} // namespace

Setup::Setup(const Endpoint &server, std::vector<Endpoint> sources, int timeoutMs)
    : m_server(server), m_sources(std::move(sources)), m_timeoutMs(timeoutMs)
{}

CallResult Setup::call(const wire::Request &request) const
{
    static std::atomic<unsigned> next{0};
    const Endpoint &source = m_sources[next++ % m_sources.size()];
    return callOnce(m_server, source, wire::encodeRequest(request),
                    Clock::now() + std::chrono::milliseconds(m_timeoutMs), m_never);
}

bool Setup::logIn(int n, std::vector<std::unique_ptr<Dealer>> &dealers, QString &error) const
{
    const QList<server::YukBayisi> logins = server::yukBayileri(n);
    dealers.clear();
    for (qsizetype i = 0; i < logins.size(); ++i)
        dealers.push_back(std::make_unique<Dealer>());
    std::vector<QString> errors(size_t(logins.size()));
    std::atomic<bool> unreachable{false};
    std::atomic<qsizetype> nextDealer{0};
    // A login waits for a deliberately slow password hash on the server;
    // a few at a time keep its workers busy without queueing them all.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (qsizetype i = nextDealer++; i < logins.size(); i = nextDealer++) {
                const server::YukBayisi &l = logins.at(i);
                Dealer &d = *dealers[size_t(i)];
                const CallResult r = call(bare(
                    "OturumAc", {Value::text(l.workstation), Value::text(l.user), Value::text(l.password)}));
                if (r.outcome == Outcome::Refused || r.outcome == Outcome::Failed)
                    unreachable = true;
                if (r.outcome != Outcome::Answer || r.values.size() != 2 ||
                    r.values.first().kind() != wire::Kind::Text ||
                    r.values.last().kind() != wire::Kind::Object) {
                    errors[size_t(i)] = QStringLiteral("%1 could not log in: %2").arg(l.user, why(r));
                    continue;
                }
                std::unique_ptr<TSonucBilgisi> record;
                try {
                    record = fromJsonAs<TSonucBilgisi>(r.values.last().asObjectJson());
                } catch (const wire::WireError &e) {
                    errors[size_t(i)] =
                        QStringLiteral("%1: unreadable login record: %2").arg(l.user, e.message());
                    continue;
                }
                d.key = r.values.first().asText();
                if (!record || record->ADI() != l.user || d.key.isEmpty() || record->CARINO() <= 0) {
                    errors[size_t(i)] =
                        QStringLiteral("%1 was refused from workstation %2").arg(l.user, l.workstation);
                    continue;
                }
                d.user = l.user;
                d.record = r.values.last().asObjectJson();
                d.carino = record->CARINO();
                d.sirano = record->Sirano();
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (const QString &e : errors) {
        if (!e.isEmpty() && unreachable) {
            error = e + QStringLiteral("\nIs the server running on that port?");
            return false;
        }
        if (!e.isEmpty()) {
            error = e + QStringLiteral("\nThe server must hold the generated load dealers: start it with "
                                       "--load-dealers %1 (or more) on a new data folder, or use --start.")
                            .arg(n);
            return false;
        }
    }
    return true;
}

bool Setup::prepare(Dealer &dealer, Shared &shared, QStringList &notes, QString &error) const
{
    QSet<qint32> seen;
    auto check = [&](const char *const *texts, size_t count, QStringList &kept, bool collect,
                     const QString &label) -> bool {
        QStringList counts;
        for (size_t i = 0; i < count; ++i) {
            const QString text = QString::fromUtf8(texts[i]);
            const CallResult r =
                call(as(dealer, "StokAraGetir", {Value::text(text), Value::object(dealer.record)}));
            const Table *t = table(r);
            if (!t) {
                error = QStringLiteral("search for \"%1\" failed: %2").arg(text, why(r));
                return false;
            }
            counts << QStringLiteral("%1 (%2)").arg(text).arg(t->recordCount());
            if (t->recordCount() == 0)
                continue;
            kept << text;
            if (!collect)
                continue;
            const int no = t->indexOf(QStringLiteral("STOK_STOKNO"));
            const int barkod = t->indexOf(QStringLiteral("BARKOD"));
            const int adi = t->indexOf(QStringLiteral("ADI"));
            const int kdv = t->indexOf(QStringLiteral("KDV"));
            const int fiyat = t->indexOf(QStringLiteral("FIYAT"));
            if (no < 0 || barkod < 0 || adi < 0 || kdv < 0 || fiyat < 0) {
                error = QStringLiteral("the search answer lacks the item columns");
                return false;
            }
            // A few from every text, so the adds touch many brands.
            const qsizetype take = std::min<qsizetype>(t->recordCount(), qsizetype(itemLimit / count));
            for (qsizetype row = 0; row < take; ++row) {
                const qint32 stokno = t->column(no).int32At(row);
                if (seen.contains(stokno))
                    continue;
                seen.insert(stokno);
                shared.items.push_back(Item{stokno, t->column(barkod).textAt(row), t->column(adi).textAt(row),
                                            t->column(kdv).doubleAt(row), t->column(fiyat).doubleAt(row)});
            }
        }
        notes << label + counts.join(QStringLiteral(", "));
        if (kept.isEmpty()) {
            error = QStringLiteral("none of the %1 texts finds anything on this server").arg(label.trimmed());
            return false;
        }
        return true;
    };
    if (!check(searchTexts, std::size(searchTexts), shared.searchTexts, true,
               QStringLiteral("search texts (hits): ")) ||
        !check(stockTexts, std::size(stockTexts), shared.stockTexts, false,
               QStringLiteral("stock texts (hits): ")))
        return false;
    if (shared.items.empty()) {
        error = QStringLiteral("the searches found no items to add");
        return false;
    }

    // The order form: the delivery kind it preselects (the second), the
    // first cargo kind and its first firm.
    const CallResult teslim = call(as(dealer, "TeslimVer", {}));
    const CallResult kargo = call(as(dealer, "KargoVer", {}));
    const Table *tt = table(teslim);
    const Table *kt = table(kargo);
    if (!tt || !kt || tt->recordCount() == 0 || kt->recordCount() == 0) {
        error = QStringLiteral("no delivery or cargo kinds: %1 %2").arg(why(teslim), why(kargo));
        return false;
    }
    shared.teslim = intAt(*tt, "TESLIMID", std::min<qsizetype>(1, tt->recordCount() - 1));
    shared.kargo = intAt(*kt, "KARGOID", 0);
    const CallResult firmalar = call(as(dealer, "KargolarVer", {Value::int32(shared.kargo)}));
    const Table *ft = table(firmalar);
    if (!ft || ft->recordCount() == 0) {
        error = QStringLiteral("no cargo firm of kind %1: %2").arg(shared.kargo).arg(why(firmalar));
        return false;
    }
    shared.firma = intAt(*ft, "SIRANO", 0);
    notes << QStringLiteral("order form: delivery kind %1, cargo kind %2, firm %3; %4 items to add from")
                 .arg(shared.teslim)
                 .arg(shared.kargo)
                 .arg(shared.firma)
                 .arg(shared.items.size());
    return true;
}

bool Setup::fillBaskets(const std::vector<std::unique_ptr<Dealer>> &dealers, const Shared &shared,
                        QString &error) const
{
    std::vector<QString> errors(dealers.size());
    std::atomic<size_t> nextDealer{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (size_t i = nextDealer++; i < dealers.size(); i = nextDealer++) {
                Dealer &d = *dealers[i];
                for (quint32 k = 0; k < 2; ++k) {
                    const CallResult r = call(makeRequest(Op::Add, d, shared, quint32(i * 7 + k)));
                    QString wrong;
                    if (r.outcome != Outcome::Answer ||
                        judgeAnswer(Op::Add, d, r.values, wrong) != Verdict::Ok) {
                        errors[i] = QStringLiteral("%1: first add failed: %2")
                                        .arg(d.user, wrong.isEmpty() ? why(r) : wrong);
                        break;
                    }
                }
                const CallResult r = call(makeRequest(Op::Read, d, shared, 0));
                QString wrong;
                if (errors[i].isEmpty() && (r.outcome != Outcome::Answer ||
                                            judgeAnswer(Op::Read, d, r.values, wrong) != Verdict::Ok))
                    errors[i] = QStringLiteral("%1: first basket read failed: %2")
                                    .arg(d.user, wrong.isEmpty() ? why(r) : wrong);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (const QString &e : errors) {
        if (!e.isEmpty()) {
            error = e;
            return false;
        }
    }
    return true;
}

} // namespace zelvora::load
