#pragma once

// The DEMO dealer (account 1) and his open order balances on a real server,
// with a fresh database. What the service cannot set up (a line's figures,
// an order's notes) is written into the store through the test server.

#include "../basket/sepetortami.h"

#include <QStringList>
#include <QTest>

class BakiyeOrtami : public SepetOrtami
{
public:
    bool baslat(QString *hata)
    {
        if (!SepetOrtami::baslat(hata))
            return false;
        if (sbilgi.CARINO() != 1 && hata)
            *hata = QStringLiteral("the demo workstation is not the DEMO dealer");
        return sbilgi.CARINO() == 1;
    }

    // The window as representative `kullanici` has it after logging in and
    // picking the DEMO dealer: his session, his own record with the dealer's
    // account in it. False when the server refused him.
    bool temsilciOlarak(const QString &kullanici)
    {
        if (!sunucu.oturumAc(bagc, kullanici))
            return false;
        auto c = sunucu.openConnection(kullanici);
        zelvora::TServerMethods1Client istemci(c.get());
        zelvora::TSonucBilgisi temsilci;
        temsilci.Kopyala(*istemci.BuyukGetir(sunucu.istasyon(kullanici)));
        if (temsilci.ADI() != kullanici)
            return false;
        temsilci.setCARINO(sbilgi.CARINO());
        temsilci.setcarikod(sbilgi.carikod());
        temsilci.setCariAdi(sbilgi.CariAdi());
        sbilgi.Kopyala(temsilci);
        return true;
    }

    // One statement on the store; its output, rows on lines and columns apart
    // by "|". A failed statement answers "<hata>", which no expected value
    // matches, rather than an empty answer a test might take for a real one.
    QString sql(const QString &komut) const
    {
        const QString cikti = sunucu.sql(komut);
        return cikti.isNull() ? QStringLiteral("<hata>") : cikti;
    }

    double sayi(const QString &komut) const { return sql(komut).toDouble(); }

    // Two open lines of two different orders stay open, with figures worked
    // out by hand; every other balance of the account is closed.
    //   a: 2 × 100,00 at 10 %, VAT 20 %: TUTAR 200, İndirim 20, net 180, VAT 36
    //   b: 5 × 50,00, 1 delivered, 2 left, VAT 10 %: TUTAR 250, net 250, VAT 25
    struct Satirlar
    {
        qint32 a = 0;
        qint32 b = 0;
    };
    Satirlar ikiSatirHazirla() const
    {
        const QStringList ilkler =
            sql(QStringLiteral("SELECT MIN(STOKHAR_NO) FROM SIPARISSATIR WHERE CARINO = 1 AND KALAN > 0"
                               " GROUP BY IDNO ORDER BY 1 LIMIT 2"))
                .split(QLatin1Char('\n'));
        Satirlar s;
        if (ilkler.size() != 2)
            return s;
        s.a = ilkler.at(0).toInt();
        s.b = ilkler.at(1).toInt();
        const QString a = QString::number(s.a);
        const QString b = QString::number(s.b);
        sql(QStringLiteral(
                "UPDATE SIPARISSATIR SET KALAN = 0 WHERE CARINO = 1 AND STOKHAR_NO NOT IN (%1, %2)")
                .arg(a, b));
        sql(QStringLiteral(
                "UPDATE SIPARISSATIR SET MIKTAR = 2, TESLIMEDILEN = 0, KALAN = 2, BIRIMFIYAT = 100,"
                " INDIRIMORANI1 = 10, INDIRIMORANI2 = 0, INDIRIMORANI3 = 0, INDIRIMORANI4 = 0,"
                " KDV = 20, TUTAR = 200, INDIRIMTUTAR = 20, NETBIRIMFIYAT = 90, NETTUTAR = 180,"
                " VERGITUTARI = 36, INDIRIMYAZI = '10' WHERE STOKHAR_NO = ") +
            a);
        sql(QStringLiteral("UPDATE SIPARISSATIR SET MIKTAR = 5, TESLIMEDILEN = 1, KALAN = 2, BIRIMFIYAT = 50,"
                           " INDIRIMORANI1 = 0, INDIRIMORANI2 = 0, INDIRIMORANI3 = 0, INDIRIMORANI4 = 0,"
                           " KDV = 10, TUTAR = 250, INDIRIMTUTAR = 0, NETBIRIMFIYAT = 50, NETTUTAR = 250,"
                           " VERGITUTARI = 25, INDIRIMYAZI = '' WHERE STOKHAR_NO = ") +
            b);
        return s;
    }

    // A value of a line in the store.
    QString satirda(qint32 stokharNo, const QString &ifade) const
    {
        return sql(QStringLiteral("SELECT %1 FROM SIPARISSATIR SS JOIN STOK ST ON ST.STOKNO = SS.STOKNO"
                                  " WHERE SS.STOKHAR_NO = %2")
                       .arg(ifade)
                       .arg(stokharNo));
    }
};
