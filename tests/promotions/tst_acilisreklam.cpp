// The opening advertisement window against a real server: the first and the
// last advertisement as the bounds of previous / next, an advertisement the
// server no longer has, the keys and the click that close it, and the offer
// after the start-up with the link handed on.
#include "promotions/acilisreklam.h"

#include "../account/hesaptesti.h"
#include "modalda.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace zelvora;

namespace {

// The demo's advertisements in their order, worked out from the store.
struct Reklam
{
    QString baslik;
    QString arama;
};

} // namespace

class TestAcilisReklam : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { testBasi(); }
    void cleanup();

    void ilkReklam();
    void sonReklam();
    void eksikKayitOncekiniBirakir();
    void hicKayitYok();
    void kapanis_data();
    void kapanis();
    void acilistaGosterilir();
    void reklamYoksaPencereYok();

private:
    bool yuklendi(Tacilisreklam &pencere);
    QString konum(Tacilisreklam &pencere) const;
    QString baslik(Tacilisreklam &pencere) const;
    bool resimVar(Tacilisreklam &pencere) const;
    bool resmiVar(int sira) const;
    void sonrakineGec(Tacilisreklam &pencere);

    QList<Reklam> m_reklamlar;
};

void TestAcilisReklam::initTestCase()
{
    hesabiAc();
    const QStringList satirlar =
        m_ortam.sql(QStringLiteral("SELECT BASLIK || '|' || ARAMA FROM DUYURU ORDER BY SIRA"))
            .split(QLatin1Char('\n'));
    for (const QString &satir : satirlar) {
        const qsizetype ayrac = satir.indexOf(QLatin1Char('|'));
        m_reklamlar.append({satir.left(ayrac), satir.mid(ayrac + 1)});
    }
    // At least three, one of them without a link, for the tests below.
    QVERIFY(m_reklamlar.size() >= 3);
    QVERIFY(m_reklamlar.last().arama.isEmpty());
    QVERIFY(!m_reklamlar.first().arama.isEmpty());
    m_ortam.sql(QStringLiteral("CREATE TABLE DUYURU_YEDEK AS SELECT * FROM DUYURU"));
}

void TestAcilisReklam::cleanup()
{
    testSonu();
    m_ortam.sql(QStringLiteral("DELETE FROM DUYURU; INSERT INTO DUYURU SELECT * FROM DUYURU_YEDEK"));
}

bool TestAcilisReklam::yuklendi(Tacilisreklam &pencere)
{
    if (!pencere.yukleniyor())
        return true;
    QSignalSpy bitti(&pencere, &Tacilisreklam::reklamYuklendi);
    return bitti.wait(20000);
}

QString TestAcilisReklam::konum(Tacilisreklam &pencere) const
{
    return pencere.findChild<QLabel *>(QStringLiteral("Label2"))->text();
}

QString TestAcilisReklam::baslik(Tacilisreklam &pencere) const
{
    return pencere.findChild<QLabel *>(QStringLiteral("Label1"))->text();
}

bool TestAcilisReklam::resimVar(Tacilisreklam &pencere) const
{
    return !pencere.findChild<QLabel *>(QStringLiteral("cxImage1"))->pixmap().isNull();
}

// Whether the server sends a picture with the advertisement `sira` (from 0).
bool TestAcilisReklam::resmiVar(int sira) const
{
    auto c = m_ortam.sunucu.openConnection();
    TServerMethods1Client istemci(c.get());
    const TAcilisEkran *kayit = istemci.AcilisREklamVer(sira);
    return kayit && !kayit->Resim().isEmpty();
}

void TestAcilisReklam::sonrakineGec(Tacilisreklam &pencere)
{
    QTest::keyClick(&pencere, Qt::Key_Right);
    QVERIFY(yuklendi(pencere));
}

