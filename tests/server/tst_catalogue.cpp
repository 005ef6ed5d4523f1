// Every operation of the catalogue answers through the real server with the
// shape the client relies on: out parameters and result of the declared kinds.
#include "server/dispatcher.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "testserver.h"
#include "wire/catalogue.h"
#include "wire/errors.h"
#include "wire/objects.h"

#include <QBuffer>

#include <QTest>
#include <limits>

using namespace zelvora;

namespace {

// A QBuffer that counts reads, to see that a stream of length 0 is never read.
class CountingBuffer : public QBuffer
{
public:
    // Counts readData calls. QIODevice reads go through readData, so a count of zero means no byte
    // was taken from the buffer.
    int reads = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        ++reads;
        return QBuffer::readData(data, maxSize);
    }
};

} // namespace

// Runs the wire catalogue against one TestServer started in initTestCase. Each test opens fresh
// connections through connect(), and m_login holds the JSON of the demo dealer's record, which is
// used wherever an object argument is needed.
class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyOperationHasAHandler();
    void everyOperationAnswersItsDeclaredShape_data();
    void everyOperationAnswersItsDeclaredShape();
    void everyOperationSurvivesHostileInput_data();
    void everyOperationSurvivesHostileInput();
    void clientNeedsAnOpenConnection();
    void resultsStayValidUntilTheSameCommandRunsAgain();
    void streamRule_data();
    void streamRule();
    void streamOfLengthZeroIsNotRead();

private:
    std::unique_ptr<Connection> connect();
    TestServer m_server{300};
    QByteArray m_login;
};

void TestCatalogue::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    auto c = connect();
    TServerMethods1Client client(c.get());
    // The session's own record (the demo dealer's), whatever workstation is named.
    TSonucBilgisi *record = client.BuyukGetir(QStringLiteral("TEST-ISTASYONU"));
    QVERIFY(record);
    QVERIFY(record->Varmi());
    QCOMPARE(record->ADI(), QStringLiteral("DEMO"));
    QVERIFY(record->SIFRE().isEmpty());
    QVERIFY(record->CARINO() > 0);
    // The shape test rebuilds a TSonucBilgisi from this JSON to read CARINO, and object parameters
    // send the JSON unchanged.
    m_login = toJson(record);
}

// Each call opens a new connection to the shared server, so no two tests share connection state.
std::unique_ptr<Connection> TestCatalogue::connect()
{
    return m_server.openConnection();
}

void TestCatalogue::everyOperationHasAHandler()
{
    server::ServerConfig config;
    config.dbPath = m_server.databasePath();
    // A Dispatcher on the test server's database lists the catalogue operations that have no
    // handler, and that list must be empty.
    const server::Dispatcher dispatcher(config);
    QCOMPARE(dispatcher.missingHandlers(), QStringList());
}

void TestCatalogue::everyOperationAnswersItsDeclaredShape_data()
{
    QTest::addColumn<QString>("name");
    // Adds one data row per catalogue operation, named after it.
    for (const wire::Operation &op : wire::catalogue())
        QTest::newRow(op.name) << QString::fromLatin1(op.name);
}

