/*
 * Builds the data grid: a QTableView over a GridModel, with a FilterHeader, a row indicator, a
 * GridFooter and a horizontal scroll bar placed below the footer. Private::build wires them
 * together. Model resets run aboutToReset/afterReset, which find the focused row again by table
 * row or group. Header signals keep widths and column order in Private, but not while the
 * restoring flag is set. Event filters handle group rows, header show/hide and the corner button.
 * Grid's public methods forward to the model, delegate or header, and weightedWidths and
 * fitToNeeds compute the widths applyWeightedWidths sets.
 */
#include "grid/grid.h"

#include "grid/excelexport.h"
#include "grid/exportprogress.h"
#include "grid/filterheader.h"
#include "grid/griddelegate.h"
#include "grid/gridfooter.h"
#include "grid/incrementalsearch.h"
#include "service/seams.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zelvora::grid {

// Warnings and above of this category are shown by default.
Q_LOGGING_CATEGORY(lcGrid, "zelvora.grid", QtWarningMsg)

namespace {

// Width of the row indicator strip in pixels.
constexpr int indicatorWidth = 16;
// An export of this many cells takes about a tenth of a second; larger ones
// are written on a worker with the busy indicator showing.
constexpr qsizetype BackgroundExportCells = 300000;
// Initial row height; Grid::setRowHeight changes it through the indicator's default section size.
constexpr int defaultRowHeight = 24;

// The row indicator at the left: a dark strip with a small triangle at the
// focused row. It never measures its sections, so 100,000 rows cost nothing.
class RowIndicator final : public QHeaderView
{
    Q_DISABLE_COPY_MOVE(RowIndicator)

public:
    // Fixed sections of the default size, so the view never asks how tall a row wants to be.
    explicit RowIndicator(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(8);
        setDefaultSectionSize(defaultRowHeight);
        setHighlightSections(false);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, look::indicator);
        pal.setColor(QPalette::Base, look::indicator);
        setPalette(pal);
        viewport()->setAutoFillBackground(true);
        viewport()->setBackgroundRole(QPalette::Window);
    }

    // The hint is always the strip width, whatever the rows hold.
    QSize sizeHint() const override { return QSize(indicatorWidth, defaultSectionSize()); }

protected:
    // Every row gets the strip colour and a bottom line. Only the current row gets the light
    // triangle; without a selection model nothing is marked.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->fillRect(rect, look::indicator);
        painter->setPen(QColor(78, 78, 78));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        const QItemSelectionModel *selection = selectionModel();
        if (!selection || selection->currentIndex().row() != logicalIndex)
            return;
        const QPointF c = QRectF(rect).center();
        QPolygonF triangle;
        // A triangle pointing right, 5.5 px wide and 9 px tall, around the row's centre.
        triangle << QPointF(c.x() - 2.5, c.y() - 4.5) << QPointF(c.x() + 3, c.y())
                 << QPointF(c.x() - 2.5, c.y() + 4.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(236, 236, 236));
        painter->drawPolygon(triangle);
        painter->restore();
    }

    // Answers without asking the model, so sizing any number of rows costs nothing.
    QSize sectionSizeFromContents(int) const override { return QSize(indicatorWidth, defaultSectionSize()); }
};

} // namespace

// Shared width per unit of weight: (gridWidth - 30) / sum of shown, non-negative weights, using
// integer division. Each shown column gets weight * unit and hidden ones get 0. For example, a
// width of 1000 and weights [1, 2] give 970 / 3 = 323, so [323, 646] with 1 px unused.
QList<int> weightedWidths(int gridWidth, const QList<int> &weights, const QList<bool> &visible)
{
    // A column the caller says nothing about counts as shown.
    auto shown = [&](qsizetype i) { return i >= visible.size() || visible.at(i); };
    qint64 sum = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        if (shown(i))
            sum += qMax(0, weights.at(i));
    }
    // Hidden columns and zero weights keep width 0.
    QList<int> widths(weights.size(), 0);
    // Nothing to share out: all widths stay 0.
    if (sum <= 0)
        return widths;
    // Integer division cuts the fraction off, as the rule asks; a grid
    // narrower than the 30-pixel allowance gives zero, not negative widths.
    const qint64 unit = qMax<qint64>(0, (qint64(gridWidth) - 30) / sum);
    for (qsizetype i = 0; i < weights.size(); ++i) {
        if (shown(i))
            widths[i] = int(qMax(0, weights.at(i)) * unit);
    }
    return widths;
}