void TestAcilisReklam::ilkReklam()
{
    const int adet = int(m_reklamlar.size());
    Tacilisreklam pencere(nullptr, m_ortam.bagc, m_ortam.sbilgi, adet);
    QCOMPARE(pencere.size(), QSize(606, 480));
    QVERIFY(pencere.yukleniyor());
    QVERIFY(!pencere.findChild<QToolButton *>(QStringLiteral("Button2"))->isEnabled());
    QVERIFY(yuklendi(pencere));
    QVERIFY(pencere.findChild<QToolButton *>(QStringLiteral("Button2"))->isEnabled());

    QCOMPARE(baslik(pencere), m_reklamlar.at(0).baslik);
    QCOMPARE(konum(pencere), QStringLiteral("1 / ") + QString::number(adet));
    QCOMPARE(pencere.arama(), m_reklamlar.at(0).arama);
    QCOMPARE(resimVar(pencere), resmiVar(0));

    // "Previous" on the first one, by button and by key, starts nothing.
    pencere.Button1Click();
    QVERIFY(!pencere.yukleniyor());
    QTest::keyClick(&pencere, Qt::Key_Left);
    QVERIFY(!pencere.yukleniyor());
    QCOMPARE(pencere.sirasi(), 1);
    QCOMPARE(konum(pencere), QStringLiteral("1 / ") + QString::number(adet));
    QCOMPARE(pencere.result(), 0);
}

void TestAcilisReklam::sonReklam()
{
    const int adet = int(m_reklamlar.size());
    Tacilisreklam pencere(nullptr, m_ortam.bagc, m_ortam.sbilgi, adet);
    QVERIFY(yuklendi(pencere));
    for (int i = 2; i <= adet; ++i) {
        sonrakineGec(pencere);
        QCOMPARE(pencere.sirasi(), i);
        QCOMPARE(baslik(pencere), m_reklamlar.at(i - 1).baslik);
        QCOMPARE(konum(pencere), QString::number(i) + QStringLiteral(" / ") + QString::number(adet));
        // One without a picture shows its title where the picture would be,
        // not the previous one's picture.
        QCOMPARE(resimVar(pencere), resmiVar(i - 1));
        const QString yerinde = pencere.findChild<QLabel *>(QStringLiteral("cxImage1"))->text();
        QCOMPARE(yerinde, resmiVar(i - 1) ? QString() : m_reklamlar.at(i - 1).baslik);
    }
    QCOMPARE(pencere.arama(), m_reklamlar.last().arama);

    pencere.Button2Click();
    QVERIFY(!pencere.yukleniyor());
    QTest::keyClick(&pencere, Qt::Key_Right);
    QVERIFY(!pencere.yukleniyor());
    QCOMPARE(pencere.sirasi(), adet);

    // And back again from the last one.
    QTest::keyClick(&pencere, Qt::Key_Left);
    QVERIFY(yuklendi(pencere));
    QCOMPARE(pencere.sirasi(), adet - 1);
    QCOMPARE(baslik(pencere), m_reklamlar.at(adet - 2).baslik);
    QCOMPARE(konum(pencere), QString::number(adet - 1) + QStringLiteral(" / ") + QString::number(adet));
}

