#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QScopeGuard>

class QPushButton;
class QVBoxLayout;

namespace zelvora {

namespace grid {
class Grid;
}

// What the account's document windows (an invoice, an order, a collection)
// share: the grid of the document's rows, `cxGridDBTableView1`, whose
// columns share its width by their weights whatever the window's size, and
// the buttons "Kapat" (`Button1`) and "Excel Kaydet" (`Button2`). Each window
// sets the grid up, lays it and the buttons out among its own parts, and
// detaches the grid before its own table goes.
class TBelgePenceresi : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBelgePenceresi)

public:
    ~TBelgePenceresi() override;

    // The columns share the grid's width by their weights; on every resize
    // of the grid.
    void KolonGenislikAyarla();
    void Button1Click(); // "Kapat"
    void Button2Click(); // "Excel Kaydet"

    grid::Grid *cxGridDBTableView1() const { return m_grid; }

    QPushButton *Button1 = nullptr; // "Kapat"
    QPushButton *Button2 = nullptr; // "Excel Kaydet"

protected:
    explicit TBelgePenceresi(QWidget *owner);

    // Makes "Kapat" and "Excel Kaydet". A window calls it once the widgets
    // that come before the buttons in its tab order exist.
    void tuslariKur();
    // Makes the two and stands them in a column, "Kapat" above "Excel
    // Kaydet", the rest of it left empty.
    QVBoxLayout *tusSutunu();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    grid::Grid *m_grid = nullptr;
};

// A button of a document window, named `ad`: 150 × 40, and never the one
// Enter presses, since Enter in the grid is the grid's.
QPushButton *BelgeTusu(const QString &ad, const QString &metin, QWidget *pencere,
                       const QIcon &resim = QIcon());

// Builds a `P` over `owner` and lets `hazirla` load and fill it; when that
// says there is something to show, shows it modally. The window is freed
// afterwards, unless the owner took it along while it was up (the program
// closing). True when it was shown.
template<typename P, typename F> bool BelgeyiGoster(QWidget *owner, F hazirla)
{
    QPointer<P> pencere = new P(owner);
    const auto sil = qScopeGuard([&pencere] { delete pencere.data(); });
    if (!hazirla(*pencere))
        return false;
    pencere->exec();
    return true;
}

} // namespace zelvora