// Raises each column whose need exceeds its width and pays for it from the columns with room, in
// proportion to their spare. For widths [100, 200] and needs [150, 100], the deficit is 50 and the
// spare 100: column 0 becomes 150, and column 1 loses ceil(100 * 50 / 100) = 50 and becomes 150.
// When the spare covers the deficit, the total never grows; it may shrink by the rounding.
QList<int> fitToNeeds(const QList<int> &widths, const QList<int> &needs)
{
    QList<int> fitted = widths;
    qint64 deficit = 0;
    qint64 spare = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const int need = i < needs.size() ? needs.at(i) : 0;
        // Zero-width (hidden) columns neither give nor take and stay 0.
        if (widths.at(i) <= 0)
            continue;
        if (need > widths.at(i))
            deficit += need - widths.at(i);
        else
            spare += widths.at(i) - need;
    }
    // No column is short: the widths come back unchanged.
    if (deficit == 0)
        return fitted;
    // Taken from every spare column by its share, rounded up so that the
    // deficit is covered whole; never below what a column needs itself.
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const int need = i < needs.size() ? needs.at(i) : 0;
        if (widths.at(i) <= 0)
            continue;
        // When the spare is too small, short columns still grow while the others keep their width,
        // so the total grows. The caller detects this by comparing sums.
        if (need >= widths.at(i)) {
            fitted[i] = need;
        } else if (spare >= deficit) {
            const qint64 own = widths.at(i) - need;
            const qint64 taken = (own * deficit + spare - 1) / spare;
            fitted[i] = int(qMax<qint64>(need, widths.at(i) - taken));
        }
    }
    return fitted;
}

// A QObject, so that it can own the grid's connections and act as its event filter.
struct Grid::Private final : QObject
{
    Q_DISABLE_COPY_MOVE(Private)

    explicit Private(Grid *grid) : q(grid) {}

    // Where the focus was before a model reset, to find it again afterwards:
    // a data row by its table row, a group row by its group.
    struct Anchor
    {
        // Stays false when nothing was focused before the reset.
        bool valid = false;
        GridModel::RowKind kind = GridModel::RowKind::Data;
        qsizetype tableRow = -1;
        int group = -1;
        int column = 0;
    };

    // Owner; Grid's public methods reach the parts through d.
    Grid *q;
    GridModel *model = nullptr;
    QTableView *view = nullptr;
    FilterHeader *header = nullptr;
    RowIndicator *indicator = nullptr;
    GridDelegate *delegate = nullptr;
    GridFooter *footer = nullptr;
    QScrollBar *hbar = nullptr;
    QWidget *hbarCorner = nullptr;
    QWidget *scrollCap = nullptr;
    IncrementalSearch *search = nullptr;

    // The header forgets its sections when the model loses its columns; the
    // grid keeps widths (of hidden columns too) and the order on screen.
    QList<int> widths;
    QList<int> order; // logical column at each visual position
    // Set while the grid itself resizes, hides or moves sections, so the header signal handlers do
    // not take those changes for the user's.
    bool restoring = false;
    // Set when the header's section count stopped matching the model's columns; the widths and
    // order are reapplied once the counts match again.
    bool sectionsLost = false;

    // Nesting depth of beginUpdate/endUpdate; only the outermost pair acts.
    int updateDepth = 0;
    bool heldBack = false; // painting stopped by beginUpdate()
    bool painted = false;  // the rows have been painted since the grid was last shown
    bool sortingAllowed = true;
    bool footerWanted = true;
    // Set only around setTable, so afterReset focuses the first row instead of the old anchor.
    bool focusFirstRow = false;
    // True while a background export is being written, so a second one is refused.
    bool exporting = false;
    Anchor anchor;
    // -2 differs from every row and from -1, so the first report is always emitted.
    qsizetype lastFocused = -2; // what focusedRowChanged said last; -2 before the first time

    void build();
    void applySections();
    void recordOrder();
    void setSectionWidth(int column, int width);
    void setVisibleAt(int column, bool visible);
    int visibleCount() const;
    int firstVisibleColumn() const;
    QList<int> visibleColumnsInOrder() const;
    // What each column's values on screen and its footer need to show whole.
    QList<GridDelegate::WholeWidth> wholeWidths() const;
    int defaultWidth(const ColumnDef &column) const;
    int headerWidth(int column) const;
    void updateFooterVisibility();
    // A hidden header leaves a zero-height cap, so the vertical bar reaches the top.
    void fitScrollCap() { scrollCap->setFixedHeight(header->isHidden() ? 0 : header->sizeHint().height()); }

