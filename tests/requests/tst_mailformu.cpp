// The mail form against a real server: its two checks, the send on a worker,
// what the server stores from it (the body's comma-text read back, no
// password), a refused mail, and a window that cannot be closed under a
// running send.
#include "istekortami.h"
#include "requests/mailform.h"
#include "requests/virgullumetin.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <atomic>

using namespace zelvora;

namespace {

// The TUR value that istekSayisi and sonIstek filter ISTEK rows by, so a count taken before a
// click and one taken after it show whether the form stored a mail.
const QString mailTuru = QStringLiteral("MAIL");
// Compared exactly, so the CRLF between the two sentences is part of what the failure dialog must
// show.
const QString hataMesaji = QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !");
const QString tamamMesaji = QStringLiteral("Mail Gönderildi !");
// Milliseconds. It is the wait for gonderimBitti, the QTRY timeout, and how long the held worker
// in gonderimdeKapanmaz blocks on its semaphore before going on by itself.
constexpr int gonderimSuresi = 30000;

} // namespace

// Every slot shares one IstekOrtami, started once in initTestCase, so stored requests and recorded
// dialogs pile up across tests; each test takes counts before it acts and compares differences,
// not totals.
class TestMailFormu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void virgulluMetin_data();
    void virgulluMetin();
    void satirlar_data();
    void satirlar();

    void sekil();
    void kontroller_data();
    void kontroller();
    void gonderim();
    void reddedilenMail();
    void gonderimdeKapanmaz();

private:
    IstekOrtami m_ortam;
};

void TestMailFormu::initTestCase()
{
    QString hata;
    QVERIFY2(m_ortam.baslat(&hata), qPrintable(hata));
}

void TestMailFormu::init()
{
    // The hook set in gonderimdeKapanmaz captures that test's locals by reference, so it is
    // cleared before each test to keep it from running after those locals are gone and from
    // holding later sends.
    m_ortam.seams.onSleep = nullptr;
}

// The rows trace the quoting: an item holding a comma, a quote or a tab is wrapped in quotes with
// inner quotes doubled, so a"b becomes "a""b"; an empty line is an empty item between commas;
// Turkish letters alone do not bring quotes; no lines give an empty string.
void TestMailFormu::virgulluMetin_data()
{
    QTest::addColumn<QStringList>("satirlar");
    QTest::addColumn<QString>("beklenen");
    QTest::newRow("bir kelime, sonra virgül ve boşluk")
        << QStringList{QStringLiteral("Merhaba"), QStringLiteral("fiyat, adet")}
        << QStringLiteral("Merhaba,\"fiyat, adet\"");
    QTest::newRow("tırnak ikilenir") << QStringList{QStringLiteral("a\"b")} << QStringLiteral("\"a\"\"b\"");
    QTest::newRow("boş satır boş öğe")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")} << QStringLiteral("a,,b");
    QTest::newRow("sekme tırnak ister") << QStringList{QStringLiteral("a\tb")} << QStringLiteral("\"a\tb\"");
    QTest::newRow("Türkçe harf tırnaksız") << QStringList{QStringLiteral("Şişli")} << QStringLiteral("Şişli");
    QTest::newRow("hiç satır yok") << QStringList{} << QString();
}

void TestMailFormu::virgulluMetin()
{
    QFETCH(QStringList, satirlar);
    QFETCH(QString, beklenen);
    QCOMPARE(VirgulluMetin(satirlar), beklenen);
}

// The expected splits drop one trailing line break but keep an empty line before it, so "a\n\n"
// gives "a" and one empty line; CRLF counts as a single break; empty text gives no lines at all,
// not one empty line.
void TestMailFormu::satirlar_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QStringList>("beklenen");
    QTest::newRow("boş") << QString() << QStringList{};
    QTest::newRow("tek") << QStringLiteral("a") << QStringList{QStringLiteral("a")};
    QTest::newRow("sondaki satır sonu") << QStringLiteral("a\n") << QStringList{QStringLiteral("a")};
    QTest::newRow("sonda boş satır") << QStringLiteral("a\n\n")
                                     << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("CRLF") << QStringLiteral("a\r\nb")
                          << QStringList{QStringLiteral("a"), QStringLiteral("b")};
}

