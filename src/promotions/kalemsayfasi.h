#pragma once

#include "catalogue/stokayarinti.h"
#include "grid/columndef.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>

namespace zelvora {

class Connection;
class DataPacket;
class MesgulGostergesi;
class TServerMethods1Client;
class TSonucBilgisi;

namespace grid {
class Grid;
}

// What sets the new-items page apart from the campaign page.
struct KalemSayfasiTanimi
{
    QString sayfaAdi;
    QString gridAdi;
    // The title after the count in the tab caption.
    QString baslik;
    Table *SayfaBaglami::*tablo = nullptr;
    SatirKaynagi kaynak = SatirKaynagi::YeniStoklar;
    QList<grid::ColumnDef> kolonlar;
    QList<QPixmap> resimler;
    QFont yazi;
    // A resize during a load leaves the widths alone.
    bool yuklenirkenGenislikSabit = false;
    // The page's service call, on a worker, with its own copy of the login
    // record.
    std::function<DataPacket(TServerMethods1Client &, const TSonucBilgisi &)> cagri;
};

// The rows of the page's call as the whole content of `tablo`, floating-point
// columns formatted. A copy of `bagc` is opened in the quiet form; true when
// the rows could not be had, and then `tablo` is left as it was. Safe on a
// worker for a table no grid shows.
bool KalemleriYukle(const Connection &bagc, const TSonucBilgisi &bilgi, const KalemSayfasiTanimi &tanim,
                    Table &tablo);

// An item page of the main window: a list loaded afresh whenever the page is
// shown, from which a double-click leads into the basket.
class TKalemSayfasi final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKalemSayfasi)

public:
    // The busy indicator lives in the main window's search bar.
    TKalemSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gosterge, KalemSayfasiTanimi tanim,
                  QWidget *parent = nullptr);
    ~TKalemSayfasi() override;

    // The page has been shown: reload on a worker. While a load runs a second
    // showing starts nothing; it would only race the first for the table.
    void sayfaShow();
    bool yukleniyor() const { return m_yukleniyor; }

    // The add-or-change entry for the focused row; nothing without one.
    void DblClick();
    // Weighted widths on a screen wider than 1152 pixels, best fit otherwise.
    void KolonGenislikAyarla();
    void KolonGenislikAyarla(int ekranGenisligi);

    grid::Grid *grid() const { return m_grid; }

Q_SIGNALS:
    // A load has ended and its rows (or its failure) are on screen.
    void yuklemeBitti();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Table *tablo() const;
    void bitir(bool hata, int sayi);

    SayfaBaglami &m_baglam;
    MesgulGostergesi *m_gosterge;
    const KalemSayfasiTanimi m_tanim;
    grid::Grid *m_grid = nullptr;
    bool m_yukleniyor = false;
};

} // namespace zelvora
