#pragma once

// A dealer logged in on a real server, as the request windows get him from
// the main window, and the requests the server has stored, read back from
// its database.

#include "scriptedseams.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QByteArray>

class IstekOrtami
{
public:
    ScriptedSeams seams;
    TestServer sunucu{50};
    zelvora::Connection bagc;
    zelvora::TSonucBilgisi sbilgi;
    const QString istasyon = QStringLiteral("TST-ISTEK-WS");

    bool baslat(QString *hata)
    {
        if (!sunucu.start(hata))
            return false;
        bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bagc.setParam(QStringLiteral("Port"), QString::number(sunucu.port()));
        // The demo server gives an unknown workstation the DEMO dealer, and
        // the main window hands the windows a connection logged in as him.
        if (!sunucu.oturumAc(bagc)) {
            if (hata)
                *hata = QStringLiteral("DEMO could not log in");
            return false;
        }
        auto c = sunucu.openConnection();
        zelvora::TServerMethods1Client istemci(c.get());
        sbilgi.Kopyala(*istemci.BuyukGetir(istasyon));
        // As the login leaves it: the record carries the measured identifier.
        sbilgi.setBILGISAYARID(istasyon);
        return sbilgi.CARINO() != 0;
    }

    // A text column of one row, read as hexadecimal so that blanks, line
    // breaks and "|" inside it come back as they are stored.
    QString metin(const QString &ifade, const QString &kosul) const
    {
        const QString cevap =
            sunucu.sql(QStringLiteral("SELECT hex(") + ifade + QStringLiteral(") ") + kosul);
        return QString::fromUtf8(QByteArray::fromHex(cevap.toLatin1()));
    }

    qint64 istekSayisi(const QString &tur) const
    {
        return sunucu.tamsayi(QStringLiteral("SELECT COUNT(*) FROM ISTEK WHERE TUR = '") + tur +
                              QStringLiteral("'"));
    }

    // A field of the newest stored request of kind `tur`.
    QString sonIstek(const QString &tur, const QString &alan) const
    {
        return metin(alan, QStringLiteral("FROM ISTEK WHERE TUR = '") + tur +
                               QStringLiteral("' ORDER BY SIRANO DESC LIMIT 1"));
    }

    // A field of the logged-in dealer's customer card or login row.
    QString cariAlani(const QString &alan) const
    {
        return metin(alan, QStringLiteral("FROM CARI WHERE CARINO = ") + QString::number(sbilgi.CARINO()));
    }
    QString kullaniciAlani(const QString &alan) const
    {
        return metin(alan,
                     QStringLiteral("FROM KULLANICI WHERE SIRANO = ") + QString::number(sbilgi.Sirano()));
    }
};
