// The password change request against a real server: the boxes it is
// pre-filled with, the nine checks in their order, and what the server
// stores from a send.
#include "istekortami.h"
#include "requests/kullanicikayit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace zelvora;

namespace {

// The TUR value that istekSayisi and sonIstek filter stored requests by.
const QString sifreTuru = QStringLiteral("SIFRE");

// The required boxes in the order they are checked, with their warnings.
const QList<QPair<const char *, QString>> zorunlular = {
    {"firmaadi", QStringLiteral("Firma Adı boş olamaz !")},
    {"adres1", QStringLiteral("Adres boş olamaz !")},
    {"ilce", QStringLiteral("İlçe Adı boş olamaz !")},
    {"sehir", QStringLiteral("Şehir Adı boş olamaz !")},
    {"telefon", QStringLiteral("Telefon  boş olamaz !")},
    {"yetkili", QStringLiteral("Yetkili  boş olamaz !")},
    {"kullaniciadi", QStringLiteral("Kullanıcı  boş olamaz !")},
    {"sifre", QStringLiteral("Şifre  boş olamaz !")},
    {"mail", QStringLiteral("Mail  boş olamaz !")},
};

// Looks a box up by its object name, so the names in zorunlular must match the boxes' objectName
// values.
QLineEdit *kutu(const Tkullanicikayit &p, const char *ad)
{
    return p.findChild<QLineEdit *>(QString::fromLatin1(ad));
}

} // namespace

// All slots share one IstekOrtami started once, so each test compares counts it takes before
// acting.
class TestSifreIstegi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void onDoldurma();
    void dokuzKontrol_data();
    void dokuzKontrol();
    void gonderim();
    void reddedilenIstek();
    void baglantiYok();
    void kapat();

private:
    IstekOrtami m_ortam;
};

void TestSifreIstegi::initTestCase()
{
    QString hata;
    QVERIFY2(m_ortam.baslat(&hata), qPrintable(hata));
}

void TestSifreIstegi::init()
{
    // Clears any sleep hook so that connection retries in these tests run without being held.
    m_ortam.seams.onSleep = nullptr;
}

void TestSifreIstegi::onDoldurma()
{
    // Taken before construction, because the constructor reads the customer card from the server
    // and shows a message when it cannot.
    const qsizetype onceki = m_ortam.seams.dialogs().size();
    Tkullanicikayit p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    QCOMPARE(p.windowTitle(), QStringLiteral("Şifre Değiştirme İsteği"));
    QCOMPARE(p.size(), QSize(705, 514));
    QVERIFY(p.isModal());
    QCOMPARE(p.lblid->text(), QStringLiteral("Bilgisayar ID: TST-ISTEK-WS"));
    QCOMPARE(p.Button2->text(), QStringLiteral("Gönder"));
    QCOMPARE(p.Button1->text(), QStringLiteral("Kapat"));
    // The new password is shown as typed, not masked.
    QCOMPARE(p.sifre->echoMode(), QLineEdit::Normal);

    // From the login record.
    QCOMPARE(p.firmaadi->text(), m_ortam.sbilgi.CariAdi());
    QCOMPARE(p.kullaniciadi->text(), m_ortam.kullaniciAlani(QStringLiteral("ADI")));
    // From the server's card of the customer.
    const QList<QPair<QLineEdit *, const char *>> kart = {
        {p.adres1, "ADRES1"}, {p.adres2, "ADRES2"}, {p.ilce, "ILCE"},       {p.sehir, "IL"},
        {p.telefon, "TEL1"},  {p.fax, "FAX1"},      {p.vd, "VERGIDAIRESI"}, {p.vn, "VERGINO"},
    };
    // Each card box must equal the column of the same customer in the server's CARI table.
    for (const auto &[k, alan] : kart)
        QCOMPARE(k->text(), m_ortam.cariAlani(QString::fromLatin1(alan)));
    // These two must hold text, so the comparisons above cannot pass with both sides empty.
    QVERIFY(!p.adres1->text().isEmpty());
    QVERIFY(!p.telefon->text().isEmpty());
    // What only the user knows starts empty.
    for (QLineEdit *k : {p.yetkili, p.sifre, p.mail, p.kargoambar})
        QVERIFY(k->text().isEmpty());
    QCOMPARE(m_ortam.seams.dialogs().size(), onceki);
}

