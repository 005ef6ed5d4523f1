#pragma once

#include "table/table.h"
#include "wire/objects.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

namespace zelvora {

struct SayfaBaglami;
class TSiparisOzeti;
class TServerMethods1Client;

namespace grid {
class Grid;
}

// "Bakiye Siparişler": the account's open order lines with what was ordered,
// delivered and is still owed, the totals of the list and the focused line's
// order. Its popup menu closes a balance, changes it, or (kind 2) reprices
// the line. Shown embedded in the tab "Bakiyeler" or as a modal window from
// the previous orders.
class Tbakiyesiparisler final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tbakiyesiparisler)

public:
    // `baglam` belongs to the main window and outlives this window. The
    // embedded form has no border and no "Kapat" and offers the order
    // quantities of the item to representatives.
    Tbakiyesiparisler(const SayfaBaglami &baglam, bool gomulu, QWidget *parent = nullptr);
    ~Tbakiyesiparisler() override;

    // Loads the balances on a worker while the grid is detached, then the
    // totals; `sonra` runs once the reloaded rows are on screen. A call while
    // a load runs is served by one more load after it. A failed load shows
    // its error and drops `sonra`: the error ended that operation.
    void BakiyeAlalim(std::function<void()> sonra = {});
    bool yukleniyor() const;

    // The modal window's place on its owner's screen: left edge 50, the
    // screen's width less 100, its height less 150.
    void Goster();

    void B1Click(); // "Bakiyeyi Sil"
    void B2Click(); // "Bakiye Değiştir"
    void F1Click(); // "Fiyat Değiştir"
    // The focused line's order footer, fetched on a worker.
    void cxGridDBTableView1FocusedRecordChanged(qsizetype satir);
    // Weighted widths on a screen wider than 1152 pixels, best fit otherwise.
    void KolonGenislikAyarla();
    void KolonGenislikAyarla(int ekranGenisligi);
    void Button1Click(); // "Kapat"
    void Button2Click(); // "Excel Kaydet"

    bool gomulu() const;
    grid::Grid *cxGridDBTableView1() const;
    QMenu *popupMenu() const;
    const TSiparisDipAyrinti &asagi() const;

    Table bakiyesepet;
    TSiparisOzeti *ozet = nullptr;
    QPushButton *Button1 = nullptr; // "Kapat"
    QPushButton *Button2 = nullptr; // "Excel Kaydet"
    QAction *B1 = nullptr;
    QAction *B2 = nullptr;
    QAction *F1 = nullptr;

public Q_SLOTS:
    // Escape must not hide the embedded window out of its tab.
    void reject() override;

Q_SIGNALS:
    // A load has ended, its rows (or, after a failure, the previous ones)
    // are attached again; the load's `sonra` runs right after.
    void yuklemeBitti();
    // A focused line's order footer is in the labels.
    void dipYazildi();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kolonlariKur();
    void menuyuKur();
    void yuklemeyiBaslat();
    void odagiGeriGetir();
    void BakiyeYuklemeBitti(const std::shared_ptr<Table> &yeni, bool tamam,
                            const std::vector<std::function<void()>> &sonralar);
    // The focused line's table row, with the cursor on it; -1 when none.
    qsizetype odaktakiSatir();
    // Opens a copy of the main connection plainly, runs one call, closes.
    qint32 sunucuyaGonder(const std::function<qint32(TServerMethods1Client &)> &cagri) const;
    // After a change: the reload, then the success message when the server
    // took the change, otherwise the warning.
    void degisiklikSonrasi(qint32 cevap, const QString &basarili, const QString &reddedildi);

    struct Private;
    std::unique_ptr<Private> d;
};

// The embedded window in the tab page `sekme`: built, filling the page, and
// loading. The main window frees it when the tab is hidden.
Tbakiyesiparisler *BakiyelerGom(const SayfaBaglami &baglam, QWidget *sekme);

// "Sipariş Bakiyeleriniz": the modal window over `owner`, freed once closed.
void BakiyeleriGoster(const SayfaBaglami &baglam, QWidget *owner);

} // namespace zelvora
