/*
 * Checks the request-form window Tformistekyeni against one local TestServer, which initTestCase
 * starts and every test shares. Each test builds its own window and points it at a form address
 * with Git. It then reads back adres(), the embedded QWebEngineView found by the object name
 * "sitem", or the button "Button1". Tests that need a real page load wait on loadFinished and skip
 * when Qt WebEngine never reports one, so the address checks still run where the browser engine
 * cannot load. The TLS test starts a second server of its own, with its keys in a temporary
 * directory.
 */
#include "requests/formistekyeni.h"
#include "scriptedseams.h"
#include "service/urlkodla.h"
#include "testserver.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using namespace zelvora;

namespace {

// The address the login builds for an unknown workstation.
QUrl requestFormAddress(quint16 httpPort, const QString &id)
{
    // Only the id goes through UrlKodla; the other query items are fixed text, with kullanici
    // already written as %20. The test ids hold characters that have a meaning inside a query, so
    // an id such as "A&B C" only comes back whole from queryItemValue if UrlKodla encoded it.
    return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(httpPort) +
                QStringLiteral("/formmailgonder.aspx?carino=0&kullanici=%20&id=") + UrlKodla(id));
}

} // namespace

class TestWebWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void shape();
    void addressKept_data();
    void addressKept();
    void formShowsWorkstation_data();
    void formShowsWorkstation();
    void kapatCloses();
    void formOverTls_data();
    void formOverTls();

private:
    std::unique_ptr<TestServer> m_server;
};

void TestWebWindow::initTestCase()
{
    m_server = std::make_unique<TestServer>(50);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

void TestWebWindow::shape()
{
    // A new window, before any Git, has a fixed size, is modal, has both named children and has an
    // empty adres().
    Tformistekyeni window;
    QCOMPARE(window.size(), QSize(780, 555));
    QVERIFY(window.isModal());
    auto *sitem = window.findChild<QWebEngineView *>(QStringLiteral("sitem"));
    QVERIFY(sitem);
    auto *kapat = window.findChild<QPushButton *>(QStringLiteral("Button1"));
    QVERIFY(kapat);
    QCOMPARE(kapat->text(), QStringLiteral("Kapat"));
    QVERIFY(window.adres().isEmpty());
}

void TestWebWindow::addressKept_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("plain") << QStringLiteral("ABC123");
    QTest::newRow("ampersand and blank") << QStringLiteral("A&B C");
    QTest::newRow("equals, hash, plus") << QStringLiteral("x=1#2+3");
    QTest::newRow("Turkish letters") << QStringLiteral("İŞÇĞÜÖ-ışçğüö");
}

void TestWebWindow::addressKept()
{
    QFETCH(QString, id);
    const QUrl address = requestFormAddress(m_server->httpPort(), id);
    Tformistekyeni window;
    window.Git(address);
    // adres() must give back exactly the QUrl handed to Git, not a re-encoded form of it.
    QCOMPARE(window.adres(), address);
    // The value reaches the web site as it was, and the rest of the address as given.
    const QUrlQuery query(window.adres());
    // FullyDecoded undoes the percent-encoding, so the row "A&B C" must come back as one value and
    // not be split at the ampersand.
    QCOMPARE(query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), id);
    QCOMPARE(query.queryItemValue(QStringLiteral("carino")), QStringLiteral("0"));
    QCOMPARE(query.queryItemValue(QStringLiteral("kullanici"), QUrl::FullyDecoded), QStringLiteral(" "));
    QCOMPARE(window.adres().path(), QStringLiteral("/formmailgonder.aspx"));
}

void TestWebWindow::formShowsWorkstation_data()
{
    // Reuses the same id rows, so the loaded form is checked with each awkward identifier.
    addressKept_data();
}

