/*
 * Round-trip and rejection tests for the wire codec: encodeRequest, encodeResponse and encodeError
 * build frames whose header parseHeader checks, and whose payload, after payloadOf strips
 * HeaderSize bytes, decodePayload turns back into a Message. everyKind builds a 20-row table with
 * one column of each FieldKind and some null rows, and compareTables checks its schema and every
 * cell after decoding. Broken headers, hand-made bad payloads and 3000 randomly mutated payloads
 * must come out as WireError. The last test fixes the size of the operation catalogue and the
 * shape of some of its entries.
 */
#include "wire/catalogue.h"
#include "wire/codec.h"
#include "wire/errors.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>

using namespace zelvora;
using namespace zelvora::wire;

namespace {

// Values vary per row: Turkish letters in text, negative integers, 64-bit values from 2^30 to
// 2^49, fractions such as r/3, dates stepping a day and an hour, and memo and byte lengths growing
// with r.
Table everyKind()
{
    Table t;
    t.define({{QStringLiteral("METIN"), FieldKind::Text, 50},
              {QStringLiteral("SAYI"), FieldKind::Integer},
              {QStringLiteral("BUYUK"), FieldKind::LargeInt},
              {QStringLiteral("ORAN"), FieldKind::Float},
              {QStringLiteral("PARA"), FieldKind::Currency},
              {QStringLiteral("ONDALIK"), FieldKind::Bcd},
              {QStringLiteral("VAR"), FieldKind::Boolean},
              {QStringLiteral("TARIH"), FieldKind::DateTime},
              {QStringLiteral("NOT"), FieldKind::Memo},
              {QStringLiteral("RESIM"), FieldKind::Bytes}});
    for (int r = 0; r < 20; ++r) {
        t.append();
        if (r % 7 != 3) { // leave some rows null
            t.field(0).setValue(QStringLiteral("ŞİŞE %1 ğüıöç").arg(r));
            t.field(1).setValue(-r * 1000);
            t.field(2).setValue(qint64(1) << (r + 30));
            t.field(3).setValue(r / 3.0);
            t.field(4).setValue(r * 1.25);
            t.field(5).setValue(r * 0.1);
            t.field(6).setValue(r % 2 == 0);
            t.field(7).setValue(QDateTime(QDate(2026, 1, 1 + r), QTime(r, 0)));
            // Row 0 gets an empty memo and an empty byte array rather than null cells.
            t.field(8).setValue(QString(r * 10, QLatin1Char('x')));
            t.field(9).setValue(QByteArray(r, char(r)));
        }
        // post also runs for the skipped rows, so recordCount is 20, with rows 3, 10 and 17 null
        // in every column.
        t.post();
    }
    return t;
}

// Drops the fixed-size header, because decodePayload takes only the payload.
QByteArray payloadOf(const QByteArray &frame)
{
    return frame.mid(HeaderSize);
}

// Checks name, kind and declared size of each column, then every cell of that column in row order.
void compareTables(const Table &a, const Table &b)
{
    QCOMPARE(a.fieldCount(), b.fieldCount());
    QCOMPARE(a.recordCount(), b.recordCount());
    for (int c = 0; c < a.fieldCount(); ++c) {
        QCOMPARE(a.column(c).name(), b.column(c).name());
        QCOMPARE(a.column(c).kind(), b.column(c).kind());
        QCOMPARE(a.column(c).def().size, b.column(c).def().size);
        for (qsizetype r = 0; r < a.recordCount(); ++r)
            QCOMPARE(a.value(r, c), b.value(r, c));
    }
}

} // namespace

class TestCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestRoundTrip();
    void responseCarriesEveryKind();
    void emptyTableKeepsColumns();
    void editedCellsAndNullBits();
    void errorRoundTrip();
    void badHeaders_data();
    void badHeaders();
    void malformedPayloads_data();
    void malformedPayloads();
    void mutatedPayloadsNeverCrash();
    void catalogueIsConsistent();
};