    void aboutToReset();
    void afterReset();
    int findAnchor() const;
    void currentRowChanged(const QModelIndex &current);
    void noteFocus(qsizetype tableRow);
    void headerClicked(int column);
    void toggleGroupAt(int row);
    bool isGroupHeader(int row) const { return model->rowKind(row) == GridModel::RowKind::GroupHeader; }

    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Order matters: the header and indicator must be installed before setModel, and the model must be
// set before selectionModel() is connected below.
void Grid::Private::build()
{
    // The model is parented to the Grid itself, not to the view.
    model = new GridModel(q);
    view = new QTableView;
    header = new FilterHeader(view);
    indicator = new RowIndicator(view);
    view->setHorizontalHeader(header);
    view->setVerticalHeader(indicator);
    view->setModel(model);
    delegate = new GridDelegate(view);
    view->setItemDelegate(delegate);

    // Read-only, one row selected at a time; whole rows are selected even though the current index
    // keeps its column.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setShowGrid(false);
    view->setWordWrap(true);
    view->setCornerButtonEnabled(false);
    view->setAlternatingRowColors(false);
    view->setTabKeyNavigation(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, look::evenRow);
    pal.setColor(QPalette::Text, look::text);
    view->setPalette(pal);

    // The footer sits between the rows and the horizontal scroll bar, so the
    // view's own bar is replaced by one under the footer that mirrors it.
    auto *frame = new QFrame(q);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    QPalette framePalette = frame->palette();
    framePalette.setColor(QPalette::WindowText, QColor(172, 178, 188));
    frame->setPalette(framePalette);
    view->setParent(frame);
    footer = new GridFooter(view, frame);
    hbar = new QScrollBar(Qt::Horizontal, frame);
    hbar->hide();
    hbarCorner = new QWidget(frame);
    // The corner is as wide as the vertical bar, so the mirrored bar ends where the vertical bar
    // begins.
    hbarCorner->setFixedWidth(view->verticalScrollBar()->sizeHint().width());
    hbarCorner->hide();
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(hbar, 1);
    bottom->addWidget(hbarCorner);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    inner->addWidget(view, 1);
    inner->addWidget(footer);
    inner->addLayout(bottom);
    auto *outer = new QVBoxLayout(q);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Focus given to the Grid goes to the table view.
    q->setFocusProxy(view);

    QScrollBar *viewBar = view->horizontalScrollBar();
    // Copies range and steps into the mirrored bar and shows it only when there is something to
    // scroll. The corner appears only when both bars do.
    connect(viewBar, &QScrollBar::rangeChanged, this, [this, viewBar](int min, int max) {
        hbar->setRange(min, max);
        hbar->setPageStep(viewBar->pageStep());
        hbar->setSingleStep(viewBar->singleStep());
        hbar->setVisible(max > min);
        const QScrollBar *vbar = view->verticalScrollBar();
        hbarCorner->setVisible(max > min && vbar->maximum() > vbar->minimum());
    });
    // The two-way value link does not loop, because QScrollBar emits valueChanged only on an
    // actual change.
    connect(viewBar, &QScrollBar::valueChanged, hbar, &QScrollBar::setValue);
    connect(hbar, &QScrollBar::valueChanged, viewBar, &QScrollBar::setValue);
    // The corner also follows the vertical bar appearing or disappearing.
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int min, int max) { hbarCorner->setVisible(max > min && !hbar->isHidden()); });

    // Above the vertical scroll bar, the header's colour continues instead of
    // the bar's own.
    scrollCap = new QWidget;
    scrollCap->setAutoFillBackground(true);
    QPalette capPalette = scrollCap->palette();
    capPalette.setColor(QPalette::Window, look::header);
    scrollCap->setPalette(capPalette);
    scrollCap->setFixedHeight(header->sizeHint().height());
    // The cap sits above the vertical bar and is as tall as the header.
    view->addScrollBarWidget(scrollCap, Qt::AlignTop);
    // Any header geometry change, for example setHeaderHeight, resizes the cap.
    connect(header, &QHeaderView::geometriesChanged, this, [this] { fitScrollCap(); });
    header->installEventFilter(this);

    search = new IncrementalSearch(view);
    // Installed after the search, so group rows see +, - and the arrows first.
    view->installEventFilter(this);
    // The viewport filter tracks painting for beginUpdate and handles clicks on group rows.
    view->viewport()->installEventFilter(this);
    // The corner button above the row indicator is repainted in the header colour by the filter.
    if (auto *corner = view->findChild<QAbstractButton *>())
        corner->installEventFilter(this);

    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { aboutToReset(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { afterReset(); });
    // Any change to the data clears the delegate's image cache.
    connect(model, &QAbstractItemModel::dataChanged, delegate, &GridDelegate::clearImageCache);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { currentRowChanged(current); });
    // Only data rows report a double-click, with the table row rather than the view row.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && model->rowKind(index.row()) == GridModel::RowKind::Data)
            Q_EMIT q->rowDoubleClicked(model->tableRow(index.row()));
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { headerClicked(column); });
    connect(header, &FilterHeader::columnVisibilityRequested, this, [this](int column, bool visible) {
        // The menu already refuses, but a stray toggle must not empty the grid.
        if (!visible && visibleCount() <= 1)
            return;
        setVisibleAt(column, visible);
    });
    // Records the user's resizes of visible columns only; a hidden column keeps its last width for
    // when it is shown again.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!restoring && column < widths.size() && !header->isSectionHidden(column))
            widths[column] = size;
    });
    // Any move not made by the grid itself updates the stored order.
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        if (!restoring)
            recordOrder();
    });
    // For example, when a reset drops the model's columns the counts differ and sectionsLost is
    // set. When the header is back to one section per column, the stored widths and order are
    // reapplied.
    connect(header, &QHeaderView::sectionCountChanged, this, [this](int, int count) {
        if (restoring)
            return;
        if (count != model->columns().size())
            sectionsLost = true;
        else if (sectionsLost)
            applySections();
    });
}