void TestMailFormu::satirlar()
{
    QFETCH(QString, metin);
    QFETCH(QStringList, beklenen);
    QCOMPARE(SatirlaraBol(metin), beklenen);
}

void TestMailFormu::sekil()
{
    Tmailform p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    QCOMPARE(p.windowTitle(), QStringLiteral("Mail Gönder"));
    QCOMPARE(p.size(), QSize(671, 451));
    QCOMPARE(p.konu->size(), QSize(560, 324));
    QVERIFY(p.isModal());
    QCOMPARE(p.Button2->text(), QStringLiteral("Gönder"));
    QCOMPARE(p.Button1->text(), QStringLiteral("Kapat"));
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // Focus is checked only after the window is exposed, when the starting focus widget has been
    // given focus.
    QCOMPARE(p.focusWidget(), p.baslik);
}

// baslikta says which box the warning must focus and select; blanks only count as empty, and when
// both boxes are empty the title is checked first.
void TestMailFormu::kontroller_data()
{
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<QString>("konu");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("baslikta");
    const QString baslikMesaji = QStringLiteral("Lütfen Başlık Giriniz !");
    const QString konuMesaji = QStringLiteral("Lütfen Konu Giriniz !");
    QTest::newRow("boşluklu başlık, dolu mesaj")
        << QStringLiteral("   ") << QStringLiteral("Merhaba") << baslikMesaji << true;
    QTest::newRow("ikisi de boş: önce başlık") << QString() << QString() << baslikMesaji << true;
    QTest::newRow("boşluklu mesaj") << QStringLiteral("Fiyat") << QStringLiteral(" \n\t \n") << konuMesaji
                                    << false;
}

void TestMailFormu::kontroller()
{
    QFETCH(QString, baslik);
    QFETCH(QString, konu);
    QFETCH(QString, mesaj);
    QFETCH(bool, baslikta);
    Tmailform p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.baslik->setText(baslik);
    p.konu->setPlainText(konu);
    // Focus is moved away first, so the later focus check proves the failed check moved it rather
    // than finding it already there.
    p.Button1->setFocus();
    const qint64 saklanan = m_ortam.istekSayisi(mailTuru);
    // The seams record every dialog of the whole run; the size taken here lets the test demand
    // exactly one new dialog.
    const qsizetype onceki = m_ortam.seams.dialogs().size();

    // The warning is expected to be recorded by the time the click returns, so the checks must run
    // on this thread before any send starts.
    QTest::mouseClick(p.Button2, Qt::LeftButton);

    const auto dialogs = m_ortam.seams.dialogs();
    QCOMPARE(dialogs.size(), onceki + 1);
    QCOMPARE(dialogs.last().text, mesaj);
    QCOMPARE(dialogs.last().kind, int(mtUyari));
    QCOMPARE(dialogs.last().buttonCaptions(), QStringList{QStringLiteral("Tamam")});
    if (baslikta) {
        QCOMPARE(p.focusWidget(), p.baslik);
        QCOMPARE(p.baslik->selectedText(), baslik);
    } else {
        QCOMPARE(p.focusWidget(), p.konu);
        const QTextCursor imlec = p.konu->textCursor();
        QCOMPARE(imlec.selectionStart(), 0);
        // The whole text is selected: for " \n\t \n" that is positions 0 to 5.
        QCOMPARE(imlec.selectionEnd(), konu.size());
    }
    // Nothing went out and nothing is running.
    QVERIFY(p.Button2->isEnabled());
    // Gives a send that was started anyway time to reach the server before the stored count is
    // compared.
    QTest::qWait(50);
    QCOMPARE(m_ortam.istekSayisi(mailTuru), saklanan);
}