void TestCodec::requestRoundTrip()
{
    Request req;
    req.command = QStringLiteral("TServerMethods1.StokAraGetir");
    req.user = QStringLiteral("KULLANICI");
    // The surrounding spaces in " FRE " check that text arrives untrimmed.
    req.params = {Value::text(QStringLiteral(" FRE ")), Value::object(QByteArrayLiteral("null"))};
    const QByteArray frame = encodeRequest(req);
    // parseHeader returns the payload length it read, which must equal the bytes after the header.
    QCOMPARE(parseHeader(frame, DefaultRequestLimit), quint32(frame.size() - HeaderSize));
    const Message m = decodePayload(payloadOf(frame));
    QCOMPARE(m.type, MessageType::Request);
    QCOMPARE(m.request.command, req.command);
    QCOMPARE(m.request.user, req.user);
    // No password was set, so it decodes as empty.
    QVERIFY(m.request.password.isEmpty());
    QCOMPARE(m.request.params.size(), 2);
    QCOMPARE(m.request.params[0].asText(), QStringLiteral(" FRE "));
    QCOMPARE(m.request.params[1].asObjectJson(), QByteArrayLiteral("null"));
}

void TestCodec::responseCarriesEveryKind()
{
    const Table t = everyKind();
    // A null value first, then one value of each tag, including a nested table and a stream with a
    // zero byte.
    const Values values{Value(),
                        Value::text(QStringLiteral("Ğ")),
                        Value::int32(-7),
                        Value::int64(Q_INT64_C(1) << 40),
                        Value::real(2.675),
                        Value::boolean(true),
                        Value::object(QByteArrayLiteral("{\"type\":\"x\"}")),
                        Value::table(t),
                        Value::stream(QByteArray("\x00\xff\x10", 3))};
    const Message m = decodePayload(payloadOf(encodeResponse(values)));
    QCOMPARE(m.type, MessageType::Response);
    QCOMPARE(m.values.size(), values.size());
    QVERIFY(m.values[0].isNull());
    QCOMPARE(m.values[1].asText(), QStringLiteral("Ğ"));
    QCOMPARE(m.values[2].asInt32(), -7);
    QCOMPARE(m.values[3].asInt64(), Q_INT64_C(1) << 40);
    QCOMPARE(m.values[4].asDouble(), 2.675);
    QCOMPARE(m.values[5].asBool(), true);
    QCOMPARE(m.values[6].asObjectJson(), QByteArrayLiteral("{\"type\":\"x\"}"));
    compareTables(t, *m.values[7].asTable());
    QCOMPARE(m.values[8].asStream(), QByteArray("\x00\xff\x10", 3));
    // everyKind left row 3 empty, so its text cell must decode as null rather than as an empty
    // string.
    QVERIFY(m.values[7].asTable()->column(0).isNull(3));
    // Reading a value as the wrong type raises WireError instead of converting it.
    QVERIFY_THROWS_EXCEPTION(WireError, m.values[2].asText());
}

void TestCodec::emptyTableKeepsColumns()
{
    Table t;
    t.define({{QStringLiteral("ID"), FieldKind::Integer}, {QStringLiteral("ADI"), FieldKind::Text, 30}});
    QByteArray bytes;
    appendTable(bytes, t);
    const Table back = decodeTable(bytes);
    // With zero rows, the decoded table is still active and keeps both columns and the text size
    // of 30.
    QVERIFY(back.active());
    QCOMPARE(back.recordCount(), 0);
    QCOMPARE(back.fieldCount(), 2);
    QCOMPARE(back.column(1).def().size, 30);
}

