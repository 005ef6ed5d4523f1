/*
 * Turns each HTTP request into a response for a small web site. routeRequest matches the path
 * against five routes without regard to case and hands the request to a page builder. Each builder
 * wraps its markup in the shared layout from page() and returns it through htmlResponse or
 * privateHtmlResponse. The company name, item pictures, stored access requests and the installer
 * all come through the WebContent interface, so nothing here touches storage directly.
 * errorResponse answers failures without consulting WebContent, and serializeHead writes the
 * status line and headers that go before any response's body.
 */
#include "server/web/routes.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

#include <initializer_list>
#include <limits>
#include <optional>

namespace zelvora::server {

namespace {

// Shared by every HTML answer. Declaring UTF-8 matches the toUtf8 encoding that htmlResponse
// applies to the body.
const QByteArray HtmlType = QByteArrayLiteral("text/html; charset=utf-8");

// Field names of the access-request form, in the order the form shows them.
// Whoever reads the stored requests sees exactly these keys, each one present.
constexpr const char *RequestFields[] = {
    "firma", "yetkili", "telefon", "eposta", "sehir", "adres", "vergidairesi", "vergino", "aciklama",
};

// Route names come from the old web site and are matched without regard to case,
// as its server did; only ASCII letters fold, so no look-alike Unicode letter can
// stand in for one.
bool samePath(const QString &path, QLatin1StringView route)
{
    // Unequal lengths can never match, and this check also keeps the loop from indexing past the
    // end of route.
    if (path.size() != route.size())
        return false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t have = path.at(i).unicode();
        // The route is Latin-1, so each byte widens to the same UTF-16 code unit. Going through
        // unsigned char keeps bytes above 127 from turning negative.
        const char16_t want = static_cast<unsigned char>(route.at(i).toLatin1());
        // Both sides are lowered, so a route written with capitals, such as the installer path,
        // still matches a lower-case request. For example, "/exe/zelvorasetup.EXE" matches it
        // letter by letter.
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(have) != lower(want))
            return false;
    }
    return true;
}

