/*
 * Limits how many log lines each category writes per second and puts itself once in front of the
 * Qt message handler that was installed before. A category's count restarts when its one-second
 * window ends. Lines past the limit are only counted, and that count is reported just before the
 * category's next line that goes out.
 */
#include "server/log/gunluksiniri.h"

#include <QElapsedTimer>
#include <QString>

namespace zelvora::server {

GunlukSiniri::GunlukSiniri(int saniyedeEnCok, Saat saat)
    : m_enCok(qMax(1, saniyedeEnCok)), m_saat(std::move(saat))
{
    if (!m_saat) {
        auto saatim = std::make_shared<QElapsedTimer>();
        saatim->start();
        // The default clock counts milliseconds from construction; the shared timer stays alive
        // inside the lambda.
        m_saat = [saatim] { return saatim->elapsed(); };
    }
}

bool GunlukSiniri::gecsin(const char *kategori, qint64 *atlanan)
{
    const qint64 simdi = m_saat();
    std::lock_guard kilit(m_kilit);
    Durum &d = m_durumlar[QByteArray(kategori ? kategori : "default")];
    // With a limit of 20, the 21st line within the same second returns false and sets atlanan to
    // 1. The first line after the second ends resets the window, goes out, and hands back that 1.
    if (d.yazilan == 0 || simdi - d.pencereBasi >= 1000) {
        d.pencereBasi = simdi;
        d.yazilan = 0;
    }
    if (d.yazilan >= m_enCok) {
        ++d.atlanan;
        return false;
    }
    ++d.yazilan;
    *atlanan = d.atlanan;
    d.atlanan = 0;
    return true;
}

namespace {

QtMessageHandler oncekiIsleyici = nullptr;
GunlukSiniri *sinir = nullptr;

void sinirliIsleyici(QtMsgType tur, const QMessageLogContext &baglam, const QString &metin)
{
    if (tur != QtFatalMsg) {
        qint64 atlanan = 0;
        // A message without a category is counted under "default".
        if (!sinir->gecsin(baglam.category, &atlanan))
            return;
        if (atlanan > 0)
            oncekiIsleyici(tur, baglam,
                           QStringLiteral("(%1 more lines of this kind were left out)").arg(atlanan));
    }
    oncekiIsleyici(tur, baglam, metin);
}

} // namespace

void GunlukSiniriKur(int saniyedeEnCok)
{
    if (sinir)
        return;
    // Lives as long as the process: messages may come from any thread until
    // the very end.
    sinir = new GunlukSiniri(saniyedeEnCok);
    oncekiIsleyici = qInstallMessageHandler(sinirliIsleyici);
}

} // namespace zelvora::server