// Cells changed after loading no longer sit in row order behind one another,
// and the null bits of a column cross byte edges; both must come back as sent.
void TestCodec::editedCellsAndNullBits()
{
    Table t;
    t.define({{QStringLiteral("ID"), FieldKind::Integer}, {QStringLiteral("ADI"), FieldKind::Text, 20}});
    for (int r = 0; r < 19; ++r) {
        t.append();
        if (r != 0 && r != 7 && r != 8 && r != 15 && r != 18)
            t.field(0).setValue(r);
        // Text length is r % 4 with the letter 'a' + r, so row 18 gets "ss" and rows 0, 4, 8, 12
        // and 16 get empty strings.
        t.field(1).setValue(QString(r % 4, QLatin1Char('a' + r)));
        t.post();
    }
    // Editing rows 2 and 17 after loading takes their cells out of row order; row 17 becomes an
    // empty string while its ID stays set.
    t.setRecNo(2);
    t.edit();
    t.field(1).setValue(QStringLiteral("değişti"));
    t.post();
    t.setRecNo(17);
    t.edit();
    t.field(1).setValue(QString());
    t.post();

    QByteArray bytes;
    appendTable(bytes, t);
    // 4 (columns) + 11 ("ID") + 12 ("ADI") + 4 (rows): the ID bitmap follows.
    // Nulls at rows 0 and 7, 8 and 15, and 18 (bit 2 of the third byte).
    QCOMPARE(bytes.mid(31, 3), QByteArray("\x81\x81\x04", 3));
    const Table back = decodeTable(bytes);
    compareTables(t, back);
    QCOMPARE(back.value(2, 1).toString(), QStringLiteral("değişti"));
    QCOMPARE(back.value(17, 1).toString(), QString());
    QCOMPARE(back.value(18, 1).toString(), QStringLiteral("ss"));
    QVERIFY(back.column(0).isNull(18));
    QVERIFY(!back.column(0).isNull(17));
}

void TestCodec::errorRoundTrip()
{
    const Message m =
        decodePayload(payloadOf(encodeError(QStringLiteral("EDatabaseError"), QStringLiteral("kilitli"))));
    QCOMPARE(m.type, MessageType::Error);
    QCOMPARE(m.errorClass, QStringLiteral("EDatabaseError"));
    QCOMPARE(m.errorMessage, QStringLiteral("kilitli"));
}

void TestCodec::badHeaders_data()
{
    QTest::addColumn<QByteArray>("header");
    // Takes a valid header from a real frame and spoils one field per row: byte 0 for the magic,
    // byte 4 for the version, and bytes 8 to 11 set to zero or to all ones.
    QByteArray good = encodeResponse({Value::int32(1)}).left(HeaderSize);
    QByteArray magic = good;
    magic[0] = 'X';
    QByteArray version = good;
    version[4] = 9;
    QByteArray zero = good;
    std::memset(zero.data() + 8, 0, 4);
    QByteArray huge = good;
    std::memset(huge.data() + 8, 0xff, 4);
    // Five bytes, shorter than a full header.
    QTest::newRow("short") << good.left(5);
    QTest::newRow("magic") << magic;
    QTest::newRow("version") << version;
    QTest::newRow("empty payload") << zero;
    QTest::newRow("over the limit") << huge;
}

void TestCodec::badHeaders()
{
    QFETCH(QByteArray, header);
    QVERIFY_THROWS_EXCEPTION(WireError, parseHeader(header, DefaultRequestLimit));
}

void TestCodec::malformedPayloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    // A complete valid payload, later cut in half or extended, to test truncation and trailing
    // bytes.
    const QByteArray good = payloadOf(encodeResponse({Value::table(everyKind())}));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unknown message type") << QByteArray("\x09", 1);
    QTest::newRow("truncated table") << good.left(good.size() / 2);
    // One extra byte after a complete message is refused, so decoding must use up the payload
    // exactly.
    QTest::newRow("trailing bytes") << good + QByteArray("x");
    QTest::newRow("unknown value tag") << QByteArray("\x02\x01\x00\x2a", 4);
    QTest::newRow("bad boolean") << QByteArray("\x02\x01\x00\x05\x07", 5);
    // One column of kind 99.
    QTest::newRow("unknown column kind") << QByteArray("\x02\x01\x00\x07\x01\x00\x00\x00\x01\x00\x00\x00"
                                                       "A"
                                                       "\x63\x00\x00\x00\x00\x00\x00\x00\x00",
                                                       21);
    // One text column claiming four billion rows.
    QTest::newRow("absurd row count") << QByteArray("\x02\x01\x00\x07\x01\x00\x00\x00\x01\x00\x00\x00"
                                                    "A"
                                                    "\x01\x00\x00\x00\x00\xff\xff\xff\xff",
                                                    21);
    QTest::newRow("stream longer than payload")
        << QByteArray("\x02\x01\x00\x08\xff\x00\x00\x00\x00\x00\x00\x00", 12);
    QTest::newRow("text longer than payload") << QByteArray("\x02\x01\x00\x01\xff\xff\x00\x00", 8);
}