void TestCatalogue::everyOperationAnswersItsDeclaredShape()
{
    QFETCH(QString, name);
    const wire::Operation *op = wire::findOperation(name);
    QVERIFY(op);
    // Plausible inputs: the demo dealer's login record, its account, today.
    auto login = fromJsonAs<TSonucBilgisi>(m_login);
    wire::Values params;
    // Only input parameters are sent; out parameters come back in the answer.
    for (const wire::Param &p : op->params) {
        if (p.out)
            continue;
        switch (p.kind) {
        case wire::Kind::Text:
            params << wire::Value::text(QStringLiteral("FREN"));
            break;
        case wire::Kind::Int32:
            // An Int32 parameter whose name contains carino, or is exactly cario, gets the demo
            // dealer's account; every other Int32 parameter gets 1.
            params << wire::Value::int32(
                QByteArray(p.name).contains("carino") || QByteArray(p.name) == "cario" ? login->CARINO() : 1);
            break;
        case wire::Kind::Double:
            // A Double parameter whose name starts with tarih gets today at midnight as an OLE
            // date; other doubles get 1.0.
            params << wire::Value::real(QByteArray(p.name).startsWith("tarih")
                                            ? toOleDate(QDateTime(QDate::currentDate(), QTime()))
                                            : 1.0);
            break;
        case wire::Kind::Object:
            params << wire::Value::object(m_login);
            break;
        default:
            QFAIL("a parameter kind the catalogue does not use");
        }
    }
    auto c = connect();
    const wire::Values answer = c->execute(op->command(), params);
    // The answer holds one value per out parameter, plus the result last unless the form is None.
    // For example, one out parameter and a Stream result give two values.
    QCOMPARE(answer.size(), op->outputCount() + (op->form == wire::ResultForm::None ? 0 : 1));
    int slot = 0;
    // Out values fill the answer from slot 0, in declaration order.
    for (const wire::Param &p : op->params) {
        if (p.out)
            QCOMPARE(answer.at(slot++).kind(), p.kind);
    }
    if (op->form == wire::ResultForm::None)
        return;
    const wire::Value &result = answer.last();
    QCOMPARE(result.kind(), op->result);
    switch (op->form) {
    case wire::ResultForm::Stream:
        // For a Stream result, the first answer value is the announced length and must equal the
        // stream's byte count.
        QCOMPARE(answer.first().asInt64(), qint64(result.asStream().size()));
        break;
    case wire::ResultForm::Reader:
    case wire::ResultForm::Packet:
        QVERIFY(result.asTable());
        QVERIFY(result.asTable()->fieldCount() > 0);
        break;
    case wire::ResultForm::Object:
        // An Object result may be the JSON null; any other value must parse and name the declared
        // result type.
        if (result.asObjectJson() != "null") {
            const auto object = fromJson(result.asObjectJson());
            QVERIFY(object);
            QCOMPARE(object->typeName(), QString::fromLatin1(op->resultType));
        }
        break;
    default:
        break;
    }
}

void TestCatalogue::everyOperationSurvivesHostileInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("variant");
    for (const wire::Operation &op : wire::catalogue()) {
        for (const char *variant : {"empty", "negative", "huge"})
            QTest::addRow("%s %s", op.name, variant) << QString::fromLatin1(op.name) << int(qstrlen(variant));
    }
}