// Caption width plus padding and 36 px, but at least 64 px; a 30-px caption gives max(64, 66 + 2 *
// cellPadding).
int Grid::Private::defaultWidth(const ColumnDef &column) const
{
    return qMax(64,
                header->fontMetrics().horizontalAdvance(column.shownCaption()) + 2 * look::cellPadding + 36);
}

// The same measure without the 64-px floor; bestFit starts each column from it.
int Grid::Private::headerWidth(int column) const
{
    const QString caption = model->columns().at(column).shownCaption();
    return header->fontMetrics().horizontalAdvance(caption) + 2 * look::cellPadding + 36;
}

// Does nothing until the header has one section per model column. Each section is hidden or shown
// per ColumnDef.visible and sized to its stored width (or the default), then moved into the stored
// order, all with restoring set.
void Grid::Private::applySections()
{
    const int n = int(model->columns().size());
    if (header->count() != n)
        return;
    restoring = true;
    for (int i = 0; i < n; ++i) {
        const bool visible = model->columns().at(i).visible;
        if (visible) {
            header->setSectionHidden(i, false);
            // Both branches size the section, so a hidden column still carries its stored width.
            header->resizeSection(i, widths.value(i, header->defaultSectionSize()));
        } else {
            header->setSectionHidden(i, true);
            header->resizeSection(i, widths.value(i, header->defaultSectionSize()));
        }
    }
    // The order is applied only when it covers every column. Walking visual positions left to
    // right, each logical column is moved into place from further right, which never disturbs the
    // positions already settled.
    if (order.size() == n) {
        for (int visual = 0; visual < n; ++visual) {
            const int from = header->visualIndex(order.at(visual));
            if (from != visual && from >= 0)
                header->moveSection(from, visual);
        }
    }
    restoring = false;
    // The sections now match the model, so nothing is pending any more.
    sectionsLost = false;
}

// order[visual] is the logical column at each visual position, read back from the header.
void Grid::Private::recordOrder()
{
    order.clear();
    for (int visual = 0; visual < header->count(); ++visual)
        order.append(header->logicalIndex(visual));
}

// Unknown columns are ignored. The width is stored even when the header lacks that section, and
// the resize runs with restoring set, so the sectionResized handler leaves widths alone.
void Grid::Private::setSectionWidth(int column, int width)
{
    if (column < 0 || column >= widths.size())
        return;
    widths[column] = width;
    if (column < header->count()) {
        restoring = true;
        header->resizeSection(column, width);
        restoring = false;
    }
}

// Updates the ColumnDef first and touches the header only when its state differs. Showing restores
// the stored width, because a hidden section reports no size of its own (0 when none is stored).
void Grid::Private::setVisibleAt(int column, bool visible)
{
    if (column < 0 || column >= model->columns().size())
        return;
    model->columnDef(column).visible = visible;
    if (column < header->count() && header->isSectionHidden(column) == visible) {
        restoring = true;
        header->setSectionHidden(column, !visible);
        if (visible)
            header->resizeSection(column, widths.value(column));
        restoring = false;
    }
    // Hiding or showing a column with a summary can hide or show the footer.
    updateFooterVisibility();
}

// Counts by ColumnDef.visible, not by the header's sections.
int Grid::Private::visibleCount() const
{
    int shown = 0;
    for (int i = 0; i < model->columns().size(); ++i) {
        if (model->columns().at(i).visible)
            ++shown;
    }
    return shown;
}

// Measures only the rows on screen. When the rows end above the viewport's bottom, rowAt gives -1
// and the last row counts. For example, before layout a 480-px viewport with 24-px rows measures
// rows 0 to 21.
QList<GridDelegate::WholeWidth> Grid::Private::wholeWidths() const
{
    const int columns = int(model->columns().size());
    QList<GridDelegate::WholeWidth> needs(columns);
    const int rows = model->rowCount();
    int first = rows > 0 ? view->rowAt(0) : -1;
    int last = first >= 0 ? view->rowAt(view->viewport()->height() - 1) : -1;
    if (first >= 0 && last < 0)
        last = rows - 1;
    // Rows just attached are not laid out yet: the first screenful counts.
    if (first < 0 && rows > 0) {
        first = 0;
        last = qMin(rows - 1,
                    view->viewport()->height() / qMax(1, view->verticalHeader()->defaultSectionSize()) + 1);
    }
    const QFontMetrics footerMetrics(footer->font());
    for (int column = 0; column < columns; ++column) {
        GridDelegate::WholeWidth &need = needs[column];
        for (int row = first; row >= 0 && row <= last; ++row) {
            const GridDelegate::WholeWidth cell = delegate->wholeWidth(model->index(row, column));
            need.full = qMax(need.full, cell.full);
            need.smallest = qMax(need.smallest, cell.smallest);
        }
        if (footer->isVisible()) {
            const QString text = model->footerText(column);
            if (!text.isEmpty()) {
                // Footer text needs its width plus padding and 8 px at both sizes, since the
                // footer does not shrink its font.
                const int w = footerMetrics.horizontalAdvance(text) + 2 * look::cellPadding + 8;
                need.full = qMax(need.full, w);
                need.smallest = qMax(need.smallest, w);
            }
        }
    }
    return needs;
}

