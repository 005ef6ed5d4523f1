// docs/protocol.md lists the operations exactly as the catalogue has them,
// every operation says what it means, and the table columns the catalogue
// documents are the ones a real server answers with.
#include "service/connection.h"
#include "testserver.h"
#include "wire/catalogue.h"
#include "wire/objects.h"
#include "wire/protokolbelgesi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

using namespace zelvora;
using namespace zelvora::wire;

namespace {

const QString BasIsareti =
    QStringLiteral("<!-- operations: generated from src/wire/catalogue.cpp, do not edit -->");
const QString SonIsareti = QStringLiteral("<!-- operations: end -->");

// The page lies two folders above this file, wherever the checkout is.
QString belgeYolu()
{
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../../docs/protocol.md"));
}

bool tabloCevabi(const Operation &op)
{
    return op.form == ResultForm::Reader || op.form == ResultForm::Packet;
}

// The columns as the catalogue writes them: "NAME Kind" or "NAME Kind(size)".
QString sutunMetni(const Table &t)
{
    QStringList parts;
    for (int c = 0; c < t.fieldCount(); ++c) {
        const FieldDef &d = t.column(c).def();
        QString s = d.name + QLatin1Char(' ') + fieldKindName(d.kind);
        if (d.size > 0)
            s += QStringLiteral("(%1)").arg(d.size);
        parts << s;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

class TestProtokolBelgesi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyOperationSaysWhatItMeans();
    void pageListsTheCatalogue();
    void columnsAreWhatTheServerAnswers_data();
    void columnsAreWhatTheServerAnswers();

private:
    TestServer m_server{60};
};

void TestProtokolBelgesi::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestProtokolBelgesi::everyOperationSaysWhatItMeans()
{
    for (const Operation &op : catalogue()) {
        QVERIFY2(op.meaning && *op.meaning, op.name);
        // Only table answers have columns, and every one of them lists its own.
        QVERIFY2(tabloCevabi(op) == (op.columns != nullptr), op.name);
        if (op.columns)
            QVERIFY2(*op.columns, op.name);
    }
}

void TestProtokolBelgesi::pageListsTheCatalogue()
{
    QFile file(belgeYolu());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString page = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype bas = page.indexOf(BasIsareti);
    QVERIFY2(bas >= 0, "the page has no start marker of the operations");
    const qsizetype govde = bas + BasIsareti.size() + 1; // the marker's own line break
    const qsizetype son = page.indexOf(SonIsareti, govde);
    QVERIFY2(son >= 0, "the page has no end marker of the operations");

    const QString beklenen = islemTablosu();
    if (qEnvironmentVariable("ZELVORA_BELGEYI_YAZ") == QLatin1String("1")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((page.left(govde) + beklenen + page.mid(son)).toUtf8());
        file.close();
        qInfo("rewrote the operations of %s", qPrintable(file.fileName()));
        return;
    }
    QVERIFY2(page.mid(govde, son - govde) == beklenen,
             "docs/protocol.md's operations differ from src/wire/catalogue.cpp; run this test with "
             "ZELVORA_BELGEYI_YAZ=1 to rewrite them, then review the page");
}

void TestProtokolBelgesi::columnsAreWhatTheServerAnswers_data()
{
    QTest::addColumn<QString>("name");
    for (const Operation &op : catalogue()) {
        if (tabloCevabi(op))
            QTest::newRow(op.name) << QString::fromLatin1(op.name);
    }
}

// Inputs of 0, empty texts and an empty login record name nothing the demo
// dealer may see; a refusal still answers every column, so the shape is the
// same as for a real answer.
void TestProtokolBelgesi::columnsAreWhatTheServerAnswers()
{
    QFETCH(QString, name);
    const Operation *op = findOperation(QStringView(name));
    QVERIFY(op);
    Values params;
    for (const Param &p : op->params) {
        if (p.out)
            continue;
        switch (p.kind) {
        case Kind::Text:
            params << Value::text(QString());
            break;
        case Kind::Int32:
            params << Value::int32(0);
            break;
        case Kind::Double:
            params << Value::real(0);
            break;
        case Kind::Object: {
            TSonucBilgisi record;
            params << Value::object(toJson(&record));
            break;
        }
        default:
            QFAIL("a parameter kind this test cannot fill");
        }
    }
    auto c = m_server.openConnection();
    const Values answer = c->execute(op->command(), params);
    QVERIFY(!answer.isEmpty());
    // Column by column: a whole list would be cut short in the message.
    const QStringList server = sutunMetni(*answer.last().asTable()).split(QStringLiteral(", "));
    const QStringList belge = QString::fromUtf8(op->columns).split(QStringLiteral(", "));
    const QString yok = QStringLiteral("(none)");
    for (qsizetype k = 0; k < std::max(server.size(), belge.size()); ++k) {
        QVERIFY2(server.value(k, yok) == belge.value(k, yok),
                 qPrintable(QStringLiteral("column %1: the server answers \"%2\", the catalogue says \"%3\"")
                                .arg(k + 1)
                                .arg(server.value(k, yok), belge.value(k, yok))));
    }
}

QTEST_GUILESS_MAIN(TestProtokolBelgesi)
#include "tst_protokolbelgesi.moc"