void TestSifreIstegi::dokuzKontrol_data()
{
    QTest::addColumn<int>("sira");
    // One row per required box, named after it, with its place in the check order as sira.
    for (int i = 0; i < zorunlular.size(); ++i)
        QTest::newRow(zorunlular[i].first) << i;
}

// Every required box from `sira` on holds blanks only, the ones before it are
// filled: the warning must name the box at `sira`, so no later box is
// checked before an earlier one.
void TestSifreIstegi::dokuzKontrol()
{
    QFETCH(int, sira);
    Tkullanicikayit p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    for (int i = 0; i < zorunlular.size(); ++i)
        kutu(p, zorunlular[i].first)->setText(i < sira ? QStringLiteral("dolu") : QStringLiteral("   "));
    // Focus is moved away first, so the focus check proves the failed check put it on the blank
    // box.
    p.Button1->setFocus();
    const qint64 saklanan = m_ortam.istekSayisi(sifreTuru);
    const qsizetype onceki = m_ortam.seams.dialogs().size();

    QTest::mouseClick(p.Button2, Qt::LeftButton);

    const auto dialogs = m_ortam.seams.dialogs();
    QCOMPARE(dialogs.size(), onceki + 1);
    QCOMPARE(dialogs.last().text, zorunlular[sira].second);
    QCOMPARE(dialogs.last().kind, int(mtUyari));
    QCOMPARE(dialogs.last().caption, QStringLiteral("Uyarı"));
    QCOMPARE(dialogs.last().buttonCaptions(), QStringList{QStringLiteral("Tamam")});
    QLineEdit *bos = kutu(p, zorunlular[sira].first);
    QCOMPARE(p.focusWidget(), bos);
    // The blanks in the box are selected, ready to be typed over.
    QCOMPARE(bos->selectedText(), QStringLiteral("   "));
    QCOMPARE(m_ortam.istekSayisi(sifreTuru), saklanan);
    QVERIFY(p.isVisible());
}

void TestSifreIstegi::gonderim()
{
    Tkullanicikayit p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.firmaadi->setText(QStringLiteral("Öz Balata, Ltd. Şti."));
    p.adres1->setText(QStringLiteral("Sanayi Cad. No: 5"));
    p.ilce->setText(QStringLiteral("Osmangazi"));
    p.sehir->setText(QStringLiteral("Bursa"));
    p.telefon->setText(QStringLiteral("0224 111 22 33"));
    // Texts go as typed, blanks around them included.
    p.yetkili->setText(QStringLiteral(" Ali Veli "));
    p.kullaniciadi->setText(QStringLiteral("ozbalata"));
    // A quote and a comma inside the password must come back as one field, unsplit.
    p.sifre->setText(QStringLiteral("Yeni\"Sifre, 1"));
    p.mail->setText(QStringLiteral("ali@ozbalata.example"));
    // The optional boxes may stay empty.
    for (QLineEdit *k : {p.adres2, p.fax, p.vd, p.vn, p.kargoambar})
        k->clear();
    const qint64 saklanan = m_ortam.istekSayisi(sifreTuru);

    // The request goes out within the click: the dialog and the stored row are checked right after
    // it, with no signal to wait on.
    QTest::mouseClick(p.Button2, Qt::LeftButton);

    QCOMPARE(m_ortam.seams.dialogs().last().text, QStringLiteral("İsteğiniz Gönderildi!"));
    QCOMPARE(m_ortam.seams.dialogs().last().kind, int(mtBilgi));
    QCOMPARE(m_ortam.seams.dialogs().last().buttonCaptions(), QStringList{QStringLiteral("Tamam")});
    QCOMPARE(m_ortam.istekSayisi(sifreTuru), saklanan + 1);
    // The title is fixed by the form, and optional boxes left empty are stored as empty fields.
    const QList<QPair<const char *, QString>> beklenen = {
        {"IDSI", QStringLiteral("TST-ISTEK-WS")},
        {"BASLIK", QStringLiteral("Şifre Değiştirme İsteği")},
        {"FIRMAADI", QStringLiteral("Öz Balata, Ltd. Şti.")},
        {"ADRES1", QStringLiteral("Sanayi Cad. No: 5")},
        {"ADRES2", QString()},
        {"ILCE", QStringLiteral("Osmangazi")},
        {"SEHIR", QStringLiteral("Bursa")},
        {"TELEFON", QStringLiteral("0224 111 22 33")},
        {"FAX", QString()},
        {"VD", QString()},
        {"VN", QString()},
        {"YETKILI", QStringLiteral(" Ali Veli ")},
        {"KULLANICIADI", QStringLiteral("ozbalata")},
        {"SIFRE", QStringLiteral("Yeni\"Sifre, 1")},
        {"MAIL", QStringLiteral("ali@ozbalata.example")},
        {"KARGOAMBAR", QString()},
    };
    for (const auto &[alan, deger] : beklenen)
        QCOMPARE(m_ortam.sonIstek(sifreTuru, QString::fromLatin1(alan)), deger);

    // The window stays for another send, which goes again.
    QVERIFY(p.isVisible());
    // A second click stores a second row from the same window.
    QTest::mouseClick(p.Button2, Qt::LeftButton);
    QCOMPARE(m_ortam.istekSayisi(sifreTuru), saklanan + 2);
    QCOMPARE(m_ortam.seams.dialogs().last().text, QStringLiteral("İsteğiniz Gönderildi!"));
}

