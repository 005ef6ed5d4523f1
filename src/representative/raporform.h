#pragma once

#include "table/table.h"

#include <QDialog>

#include <memory>

class QDateTimeEdit;
class QPushButton;
class QTabWidget;

namespace zelvora {

class Connection;
class TableReader;
class TServerMethods1Client;
class TSonucBilgisi;
struct SayfaBaglami;

namespace grid {
class Grid;
}

// "Raporlar": the representatives' two lists over a range of days, the
// orders received, grouped by representative, and the items sold. "Göster"
// loads the page in front, and only that one; nothing is loaded before.
// The user waits for each load.
class Traporform final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Traporform)

public:
    explicit Traporform(QWidget *owner = nullptr);
    ~Traporform() override;

    // Set by the opener before the window is shown.
    std::unique_ptr<Connection> bag;       // its own copy of the main window's connection
    const TSonucBilgisi *sbilgi = nullptr; // the main window's login record itself, not a copy

    void Button1Click(); // "Göster"

    Table siparis; // "Alınan Siparişler"
    Table stok;    // "Satılan Stoklar"

    QDateTimeEdit *tarih1 = nullptr;
    QDateTimeEdit *tarih2 = nullptr;
    QPushButton *Button1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabsiparis = nullptr;
    QWidget *tabstok = nullptr;
    grid::Grid *cxGrid1DBTableView1 = nullptr; // over `siparis`
    grid::Grid *cxGridDBTableView1 = nullptr;  // over `stok`

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using RaporIslemi = TableReader *(TServerMethods1Client::*)(std::unique_ptr<TSonucBilgisi>, double,
                                                                double);

    void FormCreate();
    void siparisSayfasiniKur();
    void stokSayfasiniKur();
    void AlinanSiparislerGetir();
    void SatilanStoklarGetir();
    // One report into `hedef`, replacing its rows; false when it kept them
    // (no connection, or the call failed and the general error was shown).
    bool RaporGetir(RaporIslemi islem, Table &hedef);
};

// "Raporlar" from the main window's general menu: the window on a new copy
// of the main connection and the main window's login record, maximised and
// modal, freed when it closes.
void RaporlariGoster(const SayfaBaglami &baglam, QWidget *owner);

} // namespace zelvora
