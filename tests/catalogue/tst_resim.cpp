// Item pictures: our decoder on good and bad bytes, the service picture into
// the dialog's lower picture, and the web picture with the content-type rule,
// against the real server and a tiny web host of the test's own that answers
// with whatever header a row asks for.
#include "catalogue/stokresmi.h"
#include "scriptedseams.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "testserver.h"
#include "ui/resimcoz.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace zelvora;

// Registers ResimTuru with Qt's meta-type system, so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(zelvora::ResimTuru)

namespace {

// Draws three flat areas: the left half red, the top of the right half blue, the rest white. Flat
// areas let a lossy decode still be checked pixel by pixel; with 64×48, pixel (5,5) is red, (60,5)
// is blue and (60,40) is white.
QImage ornekResim(int en = 64, int boy = 48)
{
    QImage resim(en, boy, QImage::Format_RGB32);
    resim.fill(Qt::white);
    QPainter p(&resim);
    p.fillRect(0, 0, en / 2, boy, QColor(200, 30, 30));
    // The width is en - en / 2 rather than en / 2 so that an odd width still reaches the last
    // column; 65 gives 33 columns starting at 32.
    p.fillRect(en / 2, 0, en - en / 2, boy / 2, QColor(30, 30, 200));
    return resim;
}

// Quality 95 applies to the lossy format. The return value of save is not checked, so
// decodeRoundTrip's isEmpty check is what guards the rows built here.
QByteArray kodla(const QImage &resim, const char *bicim)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    resim.save(&buffer, bicim, 95);
    return bytes;
}

bool renkYakin(QRgb a, QColor b)
{
    // A strict limit of 24 allows up to 23 per channel, which absorbs JPEG loss at quality 95 and
    // still tells red, blue and white apart.
    return qAbs(qRed(a) - b.red()) < 24 && qAbs(qGreen(a) - b.green()) < 24 && qAbs(qBlue(a) - b.blue()) < 24;
}

// Only the host and port are set, with no login. The same result serves the logged-in helper and
// the unreachable-port test.
std::unique_ptr<Connection> baglantiTanimi(quint16 port)
{
    auto bagc = std::make_unique<Connection>();
    bagc->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    bagc->setParam(QStringLiteral("Port"), QString::number(port));
    return bagc;
}

// Answers every request with the set status, content type and body; with
// `beklet` it keeps the request unanswered until told.
class MiniWeb : public QObject
{
public:
    // Sent exactly as set after "Content-Type: ". An empty value therefore gives an empty header
    // value, and a row can add parameters such as "; charset=x".
    QByteArray icerikTuru;
    QByteArray govde;
    // Any value other than 200 goes out with the reason phrase "Not Found"; the tests only look at
    // the number.
    int durum = 200;
    // Read once per socket, at the moment its headers are complete, so it must be set before the
    // request arrives.
    bool beklet = false;
    // Counts each socket once, when its header block ends. This lets sameAddressDownloadsOnce
    // prove that a repeated download never reached the wire.
    int istekSayisi = 0;

    MiniWeb()
    {
        // Listens on the loopback on a port the system picks; adres() reads that port back through
        // serverPort().
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection on each signal, because one newConnection can stand
            // for several sockets.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    // Bytes collect per socket until the blank line that ends the headers appears;
                    // a request body is never waited for.
                    m_gelen[s] += s->readAll();
                    // m_sayilan stops a socket from being counted or answered twice when more
                    // bytes arrive after its headers.
                    if (!m_gelen[s].contains("\r\n\r\n") || m_sayilan.contains(s))
                        return;
                    m_sayilan.insert(s);
                    ++istekSayisi;
                    // Held sockets wait in m_bekleyen until bekleyenleriCevapla runs. This lets a
                    // test delete the label or the control while the download is still open.
                    if (beklet)
                        m_bekleyen.append(s);
                    else
                        cevapla(s);
                });
            }
        });
    }

    // The server answers every path the same way, so only the host and port of this address matter
    // to it.
    QUrl adres() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/resimgoster.ashx?id=7").arg(m_server.serverPort()));
    }

    void bekleyenleriCevapla()
    {
        // std::exchange empties the list before answering. A socket the client closed in the
        // meantime fails the state check and gets no reply.
        for (QTcpSocket *s : std::exchange(m_bekleyen, {}))
            if (s->state() == QAbstractSocket::ConnectedState)
                cevapla(s);
    }

