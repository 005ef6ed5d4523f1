#pragma once

#include <QIODevice>
#include <QString>

namespace zelvora {

// A plain TCP connection to the server on a socket of its own: a call opens
// one, sends one frame, reads one answer and closes, on a worker that waits
// for it anyway. Qt's socket classes cost more than the exchange itself for
// the small calls the screens make all the time, so the plain case does
// without them; TLS still goes through QSslSocket.
class DuzSoket final : public QIODevice
{
public:
    // What went wrong, in the terms the user's messages distinguish.
    enum class Hata
    {
        Yok,
        Reddedildi,
        AdresYok,
        AgYok,
        Kapatti,
        Izin,
        Kaynak,
        ZamanAsimi,
        Diger,
    };

    DuzSoket() = default;
    ~DuzSoket() override;
    DuzSoket(const DuzSoket &) = delete;
    DuzSoket &operator=(const DuzSoket &) = delete;

    // Connects within `zamanAsimiMs`, trying each address of `host` in turn.
    bool baglan(const QString &host, quint16 port, int zamanAsimiMs);
    // How long a write may wait for room in the socket's buffer.
    void setYazmaSuresi(int ms) { m_yazmaSuresi = ms; }
    bool bagli() const { return m_fd >= 0 && m_bagli; }
    Hata hata() const { return m_hata; }

    bool isSequential() const override { return true; }
    bool waitForReadyRead(int msecs) override;
    bool waitForBytesWritten(int) override { return bagli(); }
    qint64 bytesToWrite() const override { return 0; }
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void hataKoy(int hataNo);

    int m_fd = -1;
    bool m_bagli = false;
    Hata m_hata = Hata::Yok;
    int m_yazmaSuresi = 120000;
};

} // namespace zelvora
