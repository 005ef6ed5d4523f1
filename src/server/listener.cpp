/*
 * Puts the service protocol on a connection loop: each connection gets its own frame reader, which
 * waits for a whole header-plus-payload frame, and each whole payload goes to the dispatcher on a
 * worker thread. The dispatcher's bytes and close flag become the reply. The constructor only
 * builds the loop from ServerConfig; listen() binds the socket and starts the threads, and
 * serverPort() asks the loop for its port.
 */
#include "server/listener.h"

#include "wire/codec.h"
#include "wire/errors.h"

namespace zelvora::server {

namespace {

// Reads the service frames: a header, then as many payload bytes as it
// announces. A header that is not ours, or announces more than a request may
// hold, is answered with a protocol error and the connection closed.
class CerceveOkuyucu final : public IstekOkuyucu
{
public:
    explicit CerceveOkuyucu(quint32 sinir) : m_sinir(sinir) {}

    // Called again on the whole buffer each time bytes arrive, so it starts over from the header
    // every time. If the header announces 100 bytes, the result stays Eksik until the buffer holds
    // HeaderSize + 100 bytes; any bytes past that stay in the loop's buffer for the next request.
    Durum incele(QByteArrayView gelen) override
    {
        if (gelen.size() < wire::HeaderSize)
            return Durum::Eksik;
        quint32 boy = 0;
        try {
            boy = wire::parseHeader(gelen.first(wire::HeaderSize), m_sinir);
        } catch (const wire::WireError &e) {
            // Kept for hata(): the loop sends this reply and then closes the connection.
            m_hata = wire::encodeError(QLatin1String(wire::errorclass::Protocol), e.message());
            return Durum::Bozuk;
        }
        // Widened to 64 bits so that HeaderSize + boy cannot wrap around.
        if (quint64(gelen.size()) < quint64(wire::HeaderSize) + boy)
            return Durum::Eksik;
        // Copied out because the loop removes the consumed bytes from its buffer while a worker
        // still reads istek().
        m_istek = gelen.sliced(wire::HeaderSize, qsizetype(boy)).toByteArray();
        m_tuketilen = wire::HeaderSize + qsizetype(boy);
        return Durum::Hazir;
    }
    qsizetype tuketilen() const override { return m_tuketilen; }
    QByteArray hata() const override { return m_hata; }
    const QByteArray &istek() const { return m_istek; }

private:
    quint32 m_sinir;
    qsizetype m_tuketilen = 0;
    QByteArray m_istek, m_hata;
};

} // namespace

Listener::Listener(const ServerConfig &config, const Dispatcher &dispatcher, TlsBaglami tls)
{
    BaglantiDongusu::Ayarlar ayarlar;
    // At least one worker, even when the config gives zero or less.
    ayarlar.isciler = std::max(1, config.workers);
    ayarlar.bosSureMs = config.readTimeoutMs;
    ayarlar.istekSuresiMs = config.readTimeoutMs;
    ayarlar.enCokBaglanti = config.maxConnections;
    ayarlar.adresBasinaBaglanti = config.maxConnectionsPerAddress;
    // Room for the largest allowed payload plus its header, so a frame at the limit still fits.
    ayarlar.enBuyukTampon = qsizetype(config.maxRequestBytes) + wire::HeaderSize;
    ayarlar.tls = std::move(tls);
    const quint32 sinir = config.maxRequestBytes;
    m_dongu = std::make_unique<BaglantiDongusu>(
        QStringLiteral("service"), ayarlar, [sinir] { return std::make_shared<CerceveOkuyucu>(sinir); },
        [&dispatcher](IstekOkuyucu &okuyucu) {
            Cevap c;
            c.bayt = dispatcher.handle(static_cast<CerceveOkuyucu &>(okuyucu).istek(), &c.sonraKapat);
            return c;
        });
}

Listener::~Listener()
{
    // Stops the loop, and joins its threads, while the dispatcher they call is still alive.
    m_dongu.reset();
}

bool Listener::listen(const QString &host, quint16 port, QString *error)
{
    return m_dongu->dinle(host, port, error);
}

quint16 Listener::serverPort() const
{
    return m_dongu->port();
}

} // namespace zelvora::server
