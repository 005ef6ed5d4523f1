#pragma once

#include <QWidget>

class QTableView;

namespace zelvora::grid {

// The summary strip under the rows: each column's footer text in line with
// its header section, following resizes, moves, hidden columns and
// horizontal scrolling.
class GridFooter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridFooter)

public:
    // The footer must share its parent with the view, so both are laid out in
    // the same coordinates.
    explicit GridFooter(QTableView *view, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The whole footer text under pos (our coordinates) when its section
    // shows it cut short; empty otherwise. The section's tooltip.
    QString cutTextAt(const QPoint &pos) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont summaryFont() const;
    int viewportLeft() const; // where the view's viewport starts, in our coordinates
    QRect sectionRect(int logical, int left) const;
    int sectionAt(const QPoint &pos) const; // logical column; -1 outside the viewport or a section

    QTableView *m_view;
};

} // namespace zelvora::grid