void TestMailFormu::gonderim()
{
    Tmailform p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // Its first argument is true for a failed send and false for a stored one, as the checks below
    // read it.
    QSignalSpy bitti(&p, &Tmailform::gonderimBitti);
    p.baslik->setText(QStringLiteral("Sipariş hakkında"));
    p.konu->setPlainText(QStringLiteral("Merhaba\n"
                                        "fiyat, adet ve \"marka\" sorusu\n"
                                        "\n"
                                        "  girintili satır\n"
                                        "son"));
    const qint64 saklanan = m_ortam.istekSayisi(mailTuru);

    QTest::mouseClick(p.Button2, Qt::LeftButton);
    // "Gönder" is off as soon as the click returns, while the send runs on a worker; it is on
    // again once gonderimBitti has come.
    QVERIFY(!p.Button2->isEnabled());
    QVERIFY(bitti.wait(gonderimSuresi));

    // The first emission's first argument.
    QCOMPARE(bitti.first().first().toBool(), false);
    QCOMPARE(m_ortam.seams.dialogs().last().text, tamamMesaji);
    QCOMPARE(m_ortam.seams.dialogs().last().kind, int(mtBilgi));
    QCOMPARE(m_ortam.seams.dialogs().last().buttonCaptions(), QStringList{QStringLiteral("Tamam")});
    QVERIFY(p.Button2->isEnabled());
    QVERIFY(p.isVisible());
    QCOMPARE(m_ortam.istekSayisi(mailTuru), saklanan + 1);

    // The server read the lines back, commas, quotes and blanks inside them.
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("KONU")),
             QStringLiteral("Merhaba\n"
                            "fiyat, adet ve \"marka\" sorusu\n"
                            "\n"
                            "  girintili satır\n"
                            "son"));
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("BASLIK")), QStringLiteral("Sipariş hakkında"));
    // The workstation id is the one baslat set on the login record, sent from there.
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("IDSI")), m_ortam.istasyon);
    // The firm comes from the server's card, not from the window.
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("FIRMAADI")),
             m_ortam.cariAlani(QStringLiteral("CARIADI")));
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("TELEFON")),
             m_ortam.cariAlani(QStringLiteral("TEL1")));
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("KULLANICIADI")),
             m_ortam.kullaniciAlani(QStringLiteral("ADI")));
    // The store keeps only a hash of the dealer's password; neither the
    // password nor its hash is in the mail.
    QVERIFY(m_ortam.kullaniciAlani(QStringLiteral("SIFRE")).startsWith(QStringLiteral("$argon2id$")));
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("SIFRE")), QString());
    // Empty, as the mail form sends no cargo box.
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("KARGOAMBAR")), QString());

    // Another mail from the same window goes too.
    p.konu->setPlainText(QStringLiteral("ikinci"));
    // The spy keeps its first emission; wait returns on a new one, so the stored count is up by
    // two after it.
    QTest::mouseClick(p.Button2, Qt::LeftButton);
    QVERIFY(bitti.wait(gonderimSuresi));
    QCOMPARE(m_ortam.istekSayisi(mailTuru), saklanan + 2);
    QCOMPARE(m_ortam.sonIstek(mailTuru, QStringLiteral("KONU")), QStringLiteral("ikinci"));
}

// A mail the server does not store (a subject longer than any form sends)
// is a failed send.
void TestMailFormu::reddedilenMail()
{
    Tmailform p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    QSignalSpy bitti(&p, &Tmailform::gonderimBitti);
    // 5000 characters, so that the server does not store the mail.
    p.baslik->setText(QString(5000, QLatin1Char('x')));
    p.konu->setPlainText(QStringLiteral("Merhaba"));
    const qint64 saklanan = m_ortam.istekSayisi(mailTuru);
    const qsizetype onceki = m_ortam.seams.dialogs().size();

    // Called directly, without showing the window, as the slot behind "Gönder".
    p.Button2Click();
    QVERIFY(bitti.wait(gonderimSuresi));

    QCOMPARE(bitti.first().first().toBool(), true);
    const auto dialogs = m_ortam.seams.dialogs();
    QCOMPARE(dialogs.size(), onceki + 1);
    QCOMPARE(dialogs.last().text, hataMesaji);
    QCOMPARE(dialogs.last().kind, int(mtHata));
    // Nothing was stored, yet the failure is reported and "Gönder" is back on.
    QCOMPARE(m_ortam.istekSayisi(mailTuru), saklanan);
    QVERIFY(p.Button2->isEnabled());
}

