/*
 * Draws a one-line summary strip under a QTableView and places each column's footer text from
 * GridModel under that column's header section. The constructor connects the header's geometry
 * signals, horizontal scrolling and the model's change signals to update(), so painting reads
 * section positions and footer texts fresh each time and keeps no copy of them. viewportLeft turns
 * the view's viewport origin into this widget's x coordinate, and sectionRect and sectionAt use it
 * to map between logical columns and footer positions. paintEvent fits each text with
 * look::fontToFit and elides it on the right. cutTextAt repeats that fitting, so a text that is
 * still cut short becomes the tooltip for its section.
 */
#include "grid/gridfooter.h"

#include "grid/griddelegate.h"
#include "grid/gridmodel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

namespace zelvora::grid {

namespace {

const QColor footerBackground{232, 235, 239};
const QColor footerLine{196, 201, 209};

// Insets the text by look::cellPadding on the left and by one pixel more on the right. With a
// padding of 4, a section at x 100 and 80 wide gives text from x 104, 71 wide.
QRect textRectOf(const QRect &section)
{
    return section.adjusted(look::cellPadding, 0, -look::cellPadding - 1, 0);
}

} // namespace

GridFooter::GridFooter(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    // The height is fixed so the layout always uses the height from sizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // One lambda serves every connection, so any change to the header, the scroll position or the
    // model triggers a full repaint.
    auto repaint = [this] { update(); };
    QHeaderView *header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // Only the model the view holds now is connected, and only when it is a GridModel.
    if (auto *model = qobject_cast<GridModel *>(view->model())) {
        connect(model, &GridModel::summariesChanged, this, repaint);
        connect(model, &QAbstractItemModel::modelReset, this, repaint);
        connect(model, &QAbstractItemModel::dataChanged, this, repaint);
        connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
        connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    }
}

QSize GridFooter::sizeHint() const
{
    // The height is the bold summary font's line height plus 12 pixels. The width is a nominal
    // value.
    return QSize(100, QFontMetrics(summaryFont()).height() + 12);
}

QFont GridFooter::summaryFont() const
{
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    return bold;
}

// mapTo needs the view's viewport to sit inside our parent widget. Subtracting our own x turns the
// parent coordinate into ours: a viewport at parent x 30 and a footer at x 10 give 20.
int GridFooter::viewportLeft() const
{
    // Sections are placed by the view's viewport, which shares our parent.
    return m_view->viewport()->mapTo(parentWidget(), QPoint()).x() - x();
}

QRect GridFooter::sectionRect(int logical, int left) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    // sectionViewportPosition already allows for horizontal scrolling and is negative for sections
    // scrolled off to the left. The rect starts at y 1 so it leaves the separator line that
    // paintEvent draws at y 0.
    return QRect(left + header->sectionViewportPosition(logical), 1, header->sectionSize(logical),
                 height() - 1);
}

int GridFooter::sectionAt(const QPoint &pos) const
{
    const int left = viewportLeft();
    // Points left of the viewport, for example over the strip beside the rows, or right of it
    // belong to no section.
    if (pos.x() < left || pos.x() >= left + m_view->viewport()->width())
        return -1;
    // logicalIndexAt gives -1 past the last section, so the result keeps the -1 contract.
    return m_view->horizontalHeader()->logicalIndexAt(pos.x() - left);
}

QString GridFooter::cutTextAt(const QPoint &pos) const
{
    const auto *model = qobject_cast<const GridModel *>(m_view->model());
    const int logical = sectionAt(pos);
    // Header sections the model has no column for get no tooltip.
    if (!model || logical < 0 || logical >= model->columns().size())
        return QString();
    const QString text = model->footerText(logical);
    // The width, font and eliding match paintEvent, so the tooltip appears exactly when the drawn
    // text was cut.
    const int width = textRectOf(sectionRect(logical, viewportLeft())).width();
    const QFont font = look::fontToFit(summaryFont(), text, width);
    // When the shrunken font already shows the whole text, no tooltip is needed.
    if (text.isEmpty() || QFontMetrics(font).elidedText(text, Qt::ElideRight, width) == text)
        return QString();
    return text;
}

bool GridFooter::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString text = cutTextAt(help->pos());
    // With nothing cut short here, a tooltip still open from another section is hidden.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Passing the section's rect makes Qt hide the tooltip once the pointer leaves that section.
    QToolTip::showText(help->globalPos(), text, this, sectionRect(sectionAt(help->pos()), viewportLeft()));
    return true;
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), footerBackground);
    painter.setPen(footerLine);
    // A separator line across the top edge, at y 0.
    painter.drawLine(0, 0, width(), 0);

    const auto *model = qobject_cast<const GridModel *>(m_view->model());
    if (!model)
        return;
    const int left = viewportLeft();
    const int right = left + m_view->viewport()->width();
    // The area left of the viewport, where the view's row strip sits, is filled with
    // look::indicator.
    if (left > 0)
        painter.fillRect(QRect(0, 1, left, height() - 1), look::indicator);

    painter.setFont(summaryFont());
    // Clipping to the viewport's span stops partly scrolled sections from drawing over the left
    // strip or past the right edge.
    painter.setClipRect(QRect(left, 1, right - left, height() - 1));
    const QHeaderView *header = m_view->horizontalHeader();
    // The loop walks visual positions and maps each to its logical column, so moved columns draw
    // where the header shows them.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Hidden sections, and sections beyond the model's columns, have no footer to draw.
        if (header->isSectionHidden(logical) || logical >= model->columns().size())
            continue;
        const QRect cell = sectionRect(logical, left);
        // Sections entirely outside the visible span are skipped before any text work.
        if (cell.right() < left || cell.left() > right)
            continue;
        const QString text = model->footerText(logical);
        if (text.isEmpty())
            continue;
        // Only the horizontal part of the column's alignment is used, and left alignment is the
        // default. Vertical centring is added when drawing.
        Qt::Alignment horizontal = model->columns().at(logical).alignment & Qt::AlignHorizontal_Mask;
        if (!horizontal)
            horizontal = Qt::AlignLeft;
        // One line, in smaller type when that makes it fit, else cut short
        // with "…"; the tooltip then shows the whole sum.
        const QRect content = textRectOf(cell);
        const QFont font = look::fontToFit(summaryFont(), text, content.width());
        painter.setFont(font);
        painter.setPen(look::text);
        painter.drawText(content, int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine,
                         QFontMetrics(font).elidedText(text, Qt::ElideRight, content.width()));
    }
}

} // namespace zelvora::grid