private:
    void cevapla(QTcpSocket *s)
    {
        // Content-Length is the body size, followed by Connection: close. For example, a 500-byte
        // body gives "Content-Length: 500", and the client then sees the end of the stream.
        QByteArray cevap = "HTTP/1.1 " + QByteArray::number(durum) + (durum == 200 ? " OK" : " Not Found") +
                           "\r\nContent-Type: " + icerikTuru +
                           "\r\nContent-Length: " + QByteArray::number(govde.size()) +
                           "\r\nConnection: close\r\n\r\n" + govde;
        s->write(cevap);
        // disconnectFromHost lets the bytes already written go out before the socket closes.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    // The sockets come from nextPendingConnection as children of m_server, so these containers
    // hold non-owning pointers.
    QHash<QTcpSocket *, QByteArray> m_gelen;
    QSet<QTcpSocket *> m_sayilan;
    QList<QTcpSocket *> m_bekleyen;
};

} // namespace

class TestResim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void decodeRoundTrip_data();
    void decodeRoundTrip();
    void badBytesGiveNull_data();
    void badBytesGiveNull();
    void sniffing_data();
    void sniffing();

    void contentTypeRule_data();
    void contentTypeRule();

    void servicePictureLoads();
    void servicePictureFitsTheLaidOutBox();
    void noPictureKeepsLogo();
    void unreachableServerKeepsLogo();

    void webPicture_data();
    void webPicture();
    void webHostPictureLoads();
    void sameAddressDownloadsOnce();
    void labelGoneBeforeCompletion();
    void destroyedWhileDownloading();

private:
    // A plain green 40×20 pixmap. Tests compare its cacheKey before and after loading to tell
    // whether the label's picture was replaced.
    QPixmap logo() const;
    // The main window's connection to the test server: logged in as the
    // demo dealer, not yet open.
    std::unique_ptr<Connection> oturumluBaglanti() const;

    // Shared by every test function of the class and started once in initTestCase.
    TestServer m_server{400};
    // Created in init and dropped in cleanup, so each test function starts with empty message and
    // dialog records.
    std::unique_ptr<ScriptedSeams> m_seams;
    QByteArray m_jpeg; // a real item picture from the server
    // Item numbers found in initTestCase, one with a picture and one without; zero means none has
    // been found yet.
    qint32 m_resimli = 0;
    qint32 m_resimsiz = 0;
};

std::unique_ptr<Connection> TestResim::oturumluBaglanti() const
{
    auto bagc = baglantiTanimi(m_server.port());
    // A failed login only warns, so the test that uses the connection fails on its own checks
    // instead.
    if (!m_server.oturumAc(*bagc))
        qWarning("DEMO could not log in");
    return bagc;
}

void TestResim::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Items with and without a picture, as the service reports them.
    const auto bag = m_server.openConnection();
    TServerMethods1Client istemci(bag.get());
    // Tries item numbers 1 to 200 until both kinds are found. ResimVer5 reports the picture length
    // through boy, and 0 marks an item without a picture.
    for (qint32 stokno = 1; stokno <= 200 && (!m_resimli || !m_resimsiz); ++stokno) {
        qint64 boy = -1;
        QIODevice *akis = istemci.ResimVer5(stokno, boy);
        if (boy == 0 && !m_resimsiz)
            m_resimsiz = stokno;
        if (boy > 0 && !m_resimli) {
            m_resimli = stokno;
            // Only the first pictured item's stream is copied. If the copy fails, m_jpeg stays
            // empty and the marker check below fails.
            m_jpeg = CopyAnnouncedStream(akis, boy).value_or(QByteArray());
        }
    }
    QVERIFY(m_resimli > 0);
    QVERIFY(m_resimsiz > 0);
    // Every JPEG starts with the bytes FF D8. This confirms the service picture is a JPEG before
    // the web tests send it as one.
    QVERIFY(m_jpeg.startsWith("\xFF\xD8"));
}

void TestResim::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
    // The stock-picture address is built from this web address, as the URL comparison in
    // webHostPictureLoads shows.
    m_seams->deployment.webAdresi = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.httpPort());
}

void TestResim::cleanup()
{
    m_seams.reset();
}

