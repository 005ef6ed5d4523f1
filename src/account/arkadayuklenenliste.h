#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QMenu;
class QWidget;

namespace zelvora {

class Connection;
class MesgulGostergesi;
class Table;
struct SayfaBaglami;

namespace grid {
class Grid;
}

// What the account's list pages ("Önceki Siparişler", "Cari Ekstre") share:
// one grid filling the page over one of the main window's tables, a popup
// menu on it, and the load that runs whenever the page is shown. While it
// runs the busy indicator turns and the grid stays detached and disabled; a
// worker fills a table of its own, which replaces the page's table only on
// the UI thread, where the grid and the windows opened from the page read
// it. A failed load leaves the rows the user had.
class ArkadaYuklenenListe final
{
    Q_DISABLE_COPY_MOVE(ArkadaYuklenenListe)

public:
    // The page's fetch routine, run on the worker: the customer's rows into
    // `tablo`; true when they could not be had.
    using Yukleyici = bool (*)(const Connection &bagc, qint32 carino, Table &tablo);

    // What a page adds to the end of a load, on the UI thread.
    struct Bitis
    {
        // The page's table holds the new rows, or after a failure the old
        // ones; the grid is not attached yet.
        std::function<void(Table &)> tabloHazir;
        // The grid is attached and enabled, its columns fitted to their
        // contents.
        std::function<void(grid::Grid &)> gridHazir;
        // Everything is on screen and a failure has been told.
        std::function<void()> bitti;
    };

    // The grid, named `gridAdi`, fills `sayfa` and is the page's to set up.
    // `tablo` says which of the main window's tables in `baglam` the page
    // shows; `gosterge` (which may be null) is hidden until a load runs.
    ArkadaYuklenenListe(QWidget *sayfa, SayfaBaglami &baglam, Table *SayfaBaglami::*tablo,
                        MesgulGostergesi *gosterge, const QString &gridAdi);
    ~ArkadaYuklenenListe();

    SayfaBaglami &baglam() const { return m_baglam; }
    Table *tablo() const;
    grid::Grid *grid() const { return m_grid; }
    QMenu *menu() const { return m_menu; }
    bool yukleniyor() const { return m_yukleniyor; }

    // The popup menu, named `ad`, over the grid's rows, for the page to fill;
    // a double-click on a row runs `ciftTiklama`.
    QMenu *menuKur(const QString &ad, std::function<void()> ciftTiklama);

    // Loads the rows with `yukleyici` and ends with `bitis`; a failure is
    // told with "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!". While a
    // load runs a second one starts nothing: it would bring the same rows
    // and only race the first. Without a connection, a login record or a
    // table nothing starts either.
    void yukle(Yukleyici yukleyici, Bitis bitis);

private:
    void bitir(bool hata, const Bitis &bitis);
    void gostergeyiGoster(bool goster) const;

    QWidget *m_sayfa;
    SayfaBaglami &m_baglam;
    Table *SayfaBaglami::*m_tablo;
    MesgulGostergesi *m_gosterge;
    grid::Grid *m_grid = nullptr;
    QMenu *m_menu = nullptr;
    bool m_yukleniyor = false;
};

} // namespace zelvora
