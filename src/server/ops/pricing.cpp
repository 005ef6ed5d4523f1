#include "server/ops/pricing.h"

#include "table/formatfloat.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace zelvora::server {

double Yuvarla(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double cents = x * 100.0;
    const double fraction = std::fabs(cents - std::trunc(cents));
    // Away from a half kuruş plain rounding gives the same answer; near one, the
    // decimal rounding the client does decides, so both sides agree to the kuruş
    // (2.675 is stored just below 2.675 and still becomes 2.68).
    if (std::fabs(fraction - 0.5) > 1e-6)
        return std::round(cents) / 100.0;
    return FormatFloat(QStringLiteral("0.00"), x, QLocale::c()).toDouble();
}

double zincirNet(double fiyat, double ind1, double ind2, double ind3, double ind4)
{
    double net = fiyat;
    for (double rate : {ind1, ind2, ind3, ind4}) {
        if (rate > 0)
            net -= net * rate / 100.0;
    }
    return net;
}

double toplamIndirimOrani(double ind1, double ind2, double ind3, double ind4)
{
    return Yuvarla(100.0 - zincirNet(100.0, ind1, ind2, ind3, ind4));
}

QString indirimYazisi(double ind1, double ind2, double ind3, double ind4)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QStringList parts;
    for (double rate : {ind1, ind2, ind3, ind4}) {
        if (rate > 0)
            parts << FormatFloat(QStringLiteral("0.##"), rate, turkish);
    }
    return parts.join(QLatin1Char('+'));
}

double netBirimFiyat(double birimFiyat, double ind1, double ind2, double ind3, double ind4)
{
    // Rounded once, after the whole chain: rounding after each rate would let
    // a four-rate chain drift by a kuruş from the same chain worked on paper.
    return Yuvarla(zincirNet(Yuvarla(birimFiyat), ind1, ind2, ind3, ind4));
}

double kdvDahilBirimFiyat(double netBirim, double kdv)
{
    return Yuvarla(netBirim * (1 + kdv / 100.0));
}

BirimFiyat birimFiyatHesapla(double listeFiyati, double kampanyaFiyati, bool kampanyali,
                             const double itemInd[4], double cariIndirim, double cariEkIndirim, double kdv)
{
    BirimFiyat b;
    if (kampanyali && kampanyaFiyati > 0) {
        b.fiyat = kampanyaFiyati;
    } else {
        b.fiyat = listeFiyati;
        for (int i = 0; i < 4; ++i)
            b.ind[i] = itemInd[i];
        if (b.ind[2] <= 0)
            b.ind[2] = cariIndirim;
        if (b.ind[3] <= 0)
            b.ind[3] = cariEkIndirim;
    }
    b.net = netBirimFiyat(b.fiyat, b.ind[0], b.ind[1], b.ind[2], b.ind[3]);
    b.kdvDahil = kdvDahilBirimFiyat(b.net, kdv);
    b.indirimYazi = indirimYazisi(b.ind[0], b.ind[1], b.ind[2], b.ind[3]);
    b.indirimOrani = toplamIndirimOrani(b.ind[0], b.ind[1], b.ind[2], b.ind[3]);
    return b;
}

SatirTutari satirHesapla(double miktar, double birimFiyat, double ind1, double ind2, double ind3, double ind4,
                         double kdv)
{
    // The line is built from the unit figures and not the other way round:
    // chaining the line total and dividing by the quantity gives a unit net a
    // kuruş off the stock list's for about half the catalogue.
    SatirTutari s;
    s.birimFiyat = Yuvarla(birimFiyat);
    s.netBirimFiyat = netBirimFiyat(s.birimFiyat, ind1, ind2, ind3, ind4);
    s.tutar = Yuvarla(s.birimFiyat * miktar);
    s.netTutar = Yuvarla(s.netBirimFiyat * miktar);
    s.indirimTutar = Yuvarla(s.tutar - s.netTutar);
    s.vergiTutari = Yuvarla(s.netTutar * kdv / 100.0);
    s.indirimYazi = indirimYazisi(ind1, ind2, ind3, ind4);
    return s;
}

} // namespace zelvora::server