QPixmap TestResim::logo() const
{
    QPixmap p(40, 20);
    p.fill(Qt::green);
    return p;
}

void TestResim::decodeRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ResimTuru>("tur");
    // Marks the lossy rows, which are checked by near colour at three sample points instead of by
    // exact equality.
    QTest::addColumn<bool>("kayipli");
    const QImage resim = ornekResim();
    QTest::newRow("jpeg") << kodla(resim, "JPEG") << ResimTuru::Jpeg << true;
    // The grayscale and indexed rows exercise decoder paths other than plain RGB.
    QTest::newRow("jpeg gray") << kodla(resim.convertToFormat(QImage::Format_Grayscale8), "JPEG")
                               << ResimTuru::Jpeg << true;
    QTest::newRow("png") << kodla(resim, "PNG") << ResimTuru::Png << false;
    QTest::newRow("png indexed") << kodla(resim.convertToFormat(QImage::Format_Indexed8), "PNG")
                                 << ResimTuru::Png << false;
    QTest::newRow("bmp") << kodla(resim, "BMP") << ResimTuru::Bmp << false;
}

void TestResim::decodeRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ResimTuru, tur);
    QFETCH(bool, kayipli);
    QVERIFY(!bytes.isEmpty());
    const QImage cozulen = ResimCoz(bytes, tur);
    QVERIFY(!cozulen.isNull());
    QCOMPARE(cozulen.size(), QSize(64, 48));
    // Qt's own decoder on the same bytes gives the reference pixels for the lossy rows.
    const QImage beklenen = QImage::fromData(bytes);
    if (kayipli) {
        QVERIFY(renkYakin(cozulen.pixel(5, 5), QColor(beklenen.pixel(5, 5))));
        QVERIFY(renkYakin(cozulen.pixel(60, 5), QColor(beklenen.pixel(60, 5))));
        QVERIFY(renkYakin(cozulen.pixel(60, 40), QColor(beklenen.pixel(60, 40))));
    } else {
        // The reference image passes through the format Qt decodes the bytes to. An indexed PNG is
        // therefore compared with its reduced colours, not with the original sample.
        QCOMPARE(cozulen.convertToFormat(QImage::Format_RGB32), ornekResim()
                                                                    .convertToFormat(QImage::Format_RGB32)
                                                                    .convertToFormat(beklenen.format())
                                                                    .convertToFormat(QImage::Format_RGB32));
    }
    // Without a type argument the decoder has to work the type out from the bytes, and it must
    // give the same size.
    QCOMPARE(ResimCoz(bytes).size(), QSize(64, 48));
}

void TestResim::badBytesGiveNull_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ResimTuru>("tur");
    const QByteArray jpeg = kodla(ornekResim(), "JPEG");
    const QByteArray png = kodla(ornekResim(), "PNG");
    // 4096 bytes from a fixed sequence modulo 251. They are the same on every run and carry no
    // valid header.
    QByteArray cop(4096, '\0');
    for (int i = 0; i < cop.size(); ++i)
        cop[i] = char((i * 7919 + 13) % 251);
    QByteArray bozukPng = png;
    // XOR with 0x5A changes bits of the middle byte, inside the compressed data, where PNG's
    // checksums cover it.
    bozukPng[bozukPng.size() / 2] = char(bozukPng[bozukPng.size() / 2] ^ 0x5A);
    QByteArray bozukJpeg = jpeg;
    for (int i = 2; i < 60; ++i) // wreck the tables in the header
        bozukJpeg[i] = char(0xFF);
    // Each of the three bodies is tried against each of the three types, which gives nine rows.
    for (ResimTuru tur : {ResimTuru::Jpeg, ResimTuru::Png, ResimTuru::Bmp}) {
        const char *ad = tur == ResimTuru::Jpeg ? "jpeg" : tur == ResimTuru::Png ? "png" : "bmp";
        QTest::addRow("empty as %s", ad) << QByteArray() << tur;
        QTest::addRow("garbage as %s", ad) << cop << tur;
        QTest::addRow("html as %s", ad) << QByteArray("<html><body>404</body></html>") << tur;
    }
    QTest::newRow("png as jpeg") << png << ResimTuru::Jpeg;
    QTest::newRow("jpeg as png") << jpeg << ResimTuru::Png;
    QTest::newRow("jpeg as bmp") << jpeg << ResimTuru::Bmp;
    // The truncated rows check that a partly decoded picture comes back null rather than half
    // drawn.
    QTest::newRow("jpeg cut in half") << jpeg.left(jpeg.size() / 2) << ResimTuru::Jpeg;
    QTest::newRow("jpeg header only") << jpeg.left(20) << ResimTuru::Jpeg;
    QTest::newRow("jpeg wrecked") << bozukJpeg << ResimTuru::Jpeg;
    QTest::newRow("png cut in half") << png.left(png.size() / 2) << ResimTuru::Png;
    QTest::newRow("png flipped byte") << bozukPng << ResimTuru::Png;
    QTest::newRow("bmp cut") << kodla(ornekResim(), "BMP").left(30) << ResimTuru::Bmp;
}

