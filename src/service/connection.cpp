#include "service/connection.h"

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

Q_LOGGING_CATEGORY(lcConnection, "zelvora.connection", QtWarningMsg)

// The texts the user reads in the retry boxes and the error box. Qt's own
// errorString() is English and names neither the server nor what happened,
// so every socket error is put in our words here, with the address.
QString baglanilamadi(const QTcpSocket &socket, const QString &host, const QString &adres)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 bağlantıyı reddetti.").arg(adres);
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 adresi bulunamadı.").arg(host);
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 adresine ağ üzerinden ulaşılamıyor.").arg(adres);
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 bağlantıyı hemen kapattı.").arg(adres);
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 adresine bağlanma izni yok.").arg(adres);
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("Sunucuya bağlanılamadı: bilgisayarın ağ kaynakları tükendi.");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("Sunucuya bağlanılamadı: %1 yanıt vermedi (zaman aşımı).").arg(adres);
    default:
        // Still looking the name up or still connecting when the wait ran out.
        if (socket.state() != QAbstractSocket::UnconnectedState)
            return QStringLiteral("Sunucuya bağlanılamadı: %1 yanıt vermedi (zaman aşımı).").arg(adres);
        return QStringLiteral("Sunucuya bağlanılamadı: %1 ile bağlantı kurulamadı (ağ hatası).").arg(adres);
    }
}

// An exchange that broke after the connection was open: a socket that timed
// out or was closed by the server is the server's doing; anything else on an
// intact socket is data we could not read.
QString cevapAlinamadi(const QTcpSocket &socket, const QString &adres)
{
    if (socket.error() == QAbstractSocket::SocketTimeoutError)
        return QStringLiteral("Sunucu ile bağlantı kesildi: %1 yanıt vermedi (zaman aşımı).").arg(adres);
    if (socket.error() == QAbstractSocket::RemoteHostClosedError ||
        socket.state() != QAbstractSocket::ConnectedState)
        return QStringLiteral("Sunucu ile bağlantı kesildi: %1 cevap vermeden bağlantıyı kapattı.")
            .arg(adres);
    return QStringLiteral("Sunucudan gelen cevap okunamadı: %1 tanınmayan veri gönderdi.").arg(adres);
}

} // namespace

Connection::Connection()
{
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
    return ok && v > 0 ? v : fallback;
}

void Connection::open()
{
    close();
    bool portOk = false;
    const int port = m_params.value(QStringLiteral("Port")).toInt(&portOk);
    if (!portOk || port <= 0 || port > 65535)
        throw ConnectionError(QStringLiteral("Sunucuya bağlanılamadı: \"%1\" geçerli bir port değil.")
                                  .arg(m_params.value(QStringLiteral("Port"))));
    const QString host = m_params.value(QStringLiteral("HostName"));
    const QString sertifika = m_params.value(QStringLiteral("SunucuSertifikasi"));
    std::unique_ptr<QTcpSocket> socket;
    if (sertifika.isEmpty()) {
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(host, quint16(port));
    } else {
        // Only the given certificate is trusted, not the system's list: the
        // service is the wholesaler's own, whoever signed it.
        auto ssl = std::make_unique<QSslSocket>();
        ssl->setSslConfiguration(SunucuGuveni(sertifika));
        ssl->connectToHostEncrypted(host, quint16(port));
        socket = std::move(ssl);
    }
    if (!socket->waitForConnected(intParam(QStringLiteral("ConnectTimeout"), 5000))) {
        qCDebug(lcConnection) << "connect to" << adres() << "failed:" << socket->error()
                              << socket->errorString();
        throw ConnectionError(baglanilamadi(*socket, host, adres()));
    }
    if (auto *ssl = qobject_cast<QSslSocket *>(socket.get());
        ssl && !ssl->waitForEncrypted(intParam(QStringLiteral("ConnectTimeout"), 5000))) {
        QStringList nedenler;
        for (const QSslError &e : ssl->sslHandshakeErrors())
            nedenler << e.errorString();
        if (nedenler.isEmpty())
            nedenler << ssl->errorString();
        qCDebug(lcConnection) << "TLS with" << adres() << "failed:" << nedenler;
        throw ConnectionError(QStringLiteral("Sunucunun kimliği doğrulanamadı (%1): %2")
                                  .arg(adres(), nedenler.join(QStringLiteral("; "))));
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket = std::move(socket);
}

void Connection::close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

bool Connection::connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

wire::Values Connection::execute(const QString &command, const wire::Values &params)
{
    if (!connected())
        throw ConnectionError(QStringLiteral("Sunucu ile bağlantı açık değil: %1").arg(adres()));
    wire::Request request;
    request.command = command;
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
        if (answer.errorClass == QLatin1String(wire::errorclass::Protocol))
            close();
        throw wire::RemoteError(answer.errorClass, answer.errorMessage);
    case wire::MessageType::Request:
        break;
    }
    close();
    throw ConnectionError(QStringLiteral("Sunucudan beklenmeyen cevap geldi: %1").arg(adres()));
}

} // namespace zelvora
