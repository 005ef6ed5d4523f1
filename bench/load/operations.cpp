/*
 * Builds the wire request for each operation of the mix from a dealer and the shared setup data,
 * and judges the answers the server sends back. makeRequest and judgeAnswer share the dealer's
 * basket lines under his mutex: a Read's answer replaces them, a Mark picks one of them, and a
 * successful Order clears them. The mix helpers give each operation its name, turn "name=weight"
 * text into weights in Op order, and write weights back out in the same form.
 */
#include "operations.h"

#include "table/table.h"

#include <QUuid>

namespace zelvora::load {

namespace {

using wire::Value;

QString command(const char *name)
{
    // For example, "StokAraGetir" becomes "TServerMethods1.StokAraGetir".
    return QStringLiteral("TServerMethods1.") + QLatin1String(name);
}

wire::Request request(const Dealer &dealer, const char *name, wire::Values params)
{
    wire::Request r;
    r.command = command(name);
    // Every call carries the dealer's user name, with his session key sent as the password.
    r.user = dealer.user;
    r.password = dealer.key;
    r.params = std::move(params);
    return r;
}

// Yields the table only when the answer is exactly one Table value; anything else gives null,
// which the judges count as Wrong.
const Table *tableOf(const wire::Values &values)
{
    if (values.size() != 1 || values.first().kind() != wire::Kind::Table)
        return nullptr;
    return values.first().asTable().get();
}

} // namespace

const char *opName(Op op)
{
    switch (op) {
    case Op::Search:
        return "search";
    case Op::Stock:
        return "stock";
    case Op::Add:
        return "add";
    case Op::Read:
        return "read";
    case Op::Mark:
        return "mark";
    case Op::Order:
        return "order";
    }
    // Fallback for a value outside the six ops.
    return "?";
}

Mix defaultMix()
{
    // In Op order: search 40, stock 20, add 15, read 15, mark 5, order 5, which add up to 100.
    return {40, 20, 15, 15, 5, 5};
}

bool parseMix(const QString &text, Mix &mix, QString &error)
{
    // Starts from all zeros, so ops left unnamed weigh 0, and `mix` is written only after the
    // whole text has passed.
    Mix parsed{};
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A part without "=" gives -1 here; left(-1) keeps the whole part, but the weight is never
        // marked ok, so the part is rejected. A part such as "=5" has an empty name and is
        // rejected as well.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString name = part.left(eq).trimmed();
        bool ok = false;
        const int weight = eq > 0 ? part.mid(eq + 1).trimmed().toInt(&ok) : 0;
        int index = -1;
        for (int i = 0; i < OpCount; ++i) {
            if (name == QLatin1String(opName(Op(i))))
                index = i;
        }
        // Each weight is capped at 1000000, so the six of them add up without overflowing an int.
        if (index < 0 || !ok || weight < 0 || weight > 1000000) {
            error = QStringLiteral("--mix: \"%1\" is not NAME=WEIGHT with NAME one of "
                                   "search, stock, add, read, mark, order")
                        .arg(part);
            return false;
        }
        // A name given twice keeps its last weight.
        parsed[size_t(index)] = weight;
    }
    int total = 0;
    for (int w : parsed)
        total += w;
    // For example, "search=0,read=0" fails here.
    if (total == 0) {
        error = QStringLiteral("--mix: every weight is 0");
        return false;
    }
    mix = parsed;
    return true;
}

QString mixText(const Mix &mix)
{
    QStringList parts;
    // Lists every op, zero weights included, in the form parseMix reads back.
    for (int i = 0; i < OpCount; ++i)
        parts << QStringLiteral("%1=%2").arg(QLatin1String(opName(Op(i)))).arg(mix[size_t(i)]);
    return parts.join(QLatin1Char(','));
}