void TestResim::badBytesGiveNull()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ResimTuru, tur);
    QVERIFY(ResimCoz(bytes, tur).isNull());
}

void TestResim::sniffing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tur"); // -1 none
    QTest::newRow("jpeg") << kodla(ornekResim(), "JPEG") << int(ResimTuru::Jpeg);
    QTest::newRow("png") << kodla(ornekResim(), "PNG") << int(ResimTuru::Png);
    QTest::newRow("bmp") << kodla(ornekResim(), "BMP") << int(ResimTuru::Bmp);
    // A GIF header is recognisable but is not one of the three handled types, so it must give no
    // type.
    QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestResim::sniffing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, tur);
    const std::optional<ResimTuru> bulunan = ResimTuruBul(bytes);
    // The optional is folded into an int, with -1 for none, so one column covers both outcomes.
    QCOMPARE(bulunan ? int(*bulunan) : -1, tur);
}

void TestResim::contentTypeRule_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("tur"); // -1 none
    QTest::newRow("image/jpeg") << QByteArray("image/jpeg") << int(ResimTuru::Jpeg);
    // The case of the subtype does not matter, and "JPG" counts as JPEG.
    QTest::newRow("image/JPG") << QByteArray("image/JPG") << int(ResimTuru::Jpeg);
    QTest::newRow("image/png") << QByteArray("image/png") << int(ResimTuru::Png);
    QTest::newRow("image/BMP") << QByteArray("image/BMP") << int(ResimTuru::Bmp);
    QTest::newRow("image/gif") << QByteArray("image/gif") << -1;
    // Only the bare type is accepted; a parameter after a semicolon rejects it.
    QTest::newRow("png with charset") << QByteArray("image/png; charset=x") << -1;
    QTest::newRow("text/html") << QByteArray("text/html") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestResim::contentTypeRule()
{
    QFETCH(QByteArray, contentType);
    QFETCH(int, tur);
    const std::optional<ResimTuru> bulunan = IcerikTuruResimTuru(contentType);
    QCOMPARE(bulunan ? int(*bulunan) : -1, tur);
}

void TestResim::servicePictureLoads()
{
    QLabel Image1;
    // The service picture is larger than this 120×90 area, so the shown pixmap has to be shrunk.
    Image1.resize(120, 90);
    Image1.setPixmap(logo());
    // A different cacheKey after loading proves that the logo was replaced rather than left in
    // place.
    const qint64 logoKey = Image1.pixmap().cacheKey();
    const auto bagc = oturumluBaglanti();
    StokResmiYukle(*bagc, m_resimli, &Image1);
    QVERIFY(Image1.pixmap().cacheKey() != logoKey);
    QVERIFY(!Image1.pixmap().isNull());
    // Larger than the area, so shrunk into it with its proportions.
    const QSize gosterilen = Image1.pixmap().size();
    QVERIFY(gosterilen.width() <= 120 && gosterilen.height() <= 90);
    // A fit that keeps the proportions touches the box on at least one side; a 4:3 picture fills
    // 120×90 exactly.
    QVERIFY(gosterilen.width() == 120 || gosterilen.height() == 90);
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    // After loading, the connection is expected to be closed again.
    QVERIFY(!bagc->connected());
}

