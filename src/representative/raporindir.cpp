#include "representative/raporindir.h"

#include "service/arkada.h"
#include "service/belgekaydet.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "table/table.h"

#include <QApplication>
#include <QDateTime>

#include <exception>
#include <memory>
#include <optional>

namespace zelvora {

QString RaporDosyaAdi(int raporno, int carino)
{
    return QStringLiteral("rapor") + QString::number(raporno) + QLatin1Char('_') + QString::number(carino) +
           QStringLiteral(".pdf");
}

double RaporGunu(QDate gun)
{
    // In UTC the day's midnight always exists, whatever the local clock did that night.
    return toOleDate(QDateTime(gun, QTime(0, 0), Qt::UTC));
}

void RaporGetirVeAc(const Connection &bag, const RaporIstegi &istek, std::function<void(bool)> bitti)
{
    const QString yol = BelgeYolunuHazirla(RaporDosyaAdi(istek.raporno, istek.carino));
    if (yol.isEmpty()) {
        if (bitti)
            bitti(false);
        return;
    }
    std::shared_ptr<Connection> baglanti = bag.clone();
    auto veri = std::make_shared<std::optional<QByteArray>>();
    // The menu gives no other sign that the report is on its way.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ArkadaCalistir([baglanti, istek, veri] {
        try {
            baglanti->open();
            TServerMethods1Client istemci(baglanti.get());
            qint64 boy = 0;
            QIODevice *akis =
                istemci.RaporGetir(istek.raporno, istek.raporno, istek.idno, istek.carino, istek.saticiadi,
                                   RaporGunu(istek.tarih1), RaporGunu(istek.tarih2), boy);
            *veri = CopyAnnouncedStream(akis, boy);
        } catch (const std::exception &) {
            // A report that cannot be had simply does not open.
            veri->reset();
        }
        baglanti->close();
    })->Await([yol, veri, bitti = std::move(bitti)] {
        QApplication::restoreOverrideCursor();
        const bool yazildi = BelgeyiYazVeAc(yol, *veri);
        if (bitti)
            bitti(yazildi);
    });
}

} // namespace zelvora
