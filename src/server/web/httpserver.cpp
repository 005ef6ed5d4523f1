/*
 * Serves the web site through the shared connection loop. Each connection gets a fresh
 * HttpOkuyucu, which feeds the HTTP parser until the request is whole or broken, and only then
 * does a worker route it and build the answer. For a broken request the reader keeps the parser's
 * error page for the loop, and a route that throws yields a 500 page. Every answer asks for the
 * connection to be closed.
 */
#include "server/web/httpserver.h"

#include "server/web/httprequest.h"
#include "server/web/routes.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <utility>

Q_LOGGING_CATEGORY(lcWebHost, "zelvora.server.web", QtWarningMsg)

namespace zelvora::server {

namespace {

// Feeds the parser what came since the last look; a request that asks for
// it hears "100 Continue" once its head is in.
class HttpOkuyucu final : public IstekOkuyucu
{
public:
    Durum incele(QByteArrayView gelen) override
    {
        // gelen holds everything received so far, and m_beslenen is how much the parser already
        // has, so only the new tail is fed: 300 bytes after 120 fed passes bytes 120..299. Once
        // the parser is Done or in Error, nothing more is fed.
        if (m_parser.state() == HttpRequestParser::State::NeedMore && gelen.size() > m_beslenen) {
            m_parser.feed(gelen.sliced(m_beslenen));
            m_beslenen = gelen.size();
        }
        switch (m_parser.state()) {
        case HttpRequestParser::State::Done:
            return Durum::Hazir;
        case HttpRequestParser::State::Error: {
            qCInfo(lcWebHost) << "bad request" << m_parser.errorStatus() << m_parser.errorText();
            const HttpResponse cevap = errorResponse(m_parser.errorStatus());
            m_hata = serializeHead(cevap) + cevap.body;
            return Durum::Bozuk;
        }
        case HttpRequestParser::State::NeedMore:
            // incele runs again on every arrival, so m_devamDendi keeps the 100 Continue reply
            // from being queued more than once.
            if (!m_devamDendi && m_parser.headersComplete() && m_parser.expectsContinue()) {
                m_devamDendi = true;
                m_ara = QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return Durum::Eksik;
        }
        return Durum::Eksik;
    }
    // Bytes after a whole request are not looked at: one request a connection.
    qsizetype tuketilen() const override { return m_beslenen; }
    QByteArray hata() const override { return m_hata; }
    // Hands the interim reply over once and clears it, so the same reply is never sent twice.
    QByteArray araCevap() override { return std::exchange(m_ara, QByteArray()); }

    const HttpRequest &istek() const { return m_parser.request(); }

private:
    HttpRequestParser m_parser;
    qsizetype m_beslenen = 0;
    bool m_devamDendi = false;
    QByteArray m_ara, m_hata;
};

} // namespace

WebHost::WebHost(WebContent &content, const ServerConfig &config, TlsBaglami tls)
{
    BaglantiDongusu::Ayarlar ayarlar;
    // At least one worker and a 100 ms floor, so zero or negative settings still work; the whole
    // request gets the same span as the idle timeout.
    ayarlar.isciler = std::max(1, config.workers);
    ayarlar.bosSureMs = std::max(100, config.readTimeoutMs);
    ayarlar.istekSuresiMs = ayarlar.bosSureMs;
    ayarlar.enCokBaglanti = config.maxConnections;
    ayarlar.adresBasinaBaglanti = config.maxConnectionsPerAddress;
    const HttpRequestParser::Limits sinirlar;
    // The sum of the parser's own limits plus 64 bytes of slack caps the buffer at about one
    // largest valid request.
    ayarlar.enBuyukTampon = sinirlar.requestLine + sinirlar.headers + sinirlar.body + 64;
    ayarlar.tls = std::move(tls);
    m_dongu = std::make_unique<BaglantiDongusu>(
        QStringLiteral("web"), ayarlar, [] { return std::make_shared<HttpOkuyucu>(); },
        [&content](IstekOkuyucu &okuyucu) {
            const HttpRequest &request = static_cast<HttpOkuyucu &>(okuyucu).istek();
            HttpResponse response;
            try {
                response = routeRequest(request, content);
            } catch (const std::exception &e) {
                qCWarning(lcWebHost) << "request for" << request.path << "failed:" << e.what();
                response = errorResponse(500);
            } catch (...) {
                qCWarning(lcWebHost) << "request for" << request.path << "failed";
                response = errorResponse(500);
            }
            Cevap c;
            c.bayt = serializeHead(response);
            // A HEAD request gets the same head but no body.
            if (request.method != "HEAD")
                c.bayt += response.body;
            c.sonraKapat = true;
            c.yavasKapat = true;
            return c;
        });
}

WebHost::~WebHost()
{
    // Stops the loop explicitly, before m_hata is destroyed; member order alone would destroy
    // m_hata first.
    m_dongu.reset();
}

bool WebHost::listen(const QHostAddress &address, quint16 port)
{
    // The any-address is passed as an empty string instead of its text form.
    const QString adres = address == QHostAddress::Any ? QString() : address.toString();
    return m_dongu->dinle(adres, port, &m_hata);
}

quint16 WebHost::serverPort() const
{
    return m_dongu->port();
}

} // namespace zelvora::server
