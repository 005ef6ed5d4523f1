// Seed corpora for the fuzz targets, one folder per target under the folder
// given: requests, answers, tables, objects and pages as the client, the
// server and a browser really send them.
#include "table/table.h"
#include "wire/codec.h"
#include "wire/objects.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace zelvora;

namespace {

// Writes `bayt` to kok/hedef/ad and creates the folder first; when the file cannot be opened, that
// seed is skipped without a message.
void yaz(const QString &kok, const char *hedef, const char *ad, const QByteArray &bayt)
{
    const QString klasor = kok + QLatin1Char('/') + QLatin1String(hedef);
    QDir().mkpath(klasor);
    QFile f(klasor + QLatin1Char('/') + QLatin1String(ad));
    if (f.open(QIODevice::WriteOnly))
        f.write(bayt);
}

// Three records covering all seven field kinds. The third record leaves ADI unset, so the corpus
// includes a text cell that was never given a value.
Table ornekTablo()
{
    Table t;
    t.define({FieldDef{QStringLiteral("STOK_STOKNO"), FieldKind::Integer, 0},
              FieldDef{QStringLiteral("ADI"), FieldKind::Text, 100},
              FieldDef{QStringLiteral("FIYAT"), FieldKind::Float, 0},
              FieldDef{QStringLiteral("ADET"), FieldKind::LargeInt, 0},
              FieldDef{QStringLiteral("TARIH"), FieldKind::DateTime, 0},
              FieldDef{QStringLiteral("K"), FieldKind::Boolean, 0},
              FieldDef{QStringLiteral("NOT"), FieldKind::Memo, 0}});
    const QStringList adlar = {QStringLiteral("FREN BALATASI ÖN CLIO IV"), QStringLiteral("YAĞ FİLTRESİ"),
                               QString()};
    for (int r = 0; r < 3; ++r) {
        t.append();
        t.fieldByName(QStringLiteral("STOK_STOKNO")).setValue(r + 1);
        if (!adlar.at(r).isEmpty())
            t.fieldByName(QStringLiteral("ADI")).setValue(adlar.at(r));
        t.fieldByName(QStringLiteral("FIYAT")).setValue(1039.9 - r);
        t.fieldByName(QStringLiteral("ADET")).setValue(qint64(r) * 1000000007LL);
        t.fieldByName(QStringLiteral("TARIH")).setValue(45000.5 + r);
        t.fieldByName(QStringLiteral("K")).setValue(r % 2 == 0);
        t.fieldByName(QStringLiteral("NOT")).setValue(QStringLiteral("satır, \"tırnaklı\" not"));
        t.post();
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a folder argument, prints the usage line and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_tohum FOLDER\n");
        return 2;
    }
    const QString kok = QString::fromLocal8Bit(argv[1]);

    // The login object is written as a JSON seed and is also sent as the object parameter of the
    // search request below.
    TSonucBilgisi giris;
    giris.setADI(QStringLiteral("DEMO"));
    giris.setCARINO(1);
    giris.setCariAdi(QStringLiteral("DEMO OTOMOTİV YEDEK PARÇA LTD. ŞTİ."));
    giris.setMusteriTipi(0);
    giris.setAKTIF(1);
    giris.setVarmi(true);
    const QByteArray girisJson = toJson(&giris);

    wire::Request arama;
    arama.command = QStringLiteral("TServerMethods1.StokAraGetir");
    arama.user = QStringLiteral("DEMO");
    arama.password = QStringLiteral("q9Sb7cB3aQ4nT6sA4uQq0hYs6hCh0lCl6mSq8gZt9Fk");
    arama.params = {wire::Value::text(QStringLiteral("FREN")), wire::Value::object(girisJson)};
    const QByteArray aramaCercevesi = wire::encodeRequest(arama);

    wire::Request secim;
    secim.command = QStringLiteral("TServerMethods1.SepetSecimGuncelle");
    secim.params = {wire::Value::int32(12), wire::Value::int32(1)};
    const QByteArray secimCercevesi = wire::encodeRequest(secim);

    // Three answers with different value kinds, plus an error frame, so the decoder sees a table,
    // a text, an int64 with a stream, and an error.
    const QByteArray tabloCevabi = wire::encodeResponse({wire::Value::table(ornekTablo())});
    const QByteArray metinCevabi = wire::encodeResponse({wire::Value::text(QStringLiteral("1250,40B"))});
    const QByteArray akisCevabi =
        wire::encodeResponse({wire::Value::int64(4), wire::Value::stream(QByteArray::fromHex("FFD8FFD9"))});
    const QByteArray hata =
        wire::encodeError(QStringLiteral("EAuthenticationError"), QStringLiteral("Oturum yok"));

    // Each framed message is written twice: whole for the frame target, and without its
    // HeaderSize-byte header for the value target, which decodes a bare payload.
    for (const auto &[ad, cerceve] : {std::pair{"arama", aramaCercevesi}, std::pair{"secim", secimCercevesi},
                                      std::pair{"tablo", tabloCevabi}, std::pair{"metin", metinCevabi},
                                      std::pair{"akis", akisCevabi}, std::pair{"hata", hata}}) {
        yaz(kok, "frame", ad, cerceve);
        yaz(kok, "value", ad, cerceve.sliced(wire::HeaderSize));
    }

    // The table target gets raw appendTable output with no frame header, both for the sample table
    // and for an empty table.
    QByteArray paket;
    wire::appendTable(paket, ornekTablo());
    yaz(kok, "table", "stoklar", paket);
    QByteArray bos;
    wire::appendTable(bos, Table());
    yaz(kok, "table", "bos", bos);

    yaz(kok, "json", "giris", girisJson);
    TAcilisEkran ekran;
    ekran.setSiraNo(1);
    ekran.setBaslik(QStringLiteral("Kış Bakım Kampanyası Başladı!"));
    ekran.setArama(QStringLiteral("#KAMPANYA#"));
    ekran.setResim(QStringLiteral("FFD8FFE000104A464946"));
    yaz(kok, "json", "ekran", toJson(&ekran));
    TSiparisDipAyrinti dip;
    dip.setDurumu(QStringLiteral("Sevk Edildi"));
    yaz(kok, "json", "dip", toJson(&dip));

    yaz(kok, "http", "get",
        "GET /formmailgonder.aspx?carino=1&kullanici=DEMO&id=ZLV01 HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
        "User-Agent: Mozilla/5.0\r\nAccept: text/html\r\n\r\n");
    // The announced Content-Length of 47 matches the byte count of the form body, so the parser
    // sees a complete request.
    yaz(kok, "http", "post",
        "POST /formmailgonder.aspx HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 47\r\n\r\n"
        "firma=DEMO+OTO&yetkili=Ali+Veli&telefon=0312%20");
    // One 5-byte chunk followed by the zero-size chunk that ends the body.
    yaz(kok, "http", "chunked",
        "POST /dravello.html?carino=1 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5\r\ntutar\r\n0\r\n\r\n");

    yaz(kok, "hex", "jpeg", "FFD8FFE000104A46494600010100000100010000FFD9");
    // Three digits make an odd-length input; fuzz_hex allows at most (3 + 1) / 2 = 2 bytes from
    // it.
    yaz(kok, "hex", "tek", "ABC");
    return 0;
}