// A request the server does not store (a field longer than any form sends)
// is not reported as sent.
void TestSifreIstegi::reddedilenIstek()
{
    // The boxes not set here keep what the constructor filled from the login record and the card.
    Tkullanicikayit p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    p.yetkili->setText(QStringLiteral("Ali Veli"));
    p.sifre->setText(QStringLiteral("yeni"));
    p.mail->setText(QStringLiteral("ali@ozbalata.example"));
    // 5000 characters, so that the server does not store the request.
    p.kargoambar->setText(QString(5000, QLatin1Char('x')));
    const qint64 saklanan = m_ortam.istekSayisi(sifreTuru);
    const qsizetype onceki = m_ortam.seams.dialogs().size();

    p.Button2Click();

    const auto dialogs = m_ortam.seams.dialogs();
    QCOMPARE(dialogs.size(), onceki + 1);
    // The failure message carries a CRLF and is compared exactly.
    QCOMPARE(dialogs.last().text, QStringLiteral("İsteğiniz Gönderilemedi!\r\nLütfen Tekrar Deneyin !"));
    QCOMPARE(dialogs.last().kind, int(mtHata));
    QCOMPARE(m_ortam.istekSayisi(sifreTuru), saklanan);
}

// No server: the boxes of the card stay empty, the login record's are
// filled; a send shows the connection's messages and nothing more.
void TestSifreIstegi::baglantiYok()
{
    Connection kapali;
    kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    kapali.setParam(QStringLiteral("Port"), QString::number(KapaliPort()));
    const QString sonMesaj = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

    qsizetype onceki = m_ortam.seams.dialogs().size();
    // Building the window already tries the server: one connection message, and the card boxes
    // stay empty.
    Tkullanicikayit p(nullptr, kapali, m_ortam.sbilgi);
    QCOMPARE(m_ortam.seams.dialogs().size(), onceki + 1);
    QCOMPARE(m_ortam.seams.dialogs().last().text, sonMesaj);
    QCOMPARE(p.firmaadi->text(), m_ortam.sbilgi.CariAdi());
    // With no server, the user name comes from the login record, not from the server's KULLANICI
    // row as in onDoldurma.
    QCOMPARE(p.kullaniciadi->text(), m_ortam.sbilgi.ADI());
    for (QLineEdit *k : {p.adres1, p.adres2, p.ilce, p.sehir, p.telefon, p.fax, p.vd, p.vn})
        QVERIFY(k->text().isEmpty());

    // All required boxes are filled so every check passes and the send reaches the connection.
    for (const auto &[ad, mesaj] : zorunlular)
        kutu(p, ad)->setText(QStringLiteral("dolu"));
    onceki = m_ortam.seams.dialogs().size();
    p.Button2Click();
    // Exactly one dialog, the connection message, with no success or failure message after it.
    QCOMPARE(m_ortam.seams.dialogs().size(), onceki + 1);
    QCOMPARE(m_ortam.seams.dialogs().last().text, sonMesaj);
}

void TestSifreIstegi::kapat()
{
    Tkullanicikayit p(nullptr, m_ortam.bagc, m_ortam.sbilgi);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QSignalSpy bitti(&p, &QDialog::finished);
    QTest::mouseClick(p.Button1, Qt::LeftButton);
    QCOMPARE(bitti.count(), 1);
    // "Kapat" ends the dialog as rejected.
    QCOMPARE(p.result(), int(QDialog::Rejected));
    QVERIFY(!p.isVisible());
}

QTEST_MAIN(TestSifreIstegi)
#include "tst_sifreistegi.moc"