// toHtmlEscaped handles <, >, & and the double quote but not the single quote, so that one is
// replaced here. The result fits in text and in attributes quoted either way.
QString escaped(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QString displayName(WebContent &content)
{
    // A stored name that is empty or all blanks falls back to the fixed name, so the header, title
    // and footer are not blank.
    const QString name = content.companyName().trimmed();
    return name.isEmpty() ? QStringLiteral("Zelvora") : name;
}

// Keys are fixed by the client's links; values go back percent-encoded so a form
// can post to the very address it was opened with.
QString queryString(const HttpRequest &request, std::initializer_list<const char *> keys)
{
    // Every key is written even when the request lacks it, with an empty value. For example, keys
    // {carino, sube} with only carino=5 give "?carino=5&sube=". An empty key list gives an empty
    // string.
    QString out;
    for (const char *key : keys) {
        out += out.isEmpty() ? QLatin1Char('?') : QLatin1Char('&');
        // toPercentEncoding escapes '&', '=' and '#', so a value cannot split into another
        // parameter. Its output is pure ASCII, so fromLatin1 loses nothing.
        out += QLatin1String(key) + QLatin1Char('=') +
               QString::fromLatin1(QUrl::toPercentEncoding(request.query.value(QLatin1String(key))));
    }
    return out;
}

QString page(const QString &company, const QString &title, const QString &content)
{
    // Title and company are escaped here, but content is inserted as given. Callers must escape
    // anything taken from the request before passing it in.
    return QStringLiteral(R"(<!DOCTYPE html>
<html lang="tr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)") +
           escaped(title) + QStringLiteral(" - ") + escaped(company) + QStringLiteral(R"(</title>
<style>
body{margin:0;font-family:Arial,Helvetica,sans-serif;color:#3d414a;background:#f2f2f3}
header{background:#e20a17;color:#fff;padding:16px 24px;font-size:22px;font-weight:bold}
nav{background:#3d414a;padding:9px 24px}
nav a{color:#fff;margin-right:20px;text-decoration:none;font-size:14px}
nav a:hover{text-decoration:underline}
main{max-width:760px;margin:24px auto;background:#fff;padding:22px 28px;border-top:4px solid #e20a17}
h1{color:#e20a17;font-size:22px;margin-top:0}
a{color:#e20a17}
label{display:block;margin:12px 0 4px;font-weight:bold;font-size:14px}
input,textarea{width:100%;box-sizing:border-box;padding:8px;border:1px solid #b9bbc0;font-size:15px;color:#3d414a}
input[readonly]{background:#eceef1}
textarea{height:80px}
.row{display:flex;gap:16px}
.row>div{flex:1}
button{background:#e20a17;color:#fff;border:0;padding:10px 30px;font-size:16px;margin-top:18px;cursor:pointer}
button:hover{background:#3d414a}
table.info{border-collapse:collapse;margin-bottom:12px}
table.info td{padding:5px 14px 5px 0;border-bottom:1px solid #e3e4e6}
table.info td:first-child{font-weight:bold}
.notice{border-left:4px solid #e20a17;background:#fcefef;padding:10px 14px;margin:14px 0}
footer{text-align:center;color:#3d414a;font-size:12px;padding:18px}
</style>
</head>
<body>
<header>)") +
           escaped(company) + QStringLiteral(R"(</header>
<nav><a href="/">Ana Sayfa</a><a href="/dravello.html">Online Ödeme</a><a href="/formmailgonder.aspx">Erişim Talebi</a><a href="/exe/ZelvoraSetup.exe">Programı İndir</a></nav>
<main>
)") + content +
           QStringLiteral(R"(
</main>
<footer>)") +
           escaped(company) + QStringLiteral(R"( &middot; Otomotiv Yedek Parça Toptan Satış</footer>
</body>
</html>
)");
}

HttpResponse htmlResponse(int status, const QString &html)
{
    HttpResponse response;
    response.status = status;
    response.contentType = HtmlType;
    response.body = html.toUtf8();
    // nosniff tells browsers to keep to the declared type instead of guessing another from the
    // body's bytes.
    response.headers.append({QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")});
    return response;
}

// Pages with forms hold personal or card data on the way back; no cache keeps them.
HttpResponse privateHtmlResponse(const QString &html)
{
    // The status is always 200 here. A caller that needs another status overwrites response.status
    // afterwards, as the rate-limit answer in accessRequest does.
    HttpResponse response = htmlResponse(200, html);
    response.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")});
    return response;
}

QString errorText(int status)
{
    // Any status without its own sentence, 500 included, gets the general server-error text.
    switch (status) {
    case 400:
        return QStringLiteral("İstek anlaşılamadı.");
    case 404:
        return QStringLiteral("Aradığınız sayfa bulunamadı.");
    case 405:
        return QStringLiteral("Bu sayfa bu istek yöntemini desteklemiyor.");
    case 408:
        return QStringLiteral("İstek zamanında tamamlanmadı.");
    case 411:
        return QStringLiteral("İsteğin uzunluğu (Content-Length) belirtilmelidir.");
    case 413:
        return QStringLiteral("Gönderilen veri izin verilenden büyük.");
    case 414:
        return QStringLiteral("İstenen adres çok uzun.");
    case 431:
        return QStringLiteral("İstek başlıkları çok büyük.");
    case 501:
        return QStringLiteral("Bu istek yöntemi desteklenmiyor.");
    case 503:
        return QStringLiteral("Sunucu şu anda çok yoğun; lütfen biraz sonra tekrar deneyin.");
    case 505:
        return QStringLiteral("Bu HTTP sürümü desteklenmiyor.");
    default:
        return QStringLiteral("Sunucuda bir hata oluştu.");
    }
}

HttpResponse errorPage(int status, const QString &company)
{
    // Only 404 gets its own heading; every other status shares "Hata". The paragraph below still
    // differs per status through errorText.
    const QString title = status == 404 ? QStringLiteral("Sayfa bulunamadı") : QStringLiteral("Hata");
    return htmlResponse(status, page(company, title,
                                     QStringLiteral("<h1>") + escaped(title) + QStringLiteral("</h1>\n<p>") +
                                         errorText(status) +
                                         QStringLiteral("</p>\n<p><a href=\"/\">Ana sayfaya dön</a></p>")));
}

HttpResponse methodNotAllowed(const QString &company, bool postAllowed)
{
    HttpResponse response = errorPage(405, company);
    // The Allow list is sent alongside the 405. This file only ever passes false, because the two
    // form routes accept every method and decide what to do themselves.
    response.headers.append({QByteArrayLiteral("Allow"), postAllowed ? QByteArrayLiteral("GET, HEAD, POST")
                                                                     : QByteArrayLiteral("GET, HEAD")});
    return response;
}

bool isRead(const HttpRequest &request)
{
    // HEAD is accepted wherever GET is, and it is given the same response built for GET.
    return request.method == "GET" || request.method == "HEAD";
}

HttpResponse homePage(WebContent &content)
{
    // The company name appears unescaped nowhere: it goes through escaped() both for the heading
    // and inside page().
    const QString company = displayName(content);
    return htmlResponse(200, page(company, QStringLiteral("Ana Sayfa"),
                                  QStringLiteral("<h1>") + escaped(company) + QStringLiteral(R"(</h1>
<p>Otomotiv yedek parçada geniş stok, hızlı sevkiyat ve bayilerimize özel fiyatlar.</p>
<h2>Bayi Sipariş Programı</h2>
<p>Yetkili bayilerimiz siparişlerini Zelvora B2B sipariş programı ile günün her saatinde verebilir:</p>
<ul>
<li>Güncel stok durumu ve bayiye özel fiyatlar</li>
<li>Parça resimleri, OEM numarası ve muadil araması</li>
<li>Sipariş takibi, cari hesap ekstresi ve bakiye bilgisi</li>
</ul>
<p>Programı kullanabilmek için iş istasyonunuzun tanımlı olması gerekir. Henüz erişiminiz yoksa
<a href="/formmailgonder.aspx">erişim talep formunu</a> doldurun.</p>
<p><a href="/exe/ZelvoraSetup.exe">Sipariş programını indirin</a> (demo kurulum)</p>
<p>Cari hesap ödemelerinizi <a href="/dravello.html">online ödeme sayfasından</a> kredi kartıyla yapabilirsiniz.</p>)")));
}

HttpResponse picture(const HttpRequest &request, WebContent &content)
{
    // The client asks for pictures by stock number only; anything else simply has no picture.
    const QString id = request.query.value(QStringLiteral("id"));
    // Eighteen digits always fit in a qlonglong (19 digits are needed to pass its maximum), so
    // toLongLong cannot overflow. For example, "007" gives 7, while "", "-5" and "12a" give -1.
    bool digits = !id.isEmpty() && id.size() <= 18;
    for (const QChar c : id)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qlonglong number = digits ? id.toLongLong() : -1;
    HttpResponse response;
    // Every failure answers 404 with an empty body and no content type, not the HTML error page,
    // which suits a request made for an image.
    response.status = 404;
    // Numbers above the int range, such as 3000000000, are turned away before the narrowing cast
    // below.
    if (number < 0 || number > std::numeric_limits<int>::max())
        return response;
    const std::optional<QByteArray> jpeg = content.itemPicture(int(number));
    if (!jpeg)
        return response;
    response.status = 200;
    response.contentType = QByteArrayLiteral("image/jpeg");
    response.body = *jpeg;
    return response;
}

HttpResponse installer(WebContent &content)
{
    HttpResponse response;
    response.contentType = QByteArrayLiteral("application/octet-stream");
    // An attachment disposition makes the browser save the bytes under the fixed file name instead
    // of trying to display them.
    response.headers.append({QByteArrayLiteral("Content-Disposition"),
                             QByteArrayLiteral("attachment; filename=\"ZelvoraSetup.exe\"")});
    response.body = content.installer();
    return response;
}

QString infoRow(const QString &label, const QString &value)
{
    // The label is inserted as given and must be fixed text from this file. Only the value is
    // escaped.
    return QStringLiteral("<tr><td>") + label + QStringLiteral("</td><td>") + escaped(value) +
           QStringLiteral("</td></tr>\n");
}

HttpResponse paymentPage(const HttpRequest &request, WebContent &content)
{
    const QString company = displayName(content);
    // The account details are taken from the query string the page was opened with and shown as
    // given; nothing here checks them against stored accounts.
    const auto key = [&](const char *name) -> QString { return request.query.value(QLatin1String(name)); };
    const QString account =
        QStringLiteral("<table class=\"info\">\n") + infoRow(QStringLiteral("Cari No"), key("carino")) +
        infoRow(QStringLiteral("Şube"), key("sube")) + infoRow(QStringLiteral("Firma"), key("firmasi")) +
        infoRow(QStringLiteral("Bakiye"), key("bakiye")) + QStringLiteral("</table>\n");

    if (request.method == "POST") {
        // No card data is kept, logged or echoed: the page only pretends to pay.
        return privateHtmlResponse(page(
            company, QStringLiteral("Online Ödeme"),
            QStringLiteral("<h1>Online Ödeme</h1>\n") + account + QStringLiteral("<table class=\"info\">\n") +
                infoRow(QStringLiteral("Girilen tutar"), request.form.value(QStringLiteral("tutar"))) +
                QStringLiteral(R"(</table>
<div class="notice"><strong>Demo:</strong> Bu ödeme sayfası yalnızca tanıtım amaçlıdır.
Kartınızdan herhangi bir ödeme alınmamıştır ve kart bilgileriniz kaydedilmemiştir.</div>
<p><a href="/">Ana sayfaya dön</a></p>)")));
    }

    // The form posts back to the same path with the four account parameters, so the POST branch
    // can rebuild the same account table from the query.
    const QString action =
        QStringLiteral("/dravello.html") + queryString(request, {"carino", "sube", "firmasi", "bakiye"});
    return privateHtmlResponse(page(company, QStringLiteral("Online Ödeme"),
                                    QStringLiteral("<h1>Online Ödeme</h1>\n") + account +
                                        QStringLiteral("<form method=\"post\" action=\"") + escaped(action) +
                                        QStringLiteral(R"(" autocomplete="on">
<label for="kartno">Kart Numarası</label>
<input id="kartno" name="kartno" inputmode="numeric" autocomplete="cc-number" maxlength="23" placeholder="0000 0000 0000 0000" required>
<div class="row">
<div><label for="skt">Son Kullanma Tarihi</label>
<input id="skt" name="skt" autocomplete="cc-exp" maxlength="7" placeholder="AA/YY" required></div>
<div><label for="cvc">Güvenlik Kodu (CVC)</label>
<input id="cvc" name="cvc" inputmode="numeric" autocomplete="cc-csc" maxlength="4" placeholder="123" required></div>
</div>
<label for="tutar">Ödenecek Tutar (TL)</label>
<input id="tutar" name="tutar" inputmode="decimal" maxlength="20" placeholder="0,00" required>
<button type="submit">Ödeme Yap</button>
</form>
<div class="notice">Bu sayfa demo amaçlıdır; gerçek bir ödeme alınmaz.</div>)")));
}

QString requestForm(const HttpRequest &request, const QString &company, const QString &message)
{
    // A form sent back for correction keeps what was typed; a fresh one starts empty.
    const auto value = [&](const char *name) -> QString {
        // value reads only the posted form, so a fresh GET shows empty inputs while a rejected
        // POST shows what was typed.
        return escaped(request.form.value(QLatin1String(name)));
    };
    // fromQuery prefers the posted value and otherwise falls back to the link's query. That keeps
    // the hidden carino and kullanici and the read-only id filled both on first display and after
    // a rejected post.
    const auto fromQuery = [&](const char *name) -> QString {
        const QString posted = request.form.value(QLatin1String(name));
        return escaped(posted.isEmpty() ? request.query.value(QLatin1String(name)) : posted);
    };
    const auto field = [&](const char *name, const QString &label, const char *attributes) -> QString {
        // attributes is inserted unescaped and comes only from the literals below. The value sits
        // in double quotes and is escaped by value().
        return QStringLiteral("<label for=\"") + QLatin1String(name) + QStringLiteral("\">") + label +
               QStringLiteral("</label>\n<input id=\"") + QLatin1String(name) + QStringLiteral("\" name=\"") +
               QLatin1String(name) + QStringLiteral("\" value=\"") + value(name) + QStringLiteral("\" ") +
               QLatin1String(attributes) + QStringLiteral(">\n");
    };
    const auto area = [&](const char *name, const QString &label) -> QString {
        return QStringLiteral("<label for=\"") + QLatin1String(name) + QStringLiteral("\">") + label +
               QStringLiteral("</label>\n<textarea id=\"") + QLatin1String(name) +
               QStringLiteral("\" name=\"") + QLatin1String(name) + QStringLiteral("\" maxlength=\"2000\">") +
               value(name) + QStringLiteral("</textarea>\n");
    };
    // The three identifying parameters stay on the action address, so accessRequest can recover
    // them from the query if the form fields are lost.
    const QString action =
        QStringLiteral("/formmailgonder.aspx") + queryString(request, {"carino", "kullanici", "id"});

    QString html = QStringLiteral(R"(<h1>Erişim Talep Formu</h1>
<p>Sipariş programını kullanabilmek için aşağıdaki formu doldurun. Talebiniz incelendikten sonra
bayi temsilcimiz sizinle iletişime geçecektir.</p>
)");
    // Only a rejected post passes a message. The fresh form from a GET passes an empty string and
    // shows no notice.
    if (!message.isEmpty())
        html += QStringLiteral("<div class=\"notice\">") + escaped(message) + QStringLiteral("</div>\n");
    html += QStringLiteral("<form method=\"post\" action=\"") + escaped(action) + QStringLiteral("\">\n") +
            QStringLiteral("<input type=\"hidden\" name=\"carino\" value=\"") + fromQuery("carino") +
            QStringLiteral("\">\n<input type=\"hidden\" name=\"kullanici\" value=\"") +
            fromQuery("kullanici") + QStringLiteral("\">\n");
    // These maxlength attributes only guide the browser. accessRequest checks lengths on the
    // server side with its own limits.
    html += field("firma", QStringLiteral("Firma Adı"), "maxlength=\"200\" required");
    html += field("yetkili", QStringLiteral("Yetkili Kişi"), "maxlength=\"100\"");
    html += QStringLiteral("<div class=\"row\"><div>\n") +
            field("telefon", QStringLiteral("Telefon"), "type=\"tel\" maxlength=\"40\" required") +
            QStringLiteral("</div><div>\n") +
            field("eposta", QStringLiteral("E-posta"), "type=\"email\" maxlength=\"120\"") +
            QStringLiteral("</div></div>\n");
    html += field("sehir", QStringLiteral("Şehir"), "maxlength=\"60\"");
    html += area("adres", QStringLiteral("Adres"));
    html += QStringLiteral("<div class=\"row\"><div>\n") +
            field("vergidairesi", QStringLiteral("Vergi Dairesi"), "maxlength=\"80\"") +
            QStringLiteral("</div><div>\n") +
            field("vergino", QStringLiteral("Vergi Numarası"), "maxlength=\"20\"") +
            QStringLiteral("</div></div>\n");
    html += area("aciklama", QStringLiteral("Açıklama"));
    html +=
        QStringLiteral("<label for=\"id\">İş İstasyonu No</label>\n<input id=\"id\" name=\"id\" value=\"") +
        fromQuery("id") + QStringLiteral("\" readonly>\n<button type=\"submit\">Gönder</button>\n</form>");
    return page(company, QStringLiteral("Erişim Talep Formu"), html);
}

HttpResponse accessRequest(const HttpRequest &request, WebContent &content)
{
    const QString company = displayName(content);
    // Every method other than POST, GET and HEAD included, gets the empty form.
    if (request.method != "POST")
        return privateHtmlResponse(requestForm(request, company, QString()));

    QMap<QString, QString> fields;
    bool anything = false;
    // Every RequestFields key is inserted even when it is empty, so a stored map holds all nine
    // form keys plus id, carino and kullanici, twelve in all.
    for (const char *name : RequestFields) {
        const QString value = request.form.value(QLatin1String(name));
        // Whitespace-only values do not count, so a form filled with spaces comes back with the
        // prompt. The three identifying keys are read after this loop and cannot satisfy it.
        anything = anything || !value.trimmed().isEmpty();
        fields.insert(QLatin1String(name), value);
    }
    // The workstation, dealer and user come with the form; the address the form was
    // opened with stands in when a browser left them out.
    for (const char *name : {"id", "carino", "kullanici"}) {
        const QString posted = request.form.value(QLatin1String(name));
        fields.insert(QLatin1String(name),
                      posted.isEmpty() ? request.query.value(QLatin1String(name)) : posted);
    }
    if (!anything) {
        return privateHtmlResponse(
            requestForm(request, company, QStringLiteral("Lütfen firma ve iletişim bilgilerinizi girin.")));
    }
    // No field of the form needs more; a post that is bigger was not typed.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // The three identifying keys share the 200 limit. Sizes are counted in UTF-16 code units,
        // so 201 letters in firma are refused while a 4000-character aciklama passes.
        const qsizetype sinir = it.key() == QLatin1String("aciklama") ? 4000 : 200;
        if (it.value().size() > sinir) {
            return privateHtmlResponse(requestForm(
                request, company, QStringLiteral("Lütfen alanları kısaltın: bilgiler çok uzun.")));
        }
    }
    // A false return means the store refused the request as one too many. The status is set to 429
    // only after the page is built, because privateHtmlResponse always gives 200.
    if (!content.storeWebRequest(fields)) {
        HttpResponse cok = privateHtmlResponse(
            page(company, QStringLiteral("Erişim Talep Formu"),
                 QStringLiteral(
                     "<h1>Erişim Talep Formu</h1>\n<div class=\"notice\">Son bir saatte çok fazla talep "
                     "alındı. Lütfen daha sonra tekrar deneyin.</div>\n")));
        cok.status = 429;
        return cok;
    }
    // The thank-you page repeats firma and id. Both are escaped by infoRow, because both come
    // straight from the request.
    return privateHtmlResponse(
        page(company, QStringLiteral("Talebiniz alınmıştır"),
             QStringLiteral("<h1>Teşekkür ederiz</h1>\n<p>Talebiniz alınmıştır. "
                            "Bayi temsilcimiz en kısa sürede sizinle iletişime "
                            "geçecektir.</p>\n<table class=\"info\">\n") +
                 infoRow(QStringLiteral("Firma"), fields.value(QStringLiteral("firma"))) +
                 infoRow(QStringLiteral("İş İstasyonu No"), fields.value(QStringLiteral("id"))) +
                 QStringLiteral("</table>\n<p><a href=\"/\">Ana sayfaya dön</a></p>")));
}

} // namespace

// Paths are compared whole. The three read-only routes answer other methods with 405, the two form
// routes take any method and choose for themselves, and every other path gets the HTML 404 page.
// displayName is called only when a response needs it.
HttpResponse routeRequest(const HttpRequest &request, WebContent &content)
{
    const QString &path = request.path;
    const bool read = isRead(request);
    if (samePath(path, QLatin1String("/")) || samePath(path, QLatin1String("/index.html")))
        return read ? homePage(content) : methodNotAllowed(displayName(content), false);
    if (samePath(path, QLatin1String("/resimgoster.ashx")))
        return read ? picture(request, content) : methodNotAllowed(displayName(content), false);
    if (samePath(path, QLatin1String("/exe/ZelvoraSetup.exe")))
        return read ? installer(content) : methodNotAllowed(displayName(content), false);
    if (samePath(path, QLatin1String("/dravello.html")))
        return paymentPage(request, content);
    if (samePath(path, QLatin1String("/formmailgonder.aspx")))
        return accessRequest(request, content);
    return errorPage(404, displayName(content));
}

HttpResponse errorResponse(int status)
{
    // This uses the fixed name and never calls WebContent, so it can build a page even without a
    // content source at hand.
    return errorPage(status, QStringLiteral("Zelvora"));
}

QByteArray reasonPhrase(int status)
{
    // Any status outside this list is sent with the phrase "Unknown". The numeric code in the
    // status line still carries the meaning.
    switch (status) {
    case 100:
        return QByteArrayLiteral("Continue");
    case 200:
        return QByteArrayLiteral("OK");
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 405:
        return QByteArrayLiteral("Method Not Allowed");
    case 408:
        return QByteArrayLiteral("Request Timeout");
    case 411:
        return QByteArrayLiteral("Length Required");
    case 413:
        return QByteArrayLiteral("Content Too Large");
    case 414:
        return QByteArrayLiteral("URI Too Long");
    case 431:
        return QByteArrayLiteral("Request Header Fields Too Large");
    case 500:
        return QByteArrayLiteral("Internal Server Error");
    case 501:
        return QByteArrayLiteral("Not Implemented");
    case 503:
        return QByteArrayLiteral("Service Unavailable");
    case 505:
        return QByteArrayLiteral("HTTP Version Not Supported");
    default:
        return QByteArrayLiteral("Unknown");
    }
}

QByteArray serializeHead(const HttpResponse &response)
{
    QByteArray head;
    head.reserve(256);
    head.append("HTTP/1.1 ").append(QByteArray::number(response.status)).append(' ');
    head.append(reasonPhrase(response.status)).append("\r\n");
    // The C locale keeps day and month names in English, as HTTP dates require, whatever the
    // machine's language. The time is UTC, labelled GMT.
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    head.append("Date: ").append(date.toLatin1()).append("\r\n");
    head.append("Server: zelvora-server\r\n");
    if (!response.contentType.isEmpty())
        head.append("Content-Type: ").append(response.contentType).append("\r\n");
    // The length is taken from the body itself, so a handler has no way to announce a different
    // size.
    head.append("Content-Length: ").append(QByteArray::number(response.body.size())).append("\r\n");
    for (const auto &[name, value] : response.headers) {
        // The framing headers are the writer's alone, and no value may break a line.
        const QByteArray lower = name.toLower();
        // Names are compared in lower case, so "Content-Length" and "CONNECTION" from a handler
        // are both dropped. A colon in a name would make the line read as a different header, so
        // such names are dropped too.
        if (name.isEmpty() || name.contains(':') || lower == "content-length" || lower == "connection" ||
            lower == "content-type" || lower == "transfer-encoding" || name.contains('\r') ||
            name.contains('\n') || value.contains('\r') || value.contains('\n'))
            continue;
        head.append(name).append(": ").append(value).append("\r\n");
    }
    // Each response says the connection ends after it, and the blank line closes the head.
    head.append("Connection: close\r\n\r\n");
    return head;
}

} // namespace zelvora::server