// Uses the header's visual order while it has one section per column; otherwise it falls back to
// the model's column order and ColumnDef.visible.
QList<int> Grid::Private::visibleColumnsInOrder() const
{
    QList<int> columns;
    if (header->count() == model->columns().size()) {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                columns.append(logical);
        }
        return columns;
    }
    for (int i = 0; i < model->columns().size(); ++i) {
        if (model->columns().at(i).visible)
            columns.append(i);
    }
    return columns;
}

// 0 when no column is visible.
int Grid::Private::firstVisibleColumn() const
{
    const QList<int> columns = visibleColumnsInOrder();
    return columns.isEmpty() ? 0 : columns.first();
}

// The footer shows only when it is wanted and at least one visible column has a summary.
void Grid::Private::updateFooterVisibility()
{
    bool any = false;
    for (const ColumnDef &column : model->columns()) {
        if (column.footer != Summary::None && column.visible)
            any = true;
    }
    footer->setVisible(footerWanted && any);
}

// Records the current row's kind, table row, group value (GroupLevelRole) and column; no current
// index leaves the anchor invalid.
void Grid::Private::aboutToReset()
{
    anchor = Anchor();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    anchor.valid = true;
    anchor.kind = model->rowKind(current.row());
    anchor.tableRow = model->tableRow(current.row());
    anchor.group = current.data(GridModel::GroupLevelRole).toInt();
    anchor.column = current.column();
}

// A data row is found through its table row and may be gone, for example filtered out. A group row
// is the first row of the same kind with the same group value.
int Grid::Private::findAnchor() const
{
    if (!anchor.valid)
        return -1;
    if (anchor.kind == GridModel::RowKind::Data)
        return model->rowOfTableRow(anchor.tableRow);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowKind(row) == anchor.kind &&
            model->index(row, 0).data(GridModel::GroupLevelRole).toInt() == anchor.group)
            return row;
    }
    return -1;
}