// While a send runs (held on its first connection attempt) neither "Kapat",
// nor the window's own close, nor Escape closes the window, and "Gönder"
// starts nothing; after it, with no server, the connection's messages and
// the failure, and then "Kapat" closes.
void TestMailFormu::gonderimdeKapanmaz()
{
    // A connection to a port with nothing listening, so each connection attempt fails and the
    // worker retries, sleeping through the seams between attempts.
    Connection kapali;
    kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    kapali.setParam(QStringLiteral("Port"), QString::number(KapaliPort()));
    QSemaphore basladi;
    QSemaphore devam;
    std::atomic<int> tutulan{0};
    // Runs on the worker. Only the first sleep signals basladi and then blocks on devam for up to
    // gonderimSuresi; later sleeps pass straight through. The counter is atomic because the worker
    // runs the hook while this thread sets things up.
    m_ortam.seams.onSleep = [&](int) {
        if (tutulan.fetch_add(1) == 0) {
            basladi.release();
            devam.tryAcquire(1, gonderimSuresi);
        }
    };
    // Sleeps recorded so far, so the later difference counts only this send's attempts.
    const int uykular = int(m_ortam.seams.sleeps().size());

    Tmailform p(nullptr, kapali, m_ortam.sbilgi);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QSignalSpy bitti(&p, &Tmailform::gonderimBitti);
    QSignalSpy kapandi(&p, &QDialog::finished);
    p.baslik->setText(QStringLiteral("Konu"));
    p.konu->setPlainText(QStringLiteral("Merhaba"));
    const qsizetype onceki = m_ortam.seams.dialogs().size();

    QTest::mouseClick(p.Button2, Qt::LeftButton);
    // The worker shows each failed attempt on this thread: wait with events running.
    QTRY_VERIFY_WITH_TIMEOUT(basladi.available() > 0, gonderimSuresi);
    QVERIFY(p.gonderiliyor());

    // Each way of closing is tried while the worker is held, and none of them may close the
    // window.
    QTest::mouseClick(p.Button1, Qt::LeftButton);
    QVERIFY(p.isVisible());
    QVERIFY(!p.close());
    QVERIFY(p.isVisible());
    QTest::keyClick(&p, Qt::Key_Escape);
    QVERIFY(p.isVisible());
    // Must not start a second send; the single gonderimBitti and the eleven sleeps below prove it.
    p.Button2Click();
    QCOMPARE(kapandi.count(), 0);

    // Lets the held worker go on through its remaining attempts.
    devam.release();
    QVERIFY(bitti.wait(gonderimSuresi));
    QCOMPARE(bitti.count(), 1);
    QCOMPARE(bitti.first().first().toBool(), true);
    // One send only: eleven attempts, then the two messages.
    QCOMPARE(int(m_ortam.seams.sleeps().size()) - uykular, 11);
    const auto dialogs = m_ortam.seams.dialogs();
    // Eleven failed attempts still give one connection message, then the failure message, in that
    // order.
    QCOMPARE(dialogs.size(), onceki + 2);
    QCOMPARE(dialogs.at(onceki).text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QCOMPARE(dialogs.at(onceki + 1).text, hataMesaji);
    QCOMPARE(dialogs.at(onceki + 1).kind, int(mtHata));
    QVERIFY(p.Button2->isEnabled());

    // With no send running, "Kapat" closes and finished comes exactly once.
    QTest::mouseClick(p.Button1, Qt::LeftButton);
    QVERIFY(!p.isVisible());
    QCOMPARE(kapandi.count(), 1);
}

QTEST_MAIN(TestMailFormu)
#include "tst_mailformu.moc"
