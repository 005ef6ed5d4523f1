#pragma once

#include <QHash>
#include <QtGlobal>

#include <functional>
#include <mutex>

namespace zelvora::server {

// Keeps the server's log readable under a flood (a client gone wrong, a
// crowd over the connection limits): each category writes at most
// `saniyedeEnCok` lines per second. What comes beyond is counted, and the
// next line of that category that goes out is preceded by how many were
// left out.
class GunlukSiniri
{
public:
    using Saat = std::function<qint64()>; // milliseconds, never going back

    explicit GunlukSiniri(int saniyedeEnCok, Saat saat = {});

    // Whether a line of `kategori` may be written now; when it may,
    // `atlanan` gets how many of its lines were left out before it.
    bool gecsin(const char *kategori, qint64 *atlanan);

private:
    struct Durum
    {
        qint64 pencereBasi = 0;
        int yazilan = 0;
        qint64 atlanan = 0;
    };

    int m_enCok;
    Saat m_saat;
    std::mutex m_kilit;
    QHash<QByteArray, Durum> m_durumlar;
};

// Puts the limit in front of the message handler in place; the category
// "default" (plain qWarning and the like) is limited too, fatal messages
// never are.
void GunlukSiniriKur(int saniyedeEnCok);

} // namespace zelvora::server
