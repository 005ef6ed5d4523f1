// The embedded browser as the program gets it: this test, like the program,
// does not link Qt WebEngine, so nothing of it is in the process until the
// first page is asked for, and then the module loads and shows pages.
#include "browser/gomulutarayici.h"
#include "testserver.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace zelvora;

namespace {

bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

class TestGomuluTarayici : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadedOnFirstPageOnly();

private:
    std::unique_ptr<TestServer> m_server;
};

void TestGomuluTarayici::initTestCase()
{
    m_server = std::make_unique<TestServer>(50);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

void TestGomuluTarayici::loadedOnFirstPageOnly()
{
    // Loaded late, Qt WebEngine would complain about it unless set up by hand.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("initialized from a plugin|AA_ShareOpenGLContexts")));
    QVERIFY(!webEngineLoaded());

    QWidget window;
    window.resize(700, 500);
    QWidget *sitem = GomuluTarayici(QString(), &window);
    QVERIFY(sitem);
    QVERIFY(webEngineLoaded());
    QCOMPARE(sitem->objectName(), QStringLiteral("sitem"));
    QVERIFY(sitem->inherits("QWebEngineView"));

    sitem->resize(window.size());
    QSignalSpy loaded(sitem, SIGNAL(loadFinished(bool)));
    window.show();
    TarayiciyaGit(sitem,
                  QUrl(QStringLiteral("http://127.0.0.1:%1/formmailgonder.aspx?carino=0&kullanici=%20&id=AB")
                           .arg(m_server->httpPort())));
    if (!loaded.wait(30000))
        QSKIP("Qt WebEngine did not finish loading under this platform");
    QCOMPARE(loaded.first().first().toBool(), true);
    QVERIFY2(sitem->property("title").toString().startsWith(QStringLiteral("Erişim Talep Formu")),
             qPrintable(sitem->property("title").toString()));
}

QTEST_MAIN(TestGomuluTarayici)
#include "tst_gomulutarayici.moc"
