/*
 * Keeps the client's connection settings as named text parameters and opens either a plain socket
 * or a TLS socket that accepts only one given certificate, depending on whether SunucuSertifikasi
 * is set. execute sends one request frame and reads one answer frame on the open socket. Each wire
 * or socket failure becomes a ConnectionError with Turkish text naming host and port, and the
 * socket is closed, so the next call must open again. open must succeed before execute, and a
 * closed connection can be reopened. clone copies the parameters only, never the socket.
 */
#include "service/connection.h"

#include "service/duzsoket.h"
#include "service/sunucuguveni.h"
#include "wire/codec.h"
#include "wire/errors.h"
#include "wire/framing.h"

#include <QLoggingCategory>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

namespace zelvora {

namespace {

// Messages below warning level are off unless the category is enabled through Qt's logging rules,
// so the qCDebug lines below stay silent by default.
Q_LOGGING_CATEGORY(lcConnection, "zelvora.connection", QtWarningMsg)

using Hata = DuzSoket::Hata;

// Qt's socket errors in the terms of ours.
Hata hataTuru(const QAbstractSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return Hata::Reddedildi;
    case QAbstractSocket::HostNotFoundError:
        return Hata::AdresYok;
    case QAbstractSocket::NetworkError:
        return Hata::AgYok;
    case QAbstractSocket::RemoteHostClosedError:
        return Hata::Kapatti;
    case QAbstractSocket::SocketAccessError:
        return Hata::Izin;
    case QAbstractSocket::SocketResourceError:
        return Hata::Kaynak;
    case QAbstractSocket::SocketTimeoutError:
        return Hata::ZamanAsimi;
    // Any other Qt error, or none at all, counts as a timeout only while the socket is still
    // looking up the name or connecting.
    default:
        // Still looking the name up or still connecting when the wait ran out.
        return socket.state() != QAbstractSocket::UnconnectedState ? Hata::ZamanAsimi : Hata::Diger;
    }
}

Hata hataTuru(const QIODevice &device)
{
    // DuzSoket keeps its own error kind. Any other device is cast to QAbstractSocket, which
    // matches the QSslSocket that open creates.
    if (const auto *duz = dynamic_cast<const DuzSoket *>(&device))
        return duz->hata();
    return hataTuru(static_cast<const QAbstractSocket &>(device));
}

bool bagli(const QIODevice &device)
{
    if (const auto *duz = dynamic_cast<const DuzSoket *>(&device))
        return duz->bagli();
    return static_cast<const QAbstractSocket &>(device).state() == QAbstractSocket::ConnectedState;
}

// The texts the user reads in the retry boxes and the error box. The
// sockets' own texts are English and name neither the server nor what
// happened, so every error is put in our words here, with the address.
QString baglanilamadi(Hata hata, const QString &host, const QString &adres)
{
    switch (hata) {
    case Hata::Reddedildi:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 bağlantıyı reddetti.").arg(adres);
    case Hata::AdresYok:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 adresi bulunamadı.").arg(host);
    case Hata::AgYok:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 adresine ağ üzerinden ulaşılamıyor.").arg(adres);
    case Hata::Kapatti:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 bağlantıyı hemen kapattı.").arg(adres);
    case Hata::Izin:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 adresine bağlanma izni yok.").arg(adres);
    case Hata::Kaynak:
        return QStringLiteral("Sunucuya bağlanılamadı: bilgisayarın ağ kaynakları tükendi.");
    case Hata::ZamanAsimi:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 yanıt vermedi (zaman aşımı).").arg(adres);
    case Hata::Yok:
    case Hata::Diger:
        break;
    }
    // Yok, Diger and any unlisted value fall through to the general network-error text.
    return QStringLiteral("Sunucuya bağlanılamadı: %1 ile bağlantı kurulamadı (ağ hatası).").arg(adres);
}

// An exchange that broke after the connection was open: a socket that timed
// out or was closed by the server is the server's doing; anything else on an
// intact socket is data we could not read.
QString cevapAlinamadi(const QIODevice &socket, const QString &adres)
{
    const Hata hata = hataTuru(socket);
    // A timeout is checked first, so a socket that timed out and also dropped is reported as a
    // timeout.
    if (hata == Hata::ZamanAsimi)
        return QStringLiteral("Sunucu ile bağlantı kesildi: %1 yanıt vermedi (zaman aşımı).").arg(adres);
    if (hata == Hata::Kapatti || !bagli(socket))
        return QStringLiteral("Sunucu ile bağlantı kesildi: %1 cevap vermeden bağlantıyı kapattı.")
            .arg(adres);
    return QStringLiteral("Sunucudan gelen cevap okunamadı: %1 tanınmayan veri gönderdi.").arg(adres);
}

} // namespace