// Restores lost sections, then focuses a row: the first one after setTable, otherwise the anchor's
// row, and row 0 when the anchor is gone. The anchor's column is kept if still shown; otherwise
// the first visible column is used.
void Grid::Private::afterReset()
{
    if (sectionsLost)
        applySections();
    delegate->clearImageCache();
    // Read once and cleared, so only the reset caused by setTable starts at the first row.
    const bool first = focusFirstRow;
    focusFirstRow = false;
    // An empty model reports -1, meaning no focused row.
    if (model->rowCount() == 0) {
        noteFocus(-1);
        return;
    }
    int row = first ? -1 : findAnchor();
    if (row < 0)
        row = 0;
    int column = anchor.valid ? anchor.column : firstVisibleColumn();
    if (column < 0 || column >= model->columnCount() || header->isSectionHidden(column))
        column = firstVisibleColumn();
    const QModelIndex index = model->index(row, column);
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

void Grid::Private::currentRowChanged(const QModelIndex &current)
{
    // Repaints the indicator, so the triangle moves with the current row.
    indicator->viewport()->update();
    if (!current.isValid()) {
        noteFocus(-1);
        return;
    }
    // Group rows belong to no table row; screens keep showing the last one.
    if (model->rowKind(current.row()) != GridModel::RowKind::Data)
        return;
    noteFocus(model->tableRow(current.row()));
}

// Emits only on a change, so repeated resets on the same table row stay silent.
void Grid::Private::noteFocus(qsizetype tableRow)
{
    if (tableRow == lastFocused)
        return;
    lastFocused = tableRow;
    Q_EMIT q->focusedRowChanged(tableRow);
}

// Clicking the column sorted ascending sorts it descending; any other click sorts ascending. For
// example, clicking column 2 three times gives ascending, descending, ascending. Clicks are
// ignored while sorting is not allowed.
void Grid::Private::headerClicked(int column)
{
    if (!sortingAllowed || column < 0 || column >= model->columns().size())
        return;
    const Qt::SortOrder order = model->sortColumn() == column && model->sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    model->sortBy(column, order);
    // Repaints the header, so the sort arrow follows the new sort column.
    header->viewport()->update();
}

void Grid::Private::toggleGroupAt(int row)
{
    // The group is identified by its GroupLevelRole value, which findAnchor also uses after the
    // reset.
    const int group = model->index(row, 0).data(GridModel::GroupLevelRole).toInt();
    const QModelIndex current = view->currentIndex();
    // Focus the group row first, so the reset finds it again afterwards.
    view->setCurrentIndex(model->index(row, current.isValid() ? current.column() : firstVisibleColumn()));
    model->setGroupExpanded(group, !model->isGroupExpanded(group));
}

// On the viewport it records painting and handles left clicks on group rows; on the view it
// handles keys on group header rows. It also refits the scroll cap when the header shows or hides,
// and paints the corner button. Everything else passes through.
bool Grid::Private::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport()) {
        if (event->type() == QEvent::Paint)
            painted = true;
        else if (event->type() == QEvent::Hide)
            painted = false;
        // Only left presses and double-clicks matter below; data rows and empty areas go to the
        // view unchanged.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = view->indexAt(pos);
        if (!index.isValid() || model->rowKind(index.row()) == GridModel::RowKind::Data)
            return false;
        if (!isGroupHeader(index.row())) {
            // A group footer belongs to no table row: no double-click for it.
            return event->type() == QEvent::MouseButtonDblClick;
        }
        const bool onArrow =
            GridDelegate::groupArrowRect(delegate->rowRect(view->visualRect(index))).contains(pos);
        // A press on the arrow toggles the group; elsewhere on the header row it passes on, so the
        // view selects the row.
        if (event->type() == QEvent::MouseButtonPress) {
            if (!onArrow)
                return false;
            // The press is consumed, so the view would not take focus by itself.
            view->setFocus(Qt::MouseFocusReason);
            toggleGroupAt(index.row());
            return true;
        }
        // A double-click on the caption opens or closes the group; on the
        // arrow the two presses already did.
        if (!onArrow)
            toggleGroupAt(index.row());
        return true;
    }
    // Only on group header rows: Left/Minus collapse, Right/Plus expand, Return/Enter toggle.
    // These keys are consumed even when nothing changes, so the arrows do not move between columns
    // on a group row.
    if (watched == view && event->type() == QEvent::KeyPress) {
        const QModelIndex current = view->currentIndex();
        if (!current.isValid() || !isGroupHeader(current.row()))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const int group = current.data(GridModel::GroupLevelRole).toInt();
        const bool expanded = model->isGroupExpanded(group);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Minus:
            if (expanded)
                toggleGroupAt(current.row());
            return true;
        case Qt::Key_Right:
        case Qt::Key_Plus:
            if (!expanded)
                toggleGroupAt(current.row());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            toggleGroupAt(current.row());
            return true;
        default:
            return false;
        }
    }
    if (watched == header) {
        // Screens without a header (announcements) hide it.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            fitScrollCap();
        return false;
    }
    // The only QAbstractButton filtered is the view's corner button found in build.
    if (event->type() == QEvent::Paint && qobject_cast<QAbstractButton *>(watched)) {
        // The corner above the row indicator, in the header's colour rather
        // than the style's button.
        auto *corner = static_cast<QWidget *>(watched);
        QPainter painter(corner);
        painter.fillRect(corner->rect(), look::header);
        painter.setPen(QColor(42, 45, 52));
        painter.drawLine(corner->rect().bottomLeft(), corner->rect().bottomRight());
        return true;
    }
    return false;
}

// --- Grid ---

Grid::Grid(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
    // The footer starts hidden until some column has a summary.
    d->build();
    d->updateFooterVisibility();
}

Grid::~Grid() = default;

// The model's own reset runs with restoring set, so its section signals record nothing. Widths go
// back to the defaults and order to 0..n-1, then applySections shows them.
void Grid::setColumns(const QList<ColumnDef> &columns)
{
    d->restoring = true;
    d->model->setColumns(columns);
    d->widths.clear();
    d->order.clear();
    for (int i = 0; i < columns.size(); ++i) {
        d->widths.append(d->defaultWidth(columns.at(i)));
        d->order.append(i);
    }
    d->restoring = false;
    d->applySections();
    d->updateFooterVisibility();
}

const QList<ColumnDef> &Grid::columns() const
{
    return d->model->columns();
}

int Grid::columnOf(const QString &field) const
{
    return d->model->columnOf(field);
}

// An unknown field gives -1, which setVisibleAt ignores.
void Grid::setColumnVisible(const QString &field, bool visible)
{
    d->setVisibleAt(columnOf(field), visible);
}

bool Grid::isColumnVisible(const QString &field) const
{
    const int column = columnOf(field);
    return column >= 0 && d->model->columns().at(column).visible;
}

// A column that is not customizable is left out of the header's column menu.
void Grid::setColumnCustomizable(const QString &field, bool customizable)
{
    const int column = columnOf(field);
    if (column >= 0)
        d->model->columnDef(column).customizable = customizable;
}