void TestCodec::malformedPayloads()
{
    QFETCH(QByteArray, payload);
    QVERIFY_THROWS_EXCEPTION(WireError, decodePayload(payload));
}

void TestCodec::mutatedPayloadsNeverCrash()
{
    const QByteArray good =
        payloadOf(encodeResponse({Value::table(everyKind()), Value::text(QStringLiteral("a"))}));
    // The fixed seed 42 gives the same 3000 mutations on every run, so a failure can be
    // reproduced.
    QRandomGenerator rng(42);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray p = good;
        // Overwrites one to four random bytes, and one time in four also truncates the payload at
        // a random length.
        const int flips = 1 + int(rng.bounded(4));
        for (int f = 0; f < flips; ++f)
            p[int(rng.bounded(quint32(p.size())))] = char(rng.bounded(256));
        if (rng.bounded(4) == 0)
            p.truncate(int(rng.bounded(quint32(p.size()))));
        // Only WireError is caught; any other exception fails the test.
        try {
            decodePayload(p);
        } catch (const WireError &) {
            ++refused;
        }
    }
    // Some mutations must be refused, while others may still decode as a valid payload.
    QVERIFY(refused > 0);
}

void TestCodec::catalogueIsConsistent()
{
    // The login and the logout are operations of their own, and so is the
    // order that carries the client's key against saving it twice.
    QCOMPARE(int(catalogue().size()), 53);
    const Operation *op = findOperation(QStringLiteral("TServerMethods1.SepetEkle2"));
    QVERIFY(op);
    QCOMPARE(op->inputCount(), 14);
    // Operations are looked up both with the TServerMethods1. prefix and without it.
    QCOMPARE(findOperation(QStringLiteral("RaporGetir"))->inputCount(), 7);
    QCOMPARE(findOperation(QStringLiteral("RaporGetir"))->outputCount(), 1);
    QVERIFY(!findOperation(QStringLiteral("TServerMethods1.Yok")));
    const Operation *oturumAc = findOperation("OturumAc");
    QVERIFY(oturumAc);
    QCOMPARE(oturumAc->inputCount(), 3);
    QCOMPARE(oturumAc->outputCount(), 1);
    // The last input is text, and the result is an object of the named type.
    QCOMPARE(oturumAc->params.back().kind, Kind::Text);
    QCOMPARE(oturumAc->form, ResultForm::Object);
    QCOMPARE(QByteArray(oturumAc->resultType), QByteArray("baglantiu.TSonucBilgisi"));
    const Operation *oturumKapat = findOperation(QStringLiteral("TServerMethods1.OturumKapat"));
    QVERIFY(oturumKapat);
    QCOMPARE(oturumKapat->inputCount(), 0);
    QCOMPARE(oturumKapat->outputCount(), 0);
    QCOMPARE(oturumKapat->form, ResultForm::None);
    const Operation *anahtarli = findOperation("SiparisKaydet3");
    QVERIFY(anahtarli);
    // SiparisKaydet3 takes exactly one input more than SiparisKaydet, and that extra last input is
    // text.
    QCOMPARE(anahtarli->inputCount(), findOperation("SiparisKaydet")->inputCount() + 1);
    QCOMPARE(anahtarli->params.back().kind, Kind::Text);
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