void TestWebWindow::formShowsWorkstation()
{
    QFETCH(QString, id);
    Tformistekyeni window;
    // The title is set before loading, so the last check shows that the page title did not replace
    // the window's own.
    window.setWindowTitle(QStringLiteral("Erişim Talebi"));
    auto *sitem = window.findChild<QWebEngineView *>(QStringLiteral("sitem"));
    QVERIFY(sitem);
    // The spy is connected before show and Git, so a fast load cannot finish unseen.
    QSignalSpy loaded(sitem, &QWebEngineView::loadFinished);
    window.show();
    window.Git(requestFormAddress(m_server->httpPort(), id));
    if (!loaded.wait(30000))
        QSKIP(
            "Qt WebEngine did not finish loading under this platform; the address handling is covered above");
    // loadFinished carries a success flag as its only argument; first().first() is that flag for
    // the first load.
    QCOMPARE(loaded.first().first().toBool(), true);
    QVERIFY2(sitem->title().startsWith(QStringLiteral("Erişim Talep Formu")), qPrintable(sitem->title()));

    // The form's workstation field holds the identifier exactly as the program had it.
    QString shown;
    bool answered = false;
    // runJavaScript answers asynchronously. The callback only sets the two locals, and
    // QTRY_VERIFY_WITH_TIMEOUT keeps the event loop turning for up to 15 s until the callback has
    // run.
    sitem->page()->runJavaScript(QStringLiteral("document.getElementById('id').value"),
                                 [&](const QVariant &value) {
                                     shown = value.toString();
                                     answered = true;
                                 });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 15000);
    QCOMPARE(shown, id);
    QCOMPARE(window.windowTitle(), QStringLiteral("Erişim Talebi"));
}

void TestWebWindow::kapatCloses()
{
    Tformistekyeni window;
    window.show();
    // Waiting until the window is exposed makes the click land on a shown widget; otherwise the
    // final not-visible check could pass without the button doing anything.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *kapat = window.findChild<QPushButton *>(QStringLiteral("Button1"));
    QVERIFY(kapat);
    QTest::mouseClick(kapat, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void TestWebWindow::formOverTls_data()
{
    QTest::addColumn<bool>("certificateGiven");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the server's certificate given") << true << true;
    QTest::newRow("no certificate given") << false << false;
}

// The embedded browser shows the server's self-signed pages only when the
// deployment gives that certificate.
void TestWebWindow::formOverTls()
{
    QFETCH(bool, certificateGiven);
    QFETCH(bool, shown);
    QTemporaryDir keys;
    QVERIFY(keys.isValid());
    // A separate TLS server writes its keys into the temporary directory, so the test can pass its
    // certificate on.
    TestServer tlsServer(50, TestServer::tlsArgs(keys.path()));
    QString error;
    QVERIFY2(tlsServer.start(&error), qPrintable(error));
    ScriptedSeams seams;
    if (certificateGiven) {
        QFile file(keys.filePath(QStringLiteral("sunucu.crt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the certificate row fills sunucuSertifikasi; the other row leaves the deployment
        // without a certificate.
        seams.deployment.sunucuSertifikasi = QString::fromUtf8(file.readAll());
    }
    QUrl address = requestFormAddress(tlsServer.httpPort(), QStringLiteral("ABC123"));
    // Same host and port as httpPort(); only the scheme is changed.
    address.setScheme(QStringLiteral("https"));

    Tformistekyeni window;
    auto *sitem = window.findChild<QWebEngineView *>(QStringLiteral("sitem"));
    QVERIFY(sitem);
    QSignalSpy loaded(sitem, &QWebEngineView::loadFinished);
    window.show();
    window.Git(address);
    if (!loaded.wait(30000))
        QSKIP("Qt WebEngine did not finish loading under this platform");
    // Without the certificate the load ends with a false flag and the form title is absent; with
    // it, both checks hold.
    QCOMPARE(loaded.first().first().toBool(), shown);
    QCOMPARE(sitem->title().startsWith(QStringLiteral("Erişim Talep Formu")), shown);
}

QTEST_MAIN(TestWebWindow)
#include "tst_webwindow.moc"