// Negative widths become 0; unknown fields are ignored.
void Grid::setColumnWidth(const QString &field, int width)
{
    d->setSectionWidth(columnOf(field), qMax(0, width));
}

// Returns the stored width, also for hidden columns; 0 for an unknown field.
int Grid::columnWidth(const QString &field) const
{
    const int column = columnOf(field);
    return column >= 0 ? d->widths.value(column) : 0;
}

void Grid::setTable(Table *table)
{
    // New content: the focus starts at the first row and screens hear about
    // it even when it is the same row number as before.
    d->focusFirstRow = true;
    d->lastFocused = -2;
    d->model->setTable(table);
    // Cleared again in case setTable caused no reset.
    d->focusFirstRow = false;
}

Table *Grid::table() const
{
    return d->model->table();
}

void Grid::beginUpdate()
{
    // Painting is held back only where the grid already shows something: a
    // grid that has not painted since it came on screen (a page just brought
    // to the front for its load) would leave the previous page's pixels under
    // it for as long as the load takes.
    if (d->updateDepth++ == 0 && d->painted) {
        // Only the outermost call may stop painting, and only when the grid has painted since it
        // was last shown.
        setUpdatesEnabled(false);
        d->heldBack = true;
    }
}

// An unmatched endUpdate is ignored. The outermost one re-enables painting only if beginUpdate
// stopped it, and always repaints rows, header and footer.
void Grid::endUpdate()
{
    if (d->updateDepth == 0)
        return;
    if (--d->updateDepth == 0) {
        if (d->heldBack)
            setUpdatesEnabled(true);
        d->heldBack = false;
        d->view->viewport()->update();
        d->header->viewport()->update();
        d->footer->update();
    }
}

void Grid::setImages(const QList<QPixmap> &images)
{
    d->delegate->setImages(images);
    d->view->viewport()->update();
}

void Grid::setRowHeight(int pixels)
{
    // Heights below 1 become 1; the minimum section size is lowered so that rows under 8 px are
    // allowed. For example, 6 gives a minimum of 6, while 24 keeps 8.
    pixels = qMax(1, pixels);
    d->indicator->setMinimumSectionSize(qMin(pixels, 8));
    d->indicator->setDefaultSectionSize(pixels);
}

int Grid::rowHeight() const
{
    return d->indicator->defaultSectionSize();
}

void Grid::setHeaderHeight(int pixels)
{
    d->header->setHeaderHeight(pixels);
}

void Grid::setSortingAllowed(bool allowed)
{
    // Only header clicks check this; the model can still be sorted directly.
    d->sortingAllowed = allowed;
}

void Grid::setFilterButtonsVisible(bool visible)
{
    d->header->setFilterButtonsVisible(visible);
}

void Grid::setFooterVisible(bool visible)
{
    d->footerWanted = visible;
    d->updateFooterVisibility();
}

void Grid::setIndicatorVisible(bool visible)
{
    d->indicator->setVisible(visible);
}

void Grid::setSelectedRowStyle(const QColor &background, const QColor &text)
{
    d->delegate->setSelectedRowStyle(background, text);
    d->view->viewport()->update();
}

void Grid::clearFilter()
{
    d->model->clearFilter();
}

GridModel *Grid::model() const
{
    return d->model;
}

void Grid::setGroupColumn(const QString &field)
{
    // An empty field passes -1 to the model instead of looking the field up.
    d->model->setGroupColumn(field.isEmpty() ? -1 : columnOf(field));
}

void Grid::expandAll()
{
    d->model->expandAll();
}

void Grid::collapseAll()
{
    d->model->collapseAll();
}

// Sets the widths from the weights, then widens columns whose visible values would not fit, as
// long as the total width stays within the weighted total. Nothing changes unless some visible
// column has a positive weight.
void Grid::applyWeightedWidths()
{
    const QList<ColumnDef> &columns = d->model->columns();
    QList<int> weights;
    QList<bool> visible;
    bool anyWeight = false;
    for (const ColumnDef &column : columns) {
        weights.append(column.weight);
        visible.append(column.visible);
        if (column.visible && column.weight > 0)
            anyWeight = true;
    }
    if (!anyWeight)
        return;
    // The rule speaks of the grid's own width, frame and indicator included.
    QList<int> widths = weightedWidths(width(), weights, visible);
    // The rule knows nothing of what the columns hold: on a narrow screen a
    // weight-1 column cannot show an amount like 12.345,67. Numbers and dates
    // on screen get the room they need at full size if the other columns can
    // spare it, else at the smallest size the cells shrink to; texts wrap.
    const QList<GridDelegate::WholeWidth> needs = d->wholeWidths();
    QList<int> full(needs.size()), smallest(needs.size());
    qint64 total = 0;
    for (qsizetype i = 0; i < needs.size(); ++i) {
        full[i] = needs.at(i).full;
        smallest[i] = needs.at(i).smallest;
        // total is the sum of the weighted widths; hidden columns add 0.
        total += widths.at(i);
    }
    auto sum = [](const QList<int> &list) {
        qint64 s = 0;
        for (const int w : list)
            s += w;
        return s;
    };
    // When even the smaller type does not fit, the grid scrolls anyway, and
    // then every value keeps the size of its neighbours.
    const QList<int> fullFit = fitToNeeds(widths, full);
    // Full sizes are used when they fit within the total; otherwise the smallest sizes are tried,
    // and when those grow the total too, the full sizes are used anyway.
    if (sum(fullFit) <= total) {
        widths = fullFit;
    } else {
        const QList<int> smallFit = fitToNeeds(widths, smallest);
        widths = sum(smallFit) <= total ? smallFit : fullFit;
    }
    // Batching the resizes paints the grid once instead of after every column.
    beginUpdate();
    for (int i = 0; i < columns.size(); ++i) {
        // Hidden columns keep their stored widths.
        if (visible.at(i))
            d->setSectionWidth(i, widths.at(i));
    }
    endUpdate();
}

