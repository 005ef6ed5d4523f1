#include "service/belgekaydet.h"

#include "service/klasorler.h"
#include "service/mesajistegi.h"
#include "service/seams.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace zelvora {

QString BelgeYolunuHazirla(const QString &dosyaAdi)
{
    const QString klasor = BelgelerKlasoru();
    // A new account may not have the folder yet; it is made as the desktop
    // would make it. Only a folder that cannot be had stops the download.
    if (klasor.isEmpty() || !QDir().mkpath(klasor)) {
        MesajGoster(QStringLiteral("Belgeler klasörü bulunamadı; belge kaydedilemedi."), mtUyari, 1 << mbOK,
                    mbOK);
        return QString();
    }
    const QString yol = QDir(klasor).filePath(dosyaAdi);
    if (QFile::exists(yol))
        QFile::remove(yol);
    return yol;
}

bool BelgeyiYazVeAc(const QString &yol, const std::optional<QByteArray> &veri)
{
    if (yol.isEmpty() || !veri)
        return false;
    // Written whole or not at all: the desktop program never gets half a PDF.
    QSaveFile dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly) || dosya.write(*veri) != veri->size() || !dosya.commit())
        return false;
    Seams::current().openUrl(QUrl::fromLocalFile(yol));
    return true;
}

} // namespace zelvora
