#pragma once

#include "table/table.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace zelvora {

class Connection;
class TSonucBilgisi;
struct SayfaBaglami;

namespace grid {
class Grid;
}

// "Sipariş Hareketleri": the order lines of one item, or of every item, of
// the logged-in customer. Read-only; what it shows is loaded once, before
// it opens.
class Ttumsiparisler final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ttumsiparisler)

public:
    explicit Ttumsiparisler(QWidget *owner = nullptr);
    ~Ttumsiparisler() override;

    // Set by the opener before Getir().
    std::unique_ptr<Connection> bagim;    // its own copy of the main connection
    const TSonucBilgisi *bilgi = nullptr; // the main window's login record, not a copy
    qint32 stokno = 0;                    // 0: every item

    // Loads the lines into `bakiyesepet`. False when the connection could not
    // be opened or the call failed; the general error handler has shown why.
    bool Getir();
    // 50 pixels in from the screen's left and top, 100 narrower and 150
    // lower than the screen.
    void Goster();

    void Button1Click(); // "Kapat"
    void Button2Click(); // "Excel Kaydet"

    Table bakiyesepet;
    grid::Grid *cxGridDBTableView1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kolonlariKur();
};

// Opens "Sipariş Hareketleri" modally for item `stokno` (0 for all items),
// with the columns the user kind may see. The load runs before the window
// shows and the user waits for it; when it fails the window does not open.
void TumSiparislerGoster(SayfaBaglami &baglam, qint32 stokno, QWidget *owner);

} // namespace zelvora