// Each visible column gets the widest of its caption, the preferred widths of the rows on screen
// and its footer text. It never goes below the current width when a data cell on screen cannot
// report a preferred width.
void Grid::bestFit()
{
    const int rows = d->model->rowCount();
    int first = rows > 0 ? d->view->rowAt(0) : -1;
    int last = -1;
    if (first >= 0) {
        last = d->view->rowAt(d->view->viewport()->height() - 1);
        if (last < 0)
            last = rows - 1;
    }
    const QFontMetrics footerMetrics(d->footer->font());
    beginUpdate();
    for (const int column : d->visibleColumnsInOrder()) {
        int width = d->headerWidth(column);
        bool keepWidth = false;
        for (int row = first; row >= 0 && row <= last; ++row) {
            const int preferred = d->delegate->preferredWidth(d->model->index(row, column));
            // A negative preferred width on a data row means the cell cannot be measured.
            if (preferred < 0 && d->model->rowKind(row) == GridModel::RowKind::Data)
                keepWidth = true;
            width = qMax(width, preferred);
        }
        if (d->footer->isVisible()) {
            const QString text = d->model->footerText(column);
            if (!text.isEmpty())
                width = qMax(width, footerMetrics.horizontalAdvance(text) + 2 * look::cellPadding + 8);
        }
        // Pictures and screen-drawn cells cannot say how wide they want to be.
        if (keepWidth)
            width = qMax(width, d->widths.value(column));
        d->setSectionWidth(column, width);
    }
    endUpdate();
}

qsizetype Grid::focusedTableRow() const
{
    // -1 when nothing is current.
    const QModelIndex current = d->view->currentIndex();
    if (!current.isValid())
        return -1;
    return d->model->tableRow(current.row());
}

void Grid::focusTableRow(qsizetype row)
{
    // Table rows that are not shown now (rowOfTableRow < 0) leave the focus where it is.
    const int shown = d->model->rowOfTableRow(row);
    if (shown < 0)
        return;
    const QModelIndex current = d->view->currentIndex();
    // The current column is kept, so moving rows does not jump sideways.
    const int column = current.isValid() ? current.column() : d->firstVisibleColumn();
    const QModelIndex index = d->model->index(shown, column);
    d->view->setCurrentIndex(index);
    d->view->scrollTo(index);
}

QTableView *Grid::view() const
{
    return d->view;
}

bool Grid::exportToExcel()
{
    // Only a timer can ask again while an export is written: the user cannot.
    if (d->exporting)
        return false;
    // The file dialog goes through Seams; an empty name means it was cancelled.
    const QString fileName = Seams::current().saveFileName(this, QStringLiteral("Excel Kaydet"), QString(),
                                                           QStringLiteral("Excel|*.xls*"));
    if (fileName.isEmpty())
        return false;
    // The snapshot takes the visible columns in screen order.
    const ExcelSnapshot snapshot(*d->model, d->visibleColumnsInOrder());
    QString error;
    bool written = false;
    // The cell count is rows times columns, with at least 1 column. For example, 10,000 rows by 20
    // columns (200,000 cells) are written here directly, while 20,000 by 15 (300,000) go to the
    // worker.
    if (snapshot.rowCount() * qMax<qsizetype>(1, snapshot.columnCount()) < BackgroundExportCells) {
        written = writeExcel(snapshot, fileName, &error);
    } else {
        // Written from the snapshot on a worker; the window goes on painting,
        // and the table may change or the grid even close meanwhile.
        QPointer<Grid> self(this);
        d->exporting = true;
        written = writeExcelWaiting(this, snapshot, fileName, &error);
        if (self)
            d->exporting = false;
    }
    if (!written)
        qCWarning(lcGrid) << "Excel export to" << fileName << "failed:" << error;
    return written;
}

} // namespace zelvora::grid
