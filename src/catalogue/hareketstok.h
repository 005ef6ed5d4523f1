#pragma once

#include "table/table.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace zelvora {

class DataPacket;
struct SayfaBaglami;

namespace grid {
class Grid;
}

// "Stok Hareketleri": the movements of one item for the logged-in customer,
// read-only and exactly as the service delivers them.
class Thareket_stok final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Thareket_stok)

public:
    explicit Thareket_stok(QWidget *AOwner = nullptr);
    ~Thareket_stok() override;

    // The window with `_data` in `har`, sized and centred on its owner.
    static std::unique_ptr<Thareket_stok> Ac(QWidget *AOwner, const DataPacket &_data);

    // "Kapat"
    void Button1Click();

    Table har;
    grid::Grid *cxGrid1DBTableView1 = nullptr;
    QPushButton *Button1 = nullptr;

private:
    void kolonlariKur();
    void yerlestir(QWidget *owner);
};

// The movements of item `stokno` in their window, shown modally. A copy of
// the main connection is opened quietly: when it cannot be, the attempts'
// own messages are all the user sees and no window opens.
void StokHareketGoster(SayfaBaglami &baglam, qint32 stokno, QWidget *owner);

} // namespace zelvora
