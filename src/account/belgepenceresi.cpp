/*
 * Base window for document grids: the constructor creates a grid and watches its resizes, and
 * tusSutunu makes the "Kapat" and "Excel Kaydet" buttons and returns them stacked in a column for
 * the caller to place. A resize of the grid spreads its column widths by weight, "Kapat" rejects
 * the dialog, and "Excel Kaydet" exports the grid.
 */
#include "account/belgepenceresi.h"

#include "grid/grid.h"
#include "ui/resimler.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

QPushButton *BelgeTusu(const QString &ad, const QString &metin, QWidget *pencere, const QIcon &resim)
{
    auto *tus = new QPushButton(resim, metin, pencere);
    tus->setObjectName(ad);
    tus->setMinimumSize(150, 40);
    // Without auto-default, Enter in the window never presses this button.
    tus->setAutoDefault(false);
    return tus;
}

TBelgePenceresi::TBelgePenceresi(QWidget *owner) : QDialog(owner)
{
    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    m_grid->installEventFilter(this);
}

TBelgePenceresi::~TBelgePenceresi() = default;

void TBelgePenceresi::tuslariKur()
{
    Button1 = BelgeTusu(QStringLiteral("Button1"), QStringLiteral("Kapat"), this);
    Button2 = BelgeTusu(QStringLiteral("Button2"), QStringLiteral("Excel Kaydet"), this, ExcelResmi());
    connect(Button1, &QPushButton::clicked, this, &TBelgePenceresi::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TBelgePenceresi::Button2Click);
}

// Each call builds and connects a new pair of buttons; the stretch keeps them at the top of the
// column.
QVBoxLayout *TBelgePenceresi::tusSutunu()
{
    tuslariKur();
    auto *sutun = new QVBoxLayout;
    sutun->addWidget(Button1);
    sutun->addWidget(Button2);
    sutun->addStretch();
    return sutun;
}

bool TBelgePenceresi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::Resize)
        KolonGenislikAyarla();
    return QDialog::eventFilter(watched, event);
}

void TBelgePenceresi::KolonGenislikAyarla()
{
    // Always weighted, whatever the screen width.
    m_grid->applyWeightedWidths();
}

void TBelgePenceresi::Button1Click()
{
    reject();
}

void TBelgePenceresi::Button2Click()
{
    m_grid->exportToExcel();
}

} // namespace zelvora