void TestAcilisReklam::eksikKayitOncekiniBirakir()
{
    const int adet = int(m_reklamlar.size());
    Tacilisreklam pencere(nullptr, m_ortam.bagc, m_ortam.sbilgi, adet);
    QVERIFY(yuklendi(pencere));
    for (int i = 2; i < adet; ++i)
        sonrakineGec(pencere);
    QCOMPARE(pencere.sirasi(), adet - 1);
    const qint64 resim = pencere.findChild<QLabel *>(QStringLiteral("cxImage1"))->pixmap().cacheKey();

    // The last one goes away while the window stands on the one before it:
    // the server answers no record for its number.
    QCOMPARE(m_ortam.sql(QStringLiteral("DELETE FROM DUYURU WHERE SIRA = (SELECT MAX(SIRA) FROM DUYURU);"
                                        " SELECT COUNT(*) FROM DUYURU")),
             QString::number(adet - 1));
    QTest::keyClick(&pencere, Qt::Key_Right);
    QCOMPARE(konum(pencere), QString::number(adet) + QStringLiteral(" / ") + QString::number(adet));
    QVERIFY(yuklendi(pencere));

    // What was shown stays, and the position is that of what is shown, out
    // of the count the server now has.
    const Reklam &onceki = m_reklamlar.at(adet - 2);
    QCOMPARE(baslik(pencere), onceki.baslik);
    QCOMPARE(pencere.arama(), onceki.arama);
    QCOMPARE(pencere.findChild<QLabel *>(QStringLiteral("cxImage1"))->pixmap().cacheKey(), resim);
    QCOMPARE(pencere.sirasi(), adet - 1);
    QCOMPARE(konum(pencere), QString::number(adet - 1) + QStringLiteral(" / ") + QString::number(adet - 1));
    QVERIFY(pencere.findChild<QToolButton *>(QStringLiteral("Button2"))->isEnabled());
    QVERIFY(!pencere.findChild<QWidget *>(QStringLiteral("gifstokara"))->isVisible());

    // It is the last one now: "next" does nothing.
    QTest::keyClick(&pencere, Qt::Key_Right);
    QVERIFY(!pencere.yukleniyor());
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAcilisReklam::hicKayitYok()
{
    // Counted once, gone by the time the window asks.
    m_ortam.sql(QStringLiteral("DELETE FROM DUYURU"));
    Tacilisreklam pencere(nullptr, m_ortam.bagc, m_ortam.sbilgi, 2);
    QVERIFY(yuklendi(pencere));
    QCOMPARE(baslik(pencere), QString());
    QCOMPARE(konum(pencere), QString());
    QVERIFY(!resimVar(pencere));
    QCOMPARE(pencere.arama(), QString());
    QCOMPARE(pencere.sirasi(), 1);
    QVERIFY(m_seams->errors().isEmpty());

    // Nothing to follow: a click closes the window without a link.
    pencere.cxImage1Click();
    QCOMPARE(pencere.result(), int(QDialog::Rejected));
}

void TestAcilisReklam::kapanis_data()
{
    QTest::addColumn<int>("sira");
    QTest::addColumn<int>("tus"); // 0: a click on the picture
    QTest::addColumn<int>("sonuc");
    QTest::newRow("click with a link") << 1 << 0 << int(QDialog::Accepted);
    QTest::newRow("click, blank link") << -1 << 0 << int(QDialog::Rejected);
    QTest::newRow("Escape") << 1 << int(Qt::Key_Escape) << int(QDialog::Rejected);
    QTest::newRow("a letter") << 1 << int(Qt::Key_A) << int(QDialog::Rejected);
    QTest::newRow("Enter") << 1 << int(Qt::Key_Return) << int(QDialog::Rejected);
    QTest::newRow("Kapat") << 1 << -1 << int(QDialog::Rejected);
}

void TestAcilisReklam::kapanis()
{
    QFETCH(int, sira);
    QFETCH(int, tus);
    QFETCH(int, sonuc);
    const int adet = int(m_reklamlar.size());
    if (sira < 0)
        sira = adet;
    Tacilisreklam pencere(nullptr, m_ortam.bagc, m_ortam.sbilgi, adet);
    pencere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pencere));
    QVERIFY(yuklendi(pencere));
    while (pencere.sirasi() < sira)
        sonrakineGec(pencere);
    QVERIFY(pencere.isVisible());

    if (tus == 0)
        QTest::mouseClick(pencere.findChild<QLabel *>(QStringLiteral("cxImage1")), Qt::LeftButton);
    else if (tus < 0)
        QTest::mouseClick(pencere.findChild<QPushButton *>(QStringLiteral("Button1xxx")), Qt::LeftButton);
    else
        QTest::keyClick(&pencere, Qt::Key(tus));
    QVERIFY(!pencere.isVisible());
    QCOMPARE(pencere.result(), sonuc);
    QCOMPARE(pencere.arama(), m_reklamlar.at(sira - 1).arama);
}

void TestAcilisReklam::acilistaGosterilir()
{
    QWidget anaPencere;
    anaPencere.resize(1200, 800);
    const int adet = int(m_reklamlar.size());
    QStringList gidilen;
    bool pencereVardi = true;
    ModaldaYap<Tacilisreklam>([&](Tacilisreklam *pencere) {
        QCOMPARE(pencere->parentWidget(), &anaPencere);
        QCOMPARE(pencere->adet(), adet);
        QTRY_VERIFY_WITH_TIMEOUT(!pencere->yukleniyor(), 20000);
        pencere->cxImage1Click();
    });
    AcilisReklamlariGoster(m_baglam, adet, &anaPencere, [&](const QString &arama) {
        gidilen.append(arama);
        pencereVardi = anaPencere.findChild<Tacilisreklam *>() != nullptr;
    });
    QCOMPARE(gidilen, QStringList{m_reklamlar.first().arama});
    // The link is followed once the window is gone.
    QVERIFY(!pencereVardi);
}

void TestAcilisReklam::reklamYoksaPencereYok()
{
    QWidget anaPencere;
    bool gidildi = false;
    AcilisReklamlariGoster(m_baglam, 0, &anaPencere, [&](const QString &) { gidildi = true; });
    QVERIFY(!gidildi);
    QVERIFY(!anaPencere.findChild<Tacilisreklam *>());
    QVERIFY(m_seams->dialogs().isEmpty());
}

QTEST_MAIN(TestAcilisReklam)
#include "tst_acilisreklam.moc"