void TestResim::servicePictureFitsTheLaidOutBox()
{
    // The dialog fills its picture before its layout has sized the box.
    QLabel Image1;
    // A small size that stands for the box before the layout has run.
    Image1.resize(40, 30);
    const auto bagc = oturumluBaglanti();
    StokResmiYukle(*bagc, m_resimli, &Image1);
    QVERIFY(Image1.pixmap().width() <= 40);
    // Once laid out, and again on every resize: shrunk into the box whole,
    // touching it on one side (the demo pictures are larger than both boxes).
    Image1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Image1));
    // The box grows and then shrinks, so rescaling is checked in both directions.
    for (const QSize kutu : {QSize(300, 200), QSize(120, 90)}) {
        Image1.resize(kutu);
        // QTRY waits for the window system to apply the resize before the pixmap is read.
        QTRY_COMPARE(Image1.size(), kutu);
        const QSize gosterilen = Image1.pixmap().size();
        QVERIFY(gosterilen.width() <= kutu.width() && gosterilen.height() <= kutu.height());
        QVERIFY(gosterilen.width() == kutu.width() || gosterilen.height() == kutu.height());
    }
}

void TestResim::noPictureKeepsLogo()
{
    QLabel Image1;
    Image1.resize(120, 90);
    Image1.setPixmap(logo());
    const qint64 logoKey = Image1.pixmap().cacheKey();
    const auto bagc = oturumluBaglanti();
    StokResmiYukle(*bagc, m_resimsiz, &Image1);
    // An item without a picture leaves the same pixmap in place, checked by its key, and reports
    // nothing.
    QCOMPARE(Image1.pixmap().cacheKey(), logoKey);
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestResim::unreachableServerKeepsLogo()
{
    QLabel Image1;
    Image1.setPixmap(logo());
    const qint64 logoKey = Image1.pixmap().cacheKey();
    // The port comes from KapaliPort, and the test expects the connection to fail.
    const auto bagc = baglantiTanimi(KapaliPort());
    StokResmiYukle(*bagc, m_resimli, &Image1);
    QCOMPARE(Image1.pixmap().cacheKey(), logoKey);
    // Exactly one dialog, so the failure is reported once.
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().first().text,
             QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
}

void TestResim::webPicture_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    const QByteArray png = kodla(ornekResim(), "PNG");
    // initTestCase runs before every data function, so m_jpeg is already filled here.
    const QByteArray jpeg = m_jpeg;
    QTest::newRow("image/jpeg") << QByteArray("image/jpeg") << jpeg << 200 << true;
    QTest::newRow("image/JPG") << QByteArray("image/JPG") << jpeg << 200 << true;
    QTest::newRow("image/png") << QByteArray("image/png") << png << 200 << true;
    QTest::newRow("image/bmp") << QByteArray("image/bmp") << kodla(ornekResim(), "BMP") << 200 << true;
    QTest::newRow("image/gif") << QByteArray("image/gif") << jpeg << 200 << false;
    QTest::newRow("png with charset") << QByteArray("image/png; charset=x") << png << 200 << false;
    // The content type chooses the decoder, and bytes of another format are not decoded under it,
    // so the label stays empty.
    QTest::newRow("jpeg type, png bytes") << QByteArray("image/jpeg") << png << 200 << false;
    QTest::newRow("jpeg type, garbage") << QByteArray("image/jpeg") << QByteArray(500, 'x') << 200 << false;
    // An error status with a picture type is a picture like any other.
    QTest::newRow("404 with a jpeg") << QByteArray("image/jpeg") << jpeg << 404 << true;
}

void TestResim::webPicture()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, shown);
    MiniWeb web;
    web.icerikTuru = contentType;
    web.govde = body;
    web.durum = status;
    QLabel AsyncResim1;
    AsyncResim1.resize(200, 150);
    // The control draws into the label it is given. bitti carries whether a picture was shown.
    TAsyncResim resim(&AsyncResim1);
    QSignalSpy bitti(&resim, &TAsyncResim::bitti);
    resim.Indir(web.adres());
    // Both shown and not-shown rows must emit bitti within 10 seconds.
    QVERIFY(bitti.wait(10000));
    QCOMPARE(bitti.first().first().toBool(), shown);
    QCOMPARE(!AsyncResim1.pixmap().isNull(), shown);
    QCOMPARE(!resim.resim().isNull(), shown);
    if (shown) {
        // Scaled to fit the area, up or down, proportions kept.
        const QSize s = AsyncResim1.pixmap().size();
        // Unlike the service picture, this one may also be scaled up, so the 64×48 PNG and BMP
        // rows must grow until they touch 200 or 150.
        QVERIFY(s.width() == 200 || s.height() == 150);
        QVERIFY(s.width() <= 200 && s.height() <= 150);
    }
}