wire::Request makeRequest(Op op, Dealer &dealer, const Shared &shared, quint32 pick)
{
    switch (op) {
    case Op::Search:
    case Op::Stock: {
        // `pick` chooses the text cyclically: with 8 texts, pick 19 gives the text at index 3.
        const QStringList &texts = op == Op::Search ? shared.searchTexts : shared.stockTexts;
        return request(
            dealer, "StokAraGetir",
            {Value::text(texts.at(qsizetype(pick % quint32(texts.size())))), Value::object(dealer.record)});
    }
    case Op::Add: {
        // As the stock list's line dialog sends it: the dealer's own record
        // and customer, the item as listed; the server prices it itself.
        const Item &k = shared.items[pick % shared.items.size()];
        return request(dealer, "SepetEkle2",
                       {Value::object(dealer.record), Value::int32(dealer.carino), Value::int32(k.stokno),
                        Value::text(k.barkod), Value::text(k.adi), Value::real(1 + pick % 3),
                        Value::real(k.kdv), Value::real(k.fiyat), Value::real(10),
                        Value::int32(dealer.sirano), Value::int32(0), Value::real(5), Value::real(0),
                        Value::real(0)});
    }
    case Op::Read:
        return request(dealer, "SepetVer2", {Value::int32(dealer.carino)});
    case Op::Mark: {
        qint32 line = 0;
        {
            const std::lock_guard lock(dealer.mutex);
            if (!dealer.lines.empty())
                line = dealer.lines[pick % dealer.lines.size()];
        }
        return request(dealer, "SepetSecimGuncelle", {Value::int32(line), Value::int32(1)});
    }
    case Op::Order:
        // The basket page's order: a fresh key for each order, the delivery
        // kind, cargo kind and firm of the order form, the note typed.
        return request(dealer, "SiparisKaydet3",
                       {Value::object(dealer.record), Value::int32(dealer.carino),
                        Value::int32(shared.teslim), Value::int32(shared.kargo),
                        Value::text(QStringLiteral("Yük testi siparişi")), Value::int32(dealer.sirano),
                        Value::int32(shared.firma),
                        Value::text(QUuid::createUuid().toString(QUuid::WithoutBraces))});
    }
    // An op outside the six gets an empty request.
    return {};
}

Verdict judgeAnswer(Op op, Dealer &dealer, const wire::Values &values, QString &why)
{
    switch (op) {
    case Op::Search:
    case Op::Stock: {
        const Table *t = tableOf(values);
        if (!t) {
            why = QStringLiteral("no table in the answer");
            return Verdict::Wrong;
        }
        // A table without records is the ordinary no-hit answer, counted as Empty and not as
        // Wrong.
        return t->recordCount() > 0 ? Verdict::Ok : Verdict::Empty;
    }
    case Op::Add:
        // Only a single Int32 equal to 1 counts as success; any other Int32 is reported with its
        // value.
        if (values.size() == 1 && values.first().kind() == wire::Kind::Int32 && values.first().asInt32() == 1)
            return Verdict::Ok;
        why = values.size() == 1 && values.first().kind() == wire::Kind::Int32
                  ? QStringLiteral("SepetEkle2 answered %1").arg(values.first().asInt32())
                  : QStringLiteral("SepetEkle2 answered no Int32");
        return Verdict::Wrong;
    case Op::Read: {
        const Table *t = tableOf(values);
        // A table without a SIRANO column is not taken for a basket.
        const int sirano = t ? t->indexOf(QStringLiteral("SIRANO")) : -1;
        if (sirano < 0) {
            why = QStringLiteral("no basket table in the answer");
            return Verdict::Wrong;
        }
        std::vector<qint32> lines;
        const Column &c = t->column(sirano);
        // Keeps at most the first 64 SIRANO values, so in a basket of 100 lines, marks pick only
        // from the first 64.
        for (qsizetype r = 0; r < t->recordCount() && lines.size() < 64; ++r)
            lines.push_back(c.int32At(r));
        const bool empty = lines.empty();
        // The new lines replace the old ones whole, even when empty, so an emptied basket stops
        // marks until a later read finds lines.
        const std::lock_guard lock(dealer.mutex);
        dealer.lines = std::move(lines);
        return empty ? Verdict::Empty : Verdict::Ok;
    }
    case Op::Mark:
        // A mark is answered with no values at all.
        if (values.isEmpty())
            return Verdict::Ok;
        why = QStringLiteral("SepetSecimGuncelle answered a value");
        return Verdict::Wrong;
    case Op::Order:
        if (values.size() == 1 && values.first().kind() == wire::Kind::Bool) {
            // A false answer, as when nothing was marked, counts as the ordinary Empty.
            if (!values.first().asBool())
                return Verdict::Empty;
            // The marked lines left the basket; the page reloads without them.
            const std::lock_guard lock(dealer.mutex);
            dealer.lines.clear();
            return Verdict::Ok;
        }
        why = QStringLiteral("SiparisKaydet3 answered no Boolean");
        return Verdict::Wrong;
    }
    return Verdict::Wrong;
}

} // namespace zelvora::load