Connection::Connection()
{
    // SunucuSertifikasi is not among the defaults, so a fresh Connection opens a plain socket
    // until someone sets it.
    m_params = {
        {QStringLiteral("ConnectionName"), QStringLiteral("DataSnapCONNECTION")},
        {QStringLiteral("DriverName"), QStringLiteral("DataSnap")},
        {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
        {QStringLiteral("HostName"), QStringLiteral("localhost")},
        {QStringLiteral("Port"), QStringLiteral("9090")},
        {QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/")},
        {QStringLiteral("DSProxyPort"), QStringLiteral("8090")},
        {QStringLiteral("Filters"), QStringLiteral("{}")},
        {QStringLiteral("LoginPrompt"), QStringLiteral("False")},
        // Milliseconds. A call that returns a whole catalogue search can take a
        // while on a slow line, so the exchange timeout is generous.
        {QStringLiteral("ConnectTimeout"), QStringLiteral("5000")},
        {QStringLiteral("CommunicationTimeout"), QStringLiteral("120000")},
        // Sent with every exchange when set; empty means none.
        {QStringLiteral("DSAuthUser"), QString()},
        {QStringLiteral("DSAuthPassword"), QString()},
    };
}

Connection::~Connection() = default;

std::unique_ptr<Connection> Connection::clone() const
{
    // The copy starts with no socket, which lets AcikKopya open it without touching this
    // connection's socket.
    auto copy = std::make_unique<Connection>();
    copy->m_params = m_params;
    return copy;
}

QString Connection::adres() const
{
    return m_params.value(QStringLiteral("HostName")) + QLatin1Char(':') +
           m_params.value(QStringLiteral("Port"));
}

int Connection::intParam(const QString &name, int fallback) const
{
    bool ok = false;
    const int v = m_params.value(name).toInt(&ok);
    // Missing, non-numeric, zero and negative values all give the fallback. For example, "abc" or
    // "0" for ConnectTimeout gives 5000.
    return ok && v > 0 ? v : fallback;
}

void Connection::open()
{
    // Closing first means a reopen never keeps the old socket. Since m_socket is set only on
    // success, any throw below leaves the connection closed.
    close();
    bool portOk = false;
    const int port = m_params.value(QStringLiteral("Port")).toInt(&portOk);
    // The range check happens before the quint16 casts below, so a value such as 70000 cannot wrap
    // into another port.
    if (!portOk || port <= 0 || port > 65535)
        throw ConnectionError(QStringLiteral("Sunucuya bağlanılamadı: \"%1\" geçerli bir port değil.")
                                  .arg(m_params.value(QStringLiteral("Port"))));
    const QString host = m_params.value(QStringLiteral("HostName"));
    const QString sertifika = m_params.value(QStringLiteral("SunucuSertifikasi"));
    const int baglanmaSuresi = intParam(QStringLiteral("ConnectTimeout"), 5000);
    if (sertifika.isEmpty()) {
        auto duz = std::make_unique<DuzSoket>();
        if (!duz->baglan(host, quint16(port), baglanmaSuresi)) {
            qCDebug(lcConnection) << "connect to" << adres() << "failed:" << int(duz->hata())
                                  << duz->errorString();
            throw ConnectionError(baglanilamadi(duz->hata(), host, adres()));
        }
        // The exchange timeout becomes the plain socket's write limit; the connect wait above used
        // baglanmaSuresi instead.
        duz->setYazmaSuresi(intParam(QStringLiteral("CommunicationTimeout"), 120000));
        m_socket = std::move(duz);
        return;
    }
    // Only the given certificate is trusted, not the system's list: the
    // service is the wholesaler's own, whoever signed it.
    auto ssl = std::make_unique<QSslSocket>();
    ssl->setSslConfiguration(SunucuGuveni(sertifika));
    ssl->connectToHostEncrypted(host, quint16(port));
    // The connect and the handshake each get the full ConnectTimeout, so a TLS open can wait up to
    // twice that: 10 seconds with the 5000 default.
    if (!ssl->waitForConnected(baglanmaSuresi)) {
        qCDebug(lcConnection) << "connect to" << adres() << "failed:" << ssl->error() << ssl->errorString();
        throw ConnectionError(baglanilamadi(hataTuru(*ssl), host, adres()));
    }
    if (!ssl->waitForEncrypted(baglanmaSuresi)) {
        QStringList nedenler;
        for (const QSslError &e : ssl->sslHandshakeErrors())
            nedenler << e.errorString();
        // When no handshake errors are listed, the socket's own message explains the failure
        // instead.
        if (nedenler.isEmpty())
            nedenler << ssl->errorString();
        qCDebug(lcConnection) << "TLS with" << adres() << "failed:" << nedenler;
        throw ConnectionError(QStringLiteral("Sunucunun kimliği doğrulanamadı (%1): %2")
                                  .arg(adres(), nedenler.join(QStringLiteral("; "))));
    }
    // Low delay turns off packet coalescing, so a small request frame goes out at once instead of
    // waiting.
    ssl->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket = std::move(ssl);
}

void Connection::close()
{
    if (m_socket) {
        // abort drops the TLS socket at once and discards unsent data. Resetting the pointer then
        // destroys whichever socket was open.
        if (auto *ssl = qobject_cast<QSslSocket *>(m_socket.get()))
            ssl->abort();
        m_socket.reset();
    }
}

bool Connection::connected() const
{
    return m_socket && bagli(*m_socket);
}

wire::Values Connection::execute(const QString &command, const wire::Values &params)
{
    if (!connected())
        throw ConnectionError(QStringLiteral("Sunucu ile bağlantı açık değil: %1").arg(adres()));
    wire::Request request;
    request.command = command;
    // The credentials go with every request; they are empty strings when they are not set.
    request.user = m_params.value(QStringLiteral("DSAuthUser"));
    request.password = m_params.value(QStringLiteral("DSAuthPassword"));
    request.params = params;
    const int timeout = intParam(QStringLiteral("CommunicationTimeout"), 120000);

    // The frame code is shared with the server and speaks English; what it
    // raises is logged and the user gets our own words for it.
    auto kopar = [this, &command](const QString &metin, const QString &ayrinti) {
        qCDebug(lcConnection) << command << adres() << ayrinti;
        close();
        throw ConnectionError(metin);
    };
    std::optional<QByteArray> payload;
    try {
        // Writing and reading each get the same CommunicationTimeout, so one exchange can take up
        // to twice it.
        wire::writeFrame(*m_socket, wire::encodeRequest(request), timeout);
    } catch (const wire::WireError &e) {
        kopar(QStringLiteral("Sunucu ile bağlantı kesildi: istek %1 adresine gönderilemedi.").arg(adres()),
              e.message());
    }
    try {
        payload = wire::readFrame(*m_socket, wire::DefaultResponseLimit, timeout);
    } catch (const wire::WireError &e) {
        kopar(cevapAlinamadi(*m_socket, adres()), e.message());
    }
    // An empty payload means the server closed before answering; it is reported that way and the
    // socket is closed.
    if (!payload)
        kopar(
            QStringLiteral("Sunucu ile bağlantı kesildi: %1 cevap vermeden bağlantıyı kapattı.").arg(adres()),
            QStringLiteral("closed before the answer"));
    wire::Message answer;
    try {
        answer = wire::decodePayload(*payload);
    } catch (const wire::WireError &e) {
        kopar(QStringLiteral("Sunucudan gelen cevap okunamadı: %1 tanınmayan veri gönderdi.").arg(adres()),
              e.message());
    }
    switch (answer.type) {
    case wire::MessageType::Response:
        return answer.values;
    case wire::MessageType::Error:
        // Only a protocol-class error closes the socket. Other remote errors leave it open,
        // because the exchange itself completed in step.
        if (answer.errorClass == QLatin1String(wire::errorclass::Protocol))
            close();
        throw wire::RemoteError(answer.errorClass, answer.errorMessage);
    case wire::MessageType::Request:
        break;
    }
    // Receiving a request, or any type not listed above, means the exchange is out of step, so the
    // socket is closed before the error is thrown.
    close();
    throw ConnectionError(QStringLiteral("Sunucudan beklenmeyen cevap geldi: %1").arg(adres()));
}

} // namespace zelvora