void TestResim::webHostPictureLoads()
{
    QLabel AsyncResim1;
    AsyncResim1.resize(200, 150);
    TAsyncResim resim(&AsyncResim1);
    QSignalSpy bitti(&resim, &TAsyncResim::bitti);
    // The URL is built from the web address set in init and the item number.
    resim.StokResmiIndir(m_resimli);
    QCOMPARE(
        resim.Url(),
        QStringLiteral("http://127.0.0.1:%1/resimgoster.ashx?id=%2").arg(m_server.httpPort()).arg(m_resimli));
    QVERIFY(bitti.wait(10000));
    QVERIFY(bitti.first().first().toBool());
    QVERIFY(!AsyncResim1.pixmap().isNull());

    // An item without a picture: the web host answers 404 with an empty body,
    // which leaves the label as it was and tells nobody.
    QLabel bos;
    TAsyncResim resimsiz(&bos);
    QSignalSpy bitti2(&resimsiz, &TAsyncResim::bitti);
    resimsiz.StokResmiIndir(m_resimsiz);
    // 1.5 seconds without the signal counts as no signal; the label and the result both stay null.
    QVERIFY(!bitti2.wait(1500));
    QVERIFY(bos.pixmap().isNull());
    QVERIFY(resimsiz.resim().isNull());
}

void TestResim::sameAddressDownloadsOnce()
{
    MiniWeb web;
    web.icerikTuru = "image/jpeg";
    web.govde = m_jpeg;
    QLabel AsyncResim1;
    TAsyncResim resim(&AsyncResim1);
    QSignalSpy bitti(&resim, &TAsyncResim::bitti);
    resim.Indir(web.adres());
    // A second Indir with the same address while the first is still in flight must not start
    // another request.
    resim.Indir(web.adres());
    QVERIFY(bitti.wait(10000));
    // Setting the same URL after completion must not download again either. Waiting 300 ms with no
    // new bitti, and a request count of one, prove it.
    resim.setUrl(web.adres().toString());
    QVERIFY(!bitti.wait(300));
    QCOMPARE(web.istekSayisi, 1);
    QCOMPARE(bitti.size(), 1);
}

void TestResim::labelGoneBeforeCompletion()
{
    MiniWeb web;
    web.icerikTuru = "image/jpeg";
    web.govde = m_jpeg;
    web.beklet = true;
    // Allocated on the heap so it can be deleted while the request is held open.
    auto *AsyncResim1 = new QLabel;
    TAsyncResim resim(AsyncResim1);
    QSignalSpy bitti(&resim, &TAsyncResim::bitti);
    resim.Indir(web.adres());
    // Waits until MiniWeb has counted the request, so the download is surely in flight when the
    // label goes.
    QTRY_COMPARE(web.istekSayisi, 1);
    delete AsyncResim1;
    web.bekleyenleriCevapla();
    // With the label gone, completion must neither emit bitti nor keep a picture.
    QVERIFY(!bitti.wait(500));
    QVERIFY(resim.resim().isNull());
}

void TestResim::destroyedWhileDownloading()
{
    MiniWeb web;
    web.icerikTuru = "image/jpeg";
    web.govde = m_jpeg;
    web.beklet = true;
    {
        // The dialog's way: the control lives and dies with its label.
        auto *AsyncResim1 = new QLabel;
        // The label is the control's parent, so deleting the label deletes the control, and the
        // QPointer turns null.
        QPointer<TAsyncResim> resim = new TAsyncResim(AsyncResim1, AsyncResim1);
        resim->Indir(web.adres());
        QTRY_COMPARE(web.istekSayisi, 1);
        delete AsyncResim1;
        QVERIFY(resim.isNull());
    }
    // The reply arrives after the control is gone. The wait below lets queued events run, so any
    // late delivery happens inside this test.
    web.bekleyenleriCevapla();
    QTest::qWait(200); // let whatever was still queued run
}

QTEST_MAIN(TestResim)
#include "tst_resim.moc"