void TestCatalogue::everyOperationSurvivesHostileInput()
{
    // Whatever the values, the answer is a result or an error answer, and the
    // server goes on serving.
    QFETCH(QString, name);
    QFETCH(int, variant);
    // Any other length, here 4, falls through to the huge values.
    const bool empty = variant == 5, negative = variant == 8;
    const wire::Operation *op = wire::findOperation(name);
    wire::Values params;
    for (const wire::Param &p : op->params) {
        if (p.out)
            continue;
        switch (p.kind) {
        case wire::Kind::Text:
            // Empty sends a null string. Negative sends quotes, comment and wildcard marks, a
            // backslash, an embedded NUL and a non-ASCII letter. Huge sends 100000 copies of one
            // character.
            params << wire::Value::text(empty      ? QString()
                                        : negative ? QStringLiteral("' OR 1=1 -- %_\\\"\u0000ş")
                                                   : QString(100000, QChar(0x15f)));
            break;
        case wire::Kind::Int32:
            params << wire::Value::int32(empty ? 0 : negative ? -1 : std::numeric_limits<qint32>::max());
            break;
        case wire::Kind::Double:
            // Doubles get zero, negative infinity or NaN.
            params << wire::Value::real(empty      ? 0.0
                                        : negative ? -std::numeric_limits<double>::infinity()
                                                   : std::numeric_limits<double>::quiet_NaN());
            break;
        case wire::Kind::Object:
            // Only the empty variant sends a null object; the other variants send the demo login.
            params << (empty ? wire::Value::nullObject() : wire::Value::object(m_login));
            break;
        default:
            break;
        }
    }
    auto c = connect();
    // A RemoteError with a message counts as an accepted answer; any other exception fails the
    // test.
    try {
        c->execute(op->command(), params);
    } catch (const wire::RemoteError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    // A fresh connection running KayanYaziGetir shows that the server still answers after the
    // hostile call.
    QVERIFY(!connect()->execute(QStringLiteral("TServerMethods1.KayanYaziGetir"), {}).isEmpty());
}

void TestCatalogue::clientNeedsAnOpenConnection()
{
    // A default-built Connection is not open, so building a client on it must throw
    // ConnectionError with this exact message.
    Connection closed;
    try {
        TServerMethods1Client client(&closed);
        QFAIL("a client on a closed connection must not be made");
    } catch (const ConnectionError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
    }
}

void TestCatalogue::resultsStayValidUntilTheSameCommandRunsAgain()
{
    auto c = connect();
    TServerMethods1Client client(c.get());
    // The client hands back results as pointers. The test keeps three of them, runs two other
    // operations, and then uses all three.
    TableReader *teslim = client.TeslimVer();
    TSonucBilgisi *record = client.BuyukGetir(QStringLiteral("TEST-ISTASYONU"));
    qint64 length = 0;
    QIODevice *banner = client.BannerResimVer(length);
    // Other operations in between leave the earlier results alone.
    client.KayanYaziGetir();
    client.KargoVer();
    QVERIFY(teslim->columnCount() >= 2);
    QVERIFY(teslim->next());
    QVERIFY(!record->ADI().isEmpty());
    // The banner stream still yields exactly the announced length.
    QCOMPARE(CopyAnnouncedStream(banner, length).value_or(QByteArray()).size(), length);
    // An object argument is consumed: the caller hands over a copy.
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->Kopyala(*record);
    // SepetSayisi takes ownership of its object argument, so after the move the local pointer is
    // empty.
    QVERIFY(client.SepetSayisi(std::move(copy)) >= 0);
    QVERIFY(!copy);
}

void TestCatalogue::streamRule_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<bool>("used");
    // used says whether CopyAnnouncedStream must return bytes, which happens only when the stream
    // holds exactly the announced length.
    QTest::newRow("exact, several chunks") << 2500 << qint64(2500) << true;
    QTest::newRow("exact multiple of the chunk") << 2048 << qint64(2048) << true;
    QTest::newRow("one byte") << 1 << qint64(1) << true;
    QTest::newRow("fewer bytes than announced") << 1000 << qint64(1001) << false;
    QTest::newRow("more bytes than announced") << 1500 << qint64(1000) << false;
    QTest::newRow("announced zero") << 100 << qint64(0) << false;
}

void TestCatalogue::streamRule()
{
    QFETCH(int, size);
    QFETCH(qint64, announced);
    QFETCH(bool, used);
    QBuffer stream;
    stream.setData(QByteArray(size, 'z'));
    stream.open(QIODevice::ReadOnly);
    // A copy that did not rewind would see only size/2 bytes, for example 1250 of 2500, and so
    // would fail the exact-length rule.
    stream.seek(size / 2); // the rule rewinds first
    const auto bytes = CopyAnnouncedStream(&stream, announced);
    QCOMPARE(bytes.has_value(), used);
    if (used)
        QCOMPARE(bytes->size(), size);
}

void TestCatalogue::streamOfLengthZeroIsNotRead()
{
    CountingBuffer stream;
    stream.setData(QByteArray(10, 'x'));
    stream.open(QIODevice::ReadOnly);
    // An announced length of 0 yields no value and must not touch the stream.
    QVERIFY(!CopyAnnouncedStream(&stream, 0));
    QCOMPARE(stream.reads, 0);
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
