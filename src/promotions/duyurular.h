#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class QTableWidget;

namespace zelvora {

class Connection;
class MesgulGostergesi;
class TAcilisEkranlariki;
struct SayfaBaglami;

// The picture cell of an announcement: pictures are made for this box and
// larger ones are scaled down into it.
inline constexpr int DuyuruResimGenisligi = 605;
inline constexpr int DuyuruSatirYuksekligi = 405;

// One announcement as its row holds it.
struct Duyuru
{
    QByteArray resim; // the picture file; empty when the announcement has none
    QImage goruntu;   // what the cell draws; null without a readable picture
    QString baslik;
    QString arama; // the link
};

// The server's announcements as rows, in the order received. Every picture
// is decoded here, before any row of the list is touched. A picture that is
// not hexadecimal text, or whose bytes are no picture we read, leaves its
// row without a picture: the announcement and its link are still worth
// showing, and one broken picture must not cost the user the whole list.
// An entry missing on the wire gives no row.
QList<Duyuru> DuyurulariCoz(const TAcilisEkranlariki &ekranlar);

// The announcements over a copy of `bagc`, opened in the quiet form; true
// when they could not be had (no connection, an error of the call, no
// answer), and then `duyurular` is left as it was. Safe on a worker.
bool DuyurulariAl(const Connection &bagc, QList<Duyuru> &duyurular);

// What following an announcement's link does.
enum class DuyuruBaglantisi
{
    Hicbiri,  // a blank link, or the campaign page for a user kind without it
    Kampanya, // "#KAMPANYA#": the campaign page to the front
    Yeniler,  // "#YENİ#": the new-items page to the front
    Arama,    // anything else is searched for in the stock list, as it stands
};

// The keywords are compared exactly, blanks included: " #KAMPANYA#" is a
// search text. `kampanyaGizli` is the user kind that has no campaign page.
DuyuruBaglantisi DuyuruBaglantisiBul(const QString &arama, bool kampanyaGizli);

// The "Duyurular" page: the announcements as large pictures, one a row,
// loaded whenever the page is shown; a double-click follows the row's link.
// The pages and the search the links lead to belong to the main window,
// which the page asks through its signals.
class TDuyurularSayfasi final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDuyurularSayfasi)

public:
    // Columns of the list; only the picture is shown.
    enum Kolon
    {
        duyuruKolonu = 0,
        baslikKolonu = 1,
        aramaKolonu = 2,
    };
    // Where the picture cell keeps the picture file and the image it draws.
    static constexpr int resimVerisiRolu = Qt::UserRole;
    static constexpr int goruntuRolu = Qt::UserRole + 1;

    // The busy indicator lives in the main window's search bar and is
    // handed in; it may be null.
    TDuyurularSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifduyuru, QWidget *parent = nullptr);
    ~TDuyurularSayfasi() override;

    // The page has been shown: reload the list on a worker. While a load
    // runs, showing the page again starts nothing.
    void sTabSheetduyuruShow();
    bool yukleniyor() const { return m_yukleniyor; }

    // Follows the focused row's link; nothing without a focused row.
    void cxGridduyuruBandedDuyuruDblClick();

    QTableWidget *cxGridduyuru() const { return m_liste; }

Q_SIGNALS:
    // A load has ended and its rows (or its failure) are on screen.
    void yuklemeBitti();
    // "#KAMPANYA#" for a user kind that has the campaign page.
    void kampanyaIstendi();
    // "#YENİ#".
    void yenilerIstendi();
    // Any other link that is not blank: to go into the search box and be
    // searched for as the search button does, which also turns away a text
    // shorter than three letters.
    void aramaIstendi(const QString &metin);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listeyiKur();
    void satirlariYaz(const QList<Duyuru> &duyurular);
    void bitir(bool hata);

    SayfaBaglami &m_baglam;
    MesgulGostergesi *m_gosterge;
    QTableWidget *m_liste = nullptr;
    bool m_yukleniyor = false;
};

} // namespace zelvora
