#pragma once

#include "browser/gomulutarayici.h"

#include <QUrl>
#include <QWidget>

#include <memory>

namespace zelvora {

class Connection;
struct SayfaBaglami;

// The online payment page of the customer account: scheme, host and port of
// `webAdresi` (the deployment's web address), the path "/dravello.html", and
// the customer number, the branch "MERKEZ", the customer name and the
// balance text as query values, each percent-encoded so that blanks, "&" and
// Turkish letters arrive as they were.
QUrl OdemeSayfasiAdresi(const QString &webAdresi, qint32 carino, const QString &cariAdi,
                        const QString &bakiye);

// The customer's balance text for the payment page over a copy of `bagc`
// opened in the quiet form; empty when anything failed. Safe on a worker.
QString CariDurumAl(const Connection &bagc, qint32 carino);

// The "Sanal Pos" page: each time it is shown it asks for the customer's
// balance and shows the payment page for it, in the embedded browser or,
// where there is none, in the desktop's browser.
class TSanalPosSayfasi final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSanalPosSayfasi)

public:
    explicit TSanalPosSayfasi(SayfaBaglami &baglam, QWidget *parent = nullptr);
    ~TSanalPosSayfasi() override;

    // The page has been shown: fetch the balance on a worker and then show
    // the payment page. While a fetch runs, showing the page again starts
    // nothing.
    void ssShow();
    bool yukleniyor() const;
    // The payment page last shown; empty before the first.
    QUrl adres() const;

Q_SIGNALS:
    // A showing has ended: the payment page is on its way, or the failure
    // has been told.
    void yuklemeBitti();
    // No balance came: the main window brings the "Stok Listesi" page forward.
    void stokListesiIstendi();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CariDurumGeldi(const QString &bakiye);
    void sayfayiGoster(const QUrl &adres);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zelvora
