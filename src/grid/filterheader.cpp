/*
 * Draws the grid's column header and runs the per-column filter popup. FilterHeader paints each
 * section through sectionLayout, which places the caption, the sort arrow and the funnel button.
 * The same layout feeds cutCaptionAt, so the tooltip appears exactly when the painted caption is
 * cut. A left press on a funnel opens a FilterPopup. The popup builds a FilterChoice from the
 * model's current GridFilter and the column's distinct texts, then "Tamam" or "Temizle" hands a
 * new GridFilter to GridModel::setFilter and closes the popup. Mouse events write the hover fields
 * and the open popup pointer, and paintSection reads them.
 */
#include "grid/filterheader.h"

#include "grid/griddelegate.h"
#include "grid/gridmodel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace zelvora::grid {

namespace {

// Header colours as RGB; funnelActive (yellow) marks a column that currently filters, and it wins
// over the hover colours in paintSection.
const QColor headerHover{74, 80, 92};
const QColor headerSeparator{88, 94, 106};
const QColor headerBottom{42, 45, 52};
const QColor funnelIdle{146, 153, 166};
const QColor funnelHover{235, 238, 243};
const QColor funnelActive{255, 193, 7};
const QColor buttonHover{92, 99, 113};
// Pixel sizes shared by filterButtonRect, sectionLayout and sectionSizeFromContents; the latter
// reserves 16 + 4 + 9 + 4 = 33 px beside the caption.
constexpr int buttonWidth = 16;
constexpr int buttonMargin = 4;
constexpr int sortArrowWidth = 9;

// Takes the column's horizontal alignment from its ColumnDef and always centres vertically;
// out-of-range columns or a null model give left alignment. For example, AlignRight | AlignTop
// becomes AlignRight | AlignVCenter.
Qt::Alignment captionAlignment(const GridModel *model, int logical)
{
    Qt::Alignment h = Qt::AlignLeft;
    if (model && logical >= 0 && logical < model->columns().size()) {
        // Only the horizontal bits are kept, so a vertical flag in the column definition cannot
        // fight the forced vertical centring.
        h = model->columns().at(logical).alignment & Qt::AlignHorizontal_Mask;
        // A ColumnDef that sets only vertical flags leaves nothing after the mask, so left is
        // used.
        if (!h)
            h = Qt::AlignLeft;
    }
    return h | Qt::AlignVCenter;
}

// Whether the caption shows whole in rect: on one line, or wrapped at blanks
// when the header is tall enough.
bool captionFits(const QFontMetrics &metrics, const QString &caption, const QRect &rect)
{
    // A section with no width shows only an empty caption whole.
    if (rect.width() <= 0)
        return caption.isEmpty();
    // Fast path: the caption fits on one line, whatever the header height.
    if (metrics.horizontalAdvance(caption) <= rect.width())
        return true;
    // Wrapping needs room for at least two lines; a shorter header can only cut the caption.
    if (rect.height() < 2 * metrics.lineSpacing())
        return false;
    // A single word wider than the rect would be broken mid-word or cut, so the caption counts as
    // not fitting.
    for (const QStringView word : QStringView(caption).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word.toString()) > rect.width())
            return false;
    }
    // Lays the caption out wrapped in a box of the rect's width and practically unlimited height,
    // then compares the resulting height with the room available.
    return metrics.boundingRect(QRect(0, 0, rect.width(), 100000), Qt::TextWordWrap, caption).height() <=
           rect.height();
}

// A funnel about the box centre: a 10-px top edge narrowing to a 2.4-px stem whose left side ends
// 1.3 px above its right. Filled means coloured with a darker outline; otherwise only a 1.2-px
// outline.
void drawFunnel(QPainter *painter, const QRectF &box, const QColor &colour, bool filled)
{
    const QPointF c = box.center();
    QPolygonF funnel;
    funnel << QPointF(c.x() - 5, c.y() - 4.5) << QPointF(c.x() + 5, c.y() - 4.5)
           << QPointF(c.x() + 1.2, c.y()) << QPointF(c.x() + 1.2, c.y() + 4.5)
           << QPointF(c.x() - 1.2, c.y() + 3.2) << QPointF(c.x() - 1.2, c.y());
    // Antialiasing stays switched on in the painter afterwards; paintSection's save/restore undoes
    // it.
    painter->setRenderHint(QPainter::Antialiasing);
    if (filled) {
        painter->setPen(QPen(colour.darker(130), 1));
        painter->setBrush(colour);
    } else {
        painter->setPen(QPen(colour, 1.2));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawPolygon(funnel);
}

// The popup's rows: the grid's own check box and a hover band, so the popup
// looks like part of the grid rather than a style's list.
class FilterItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints a light hover band, the check box 9.5 px in from the left and the text from 32 px.
    // Row 0 is the "(Tümü)" row and is bold; values flagged under UserRole (the blank value) are
    // italic.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, QColor(228, 243, 250));
        // A 14 x 14 box centred vertically on the row.
        const QRectF box(option.rect.left() + 9.5, option.rect.center().y() - 6.5, 14, 14);
        look::drawCheckBox(painter, box, Qt::CheckState(index.data(Qt::CheckStateRole).toInt()));
        QFont font = option.font;
        if (index.row() == 0)
            font.setBold(true);
        font.setItalic(index.data(Qt::UserRole).toBool());
        painter->setFont(font);
        painter->setPen(look::text);
        // The text starts after the 32 px taken by the box and ends 6 px short of the right edge,
        // then is elided to that width.
        const QRect text = option.rect.adjusted(32, 0, -6, 0);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

    // Measured in bold for every row, so that with uniform item sizes the bold "(Tümü)" row never
    // gets too small a hint. The 40 px cover the box and margins; the height is at least 24 px.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QFont font = option.font;
        font.setBold(true);
        return QSize(QFontMetrics(font).horizontalAdvance(index.data().toString()) + 40,
                     qMax(24, QFontMetrics(font).height() + 8));
    }
};

// The header's filter popup: "(Tümü)" and the column's values as check boxes
// over a FilterChoice, "Temizle" and "Tamam" underneath.
class FilterPopup final : public QFrame
{
    Q_DISABLE_COPY_MOVE(FilterPopup)

public:
    // m_choice is initialised from the model's filter as it is now, so reopening the popup shows
    // the ticks last applied.
    FilterPopup(QWidget *parent, GridModel *model, int column)
        : QFrame(parent, Qt::Popup), m_model(model),
          m_choice(model->filter(), column, model->distinctTexts(column))
    {
        // close() then deletes the popup; FilterHeader's QPointer m_popup turns null and the
        // destroyed signal repaints the header.
        setAttribute(Qt::WA_DeleteOnClose);
        // A click outside only closes the popup; replaying it onto the filter
        // button would open the popup again at once.
        setAttribute(Qt::WA_NoMouseReplay);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        // White background; WindowText colours the box frame and the separator line.
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, QColor(150, 156, 166));
        setPalette(pal);

        m_list = new QListWidget(this);
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setUniformItemSizes(true);
        m_list->setSelectionMode(QAbstractItemView::NoSelection);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setMouseTracking(true);
        m_list->setItemDelegate(new FilterItemDelegate(m_list));
        m_list->viewport()->setAttribute(Qt::WA_Hover);
        QPalette listPalette = m_list->palette();
        listPalette.setColor(QPalette::Base, Qt::white);
        m_list->setPalette(listPalette);
        // Row 0 is the all row, and value i sits at list row i + 1; toggle and refreshAll rely on
        // this offset.
        auto *all = new QListWidgetItem(FilterChoice::allLabel(), m_list);
        // No ItemIsUserCheckable: the list never flips ticks itself, so every change goes through
        // toggle and FilterChoice stays the one source of the ticks.
        all->setFlags(Qt::ItemIsEnabled);
        for (qsizetype i = 0; i < m_choice.count(); ++i) {
            auto *item = new QListWidgetItem(FilterChoice::label(m_choice.text(i)), m_list);
            item->setFlags(Qt::ItemIsEnabled);
            // "(Boş)" stands for no value; set apart from a value of that text.
            item->setData(Qt::UserRole, m_choice.text(i).isEmpty());
        }
        // Giving each item a check state is what makes the delegate's CheckStateRole return a
        // value to draw.
        refreshAll();
        // With the current row on "(Tümü)", Space first toggles all values.
        m_list->setCurrentRow(0);
        // The event filter receives the list's key presses before the list handles them.
        m_list->installEventFilter(this);
        connect(m_list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { toggle(m_list->row(item)); });

        auto *clear = new QPushButton(QStringLiteral("Temizle"), this);
        m_ok = new QPushButton(QStringLiteral("Tamam"), this);
        m_ok->setDefault(true);
        clear->setAutoDefault(false);
        // "Temizle" is only useful while the column filters at all.
        clear->setEnabled(model->filter().isFiltered(column));
        connect(clear, &QPushButton::clicked, this, [this] {
            // Replaces only this column's part of the model's filter; other columns' filters stay.
            m_model->setFilter(m_choice.clearedFrom(m_model->filter()));
            close();
        });
        connect(m_ok, &QPushButton::clicked, this, [this] {
            // When every offered value is ticked, appliedTo removes the column's filter instead of
            // listing all values.
            m_model->setFilter(m_choice.appliedTo(m_model->filter()));
            close();
        });

        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        auto *buttons = new QHBoxLayout;
        buttons->setContentsMargins(8, 6, 8, 8);
        buttons->addWidget(clear);
        buttons->addStretch();
        buttons->addWidget(m_ok);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        layout->addWidget(m_list, 1);
        layout->addWidget(line);
        layout->addLayout(buttons);
        // The OK button already exists here, so it starts disabled when nothing is ticked. This
        // happens when the previous filter allowed only values that are no longer offered.
        updateOk();
    }

    // The height that shows every value up to about fifteen of them.
    int preferredListHeight()
    {
        // Rows are at least 18 px, and at most 15 list rows (the all row included) are counted.
        // For example, 24-px rows and 40 values give 24 * 15 + 4 = 364 plus twice the list's frame
        // width, which is 0 with NoFrame.
        const int rowHeight = qMax(m_list->sizeHintForRow(0), 18);
        return rowHeight * int(qMin<qsizetype>(m_list->count(), 15)) + 2 * m_list->frameWidth() + 4;
    }

protected:
    // Space toggles the current row and Return/Enter presses "Tamam" while it is enabled. Both are
    // consumed; other keys reach the list.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Space) {
                toggle(m_list->currentRow());
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_ok->isEnabled()) {
                m_ok->click();
                return true;
            }
        }
        return QFrame::eventFilter(watched, event);
    }

private:
    // Row 0 flips all values: when everything is ticked it unticks all, and from partial or none
    // it ticks all. Any other row toggles value row - 1 and then recomputes the tri-state of the
    // all row.
    void toggle(int row)
    {
        // currentRow() is -1 when the list has no current item.
        if (row < 0)
            return;
        if (row == 0) {
            m_choice.setAllChecked(m_choice.allState() != Qt::Checked);
            refreshAll();
        } else {
            m_choice.setChecked(row - 1, !m_choice.isChecked(row - 1));
            m_list->item(row)->setCheckState(m_choice.isChecked(row - 1) ? Qt::Checked : Qt::Unchecked);
            m_list->item(0)->setCheckState(m_choice.allState());
        }
        updateOk();
    }

    // Rewrites every row's check state from m_choice; used after bulk changes.
    void refreshAll()
    {
        m_list->item(0)->setCheckState(m_choice.allState());
        for (qsizetype i = 0; i < m_choice.count(); ++i)
            m_list->item(int(i) + 1)->setCheckState(m_choice.isChecked(i) ? Qt::Checked : Qt::Unchecked);
    }

    // Nothing ticked would hide every row; the user clears the filter instead.
    void updateOk()
    {
        // m_ok is null until the constructor has created the buttons.
        if (m_ok)
            m_ok->setEnabled(m_choice.checkedCount() > 0);
    }

    GridModel *m_model;
    FilterChoice m_choice;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace

// --- FilterChoice ---

FilterChoice::FilterChoice(const GridFilter &filter, int column, const QStringList &texts)
    : m_column(column), m_texts(texts), m_checked(size_t(texts.size()), 1), m_checkedCount(texts.size())
{
    // Every value starts ticked with the count at the total. When the column already has an
    // allowed set, only its values stay ticked, and allowed values not offered are kept apart. For
    // example, allowed {A, X} with texts [A, B] leaves A ticked, B unticked, a count of 1 and
    // m_unoffered {X}.
    if (const QSet<QString> *allowed = filter.allowed(column)) {
        for (qsizetype i = 0; i < m_texts.size(); ++i)
            setChecked(i, allowed->contains(m_texts.at(i)));
        m_unoffered = *allowed;
        for (const QString &text : m_texts)
            m_unoffered.remove(text);
    }
}

// A blank value cannot show as an empty row, so it gets its own label.
QString FilterChoice::label(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(Boş)") : text;
}

QString FilterChoice::allLabel()
{
    return QStringLiteral("(Tümü)");
}

void FilterChoice::setChecked(qsizetype i, bool checked)
{
    // There is no bounds check: i must lie in [0, count()). Setting a flag to the state it already
    // has leaves m_checkedCount unchanged, so the count always equals the number of set flags.
    char &flag = m_checked[size_t(i)];
    if ((flag != 0) == checked)
        return;
    flag = checked ? 1 : 0;
    m_checkedCount += checked ? 1 : -1;
}

bool FilterChoice::setChecked(const QString &text, bool checked)
{
    // indexOf finds the first matching text; the constructor's texts are expected to be distinct.
    const qsizetype i = m_texts.indexOf(text);
    if (i < 0)
        return false;
    setChecked(i, checked);
    return true;
}

void FilterChoice::setAllChecked(bool checked)
{
    // Bulk set: the count jumps straight to all or none.
    std::fill(m_checked.begin(), m_checked.end(), checked ? 1 : 0);
    m_checkedCount = checked ? m_texts.size() : 0;
}

// None ticked gives Unchecked, all gives Checked, otherwise PartiallyChecked. With no values
// offered the count is 0, so the result is Unchecked.
Qt::CheckState FilterChoice::allState() const
{
    if (m_checkedCount == 0)
        return Qt::Unchecked;
    return m_checkedCount == m_texts.size() ? Qt::Checked : Qt::PartiallyChecked;
}

// All ticked clears the column's filter, dropping m_unoffered too. Otherwise allowed is
// m_unoffered plus the ticked values. Continuing the constructor's example, ticking B as well
// clears the column; leaving only A gives allowed {A, X}.
GridFilter FilterChoice::appliedTo(const GridFilter &filter) const
{
    GridFilter result = filter;
    if (m_checkedCount == m_texts.size()) {
        result.clearColumn(m_column);
        return result;
    }
    QSet<QString> allowed = m_unoffered;
    // Reserved for the final size, since every ticked text and every unoffered value go in.
    allowed.reserve(m_checkedCount + m_unoffered.size());
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (isChecked(i))
            allowed.insert(m_texts.at(i));
    }
    result.setAllowed(m_column, allowed);
    return result;
}

// Clears this column only; the other columns' filters are copied unchanged.
GridFilter FilterChoice::clearedFrom(const GridFilter &filter) const
{
    GridFilter result = filter;
    result.clearColumn(m_column);
    return result;
}

// --- FilterHeader ---

FilterHeader::FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A fixed 13-px bold Arial, so the header's measurements do not depend on the platform font.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    // The style's indicator stays off, because paintSection draws its own sort arrow from the
    // GridModel's sort column.
    setSortIndicatorShown(false);
    // Tracking on both the header and its viewport delivers button-less mouse moves, which keep
    // the hover fields up to date.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::header);
    pal.setColor(QPalette::Base, look::header);
    pal.setColor(QPalette::Button, look::header);
    pal.setColor(QPalette::ButtonText, Qt::white);
    setPalette(pal);
    // The viewport fills with the header colour where no section is drawn, right of the last
    // section.
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Window);
}

GridModel *FilterHeader::gridModel() const
{
    // Null when the model is not a GridModel; filters, sort arrows and the column menu then do
    // nothing.
    return qobject_cast<GridModel *>(model());
}

void FilterHeader::setFilterButtonsVisible(bool visible)
{
    // Repaints only on a real change.
    if (m_buttonsVisible == visible)
        return;
    m_buttonsVisible = visible;
    viewport()->update();
}

void FilterHeader::setHeaderHeight(int pixels)
{
    // Heights under 8 px are raised to 8.
    m_height = qMax(8, pixels);
    updateGeometry();
    // The table view places its viewport below us when our geometry changes.
    Q_EMIT geometriesChanged();
    viewport()->update();
}

QSize FilterHeader::sizeHint() const
{
    // Only the height is overridden; the width stays the base class's.
    QSize size = QHeaderView::sizeHint();
    size.setHeight(m_height);
    return size;
}

QSize FilterHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Auto-sized sections get 33 extra px, so the funnel and sort arrow never cover the caption.
    size.rwidth() += buttonWidth + buttonMargin + sortArrowWidth + 4;
    size.setHeight(m_height);
    return size;
}

QRect FilterHeader::filterButtonRect(int logical) const
{
    // Returns an empty rect when buttons are switched off, for an unknown logical index, or for a
    // hidden section.
    if (!m_buttonsVisible || logical < 0 || logical >= count() || isSectionHidden(logical))
        return QRect();
    const int size = sectionSize(logical);
    // A section needs 40 px for a button: a 39-px section shows none.
    if (size < buttonWidth + buttonMargin + 20)
        return QRect();
    // The button is 16 x 20, with its right edge 4 px inside the section's right edge and centred
    // vertically. At a header height of 30 it starts at y = 5.
    const int right = sectionViewportPosition(logical) + size - buttonMargin;
    return QRect(right - buttonWidth, (height() - 20) / 2, buttonWidth, 20);
}

int FilterHeader::buttonAt(const QPoint &pos) const
{
    // Clicks outside any section never hit a button.
    const int logical = logicalIndexAt(pos);
    if (logical < 0)
        return -1;
    const QRect button = filterButtonRect(logical);
    // The whole height of the header counts, so a hasty click still hits.
    if (button.isNull() || pos.x() < button.left() || pos.x() > button.right())
        return -1;
    return logical;
}

// Prefers the GridModel's shown caption and otherwise falls back to the model's header data.
QString FilterHeader::caption(int logical) const
{
    if (const GridModel *model = gridModel(); model && logical < model->columns().size())
        return model->columns().at(logical).shownCaption();
    if (const QAbstractItemModel *m = this->model())
        return m->headerData(logical, Qt::Horizontal).toString();
    return QString();
}

// Lays out in a fixed order: the text rect is inset by cellPadding, then the button's place is
// decided, then the sort arrow is taken from the right end of what the text has left. paintSection
// and cutCaptionAt both call it, so painting and tooltip agree.
FilterHeader::SectionLayout FilterHeader::sectionLayout(int logical, const QRect &rect,
                                                        const QString &caption) const
{
    const GridModel *model = gridModel();
    const bool hovered = logical == m_hoverSection;
    const QFontMetrics metrics(font());
    SectionLayout layout;
    const bool sorted = model && model->sortColumn() == logical;
    // A sorted column also needs 13 px for the arrow when deciding whether the caption still fits
    // beside the button.
    const int sortRoom = sorted ? sortArrowWidth + 4 : 0;

    // The caption comes first: a section too narrow for both shows its filter
    // button only under the mouse (or while it filters), like the caption
    // would be cut otherwise.
    layout.text = rect.adjusted(look::cellPadding + 1, 1, -look::cellPadding, -1);
    layout.button = filterButtonRect(logical);
    layout.filtered = model && model->filter().isFiltered(logical);
    layout.showButton = !layout.button.isNull();
    // Filtering, hovering or an open popup always show the button. In every other case it shows
    // only when the caption fits whole in the room left of the button and arrow.
    if (layout.showButton && !layout.filtered && !hovered && !(m_popup && m_popupSection == logical)) {
        QRect room = layout.text;
        room.setRight(layout.button.left() - 3 - sortRoom);
        layout.showButton = captionFits(metrics, caption, room);
    }
    // The text ends 3 px before the button.
    if (layout.showButton)
        layout.text.setRight(layout.button.left() - 3);

    // The arrow needs the text rect to be wider than 17 px. It is 9 x 6, at the text's right end
    // and centred vertically, and the text then stops 4 px before it; for example, a text right
    // edge of 100 puts the arrow at 92 and the new text edge at 88.
    if (sorted && layout.text.width() > sortArrowWidth + 8) {
        layout.sortArrow =
            QRectF(layout.text.right() - sortArrowWidth + 1, rect.center().y() - 3, sortArrowWidth, 6);
        layout.text.setRight(int(layout.sortArrow.left()) - 4);
    }
    return layout;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The header passes invalid rects for sections with no room.
    if (!rect.isValid())
        return;
    const GridModel *model = gridModel();
    const bool hovered = logicalIndex == m_hoverSection;
    painter->save();
    // Background, a separator on the right edge inset 5 px top and bottom, and a dark bottom line.
    painter->fillRect(rect, hovered ? headerHover : look::header);
    painter->setPen(headerSeparator);
    painter->drawLine(rect.topRight() + QPoint(0, 5), rect.bottomRight() - QPoint(0, 5));
    painter->setPen(headerBottom);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // Clips to the section, so wrapped or long text cannot spill into a neighbour.
    painter->setClipRect(rect);

    const QString caption = this->caption(logicalIndex);
    painter->setFont(font());
    const QFontMetrics metrics = painter->fontMetrics();
    const SectionLayout layout = sectionLayout(logicalIndex, rect, caption);

    // model is non-null here: an arrow is only laid out for a sorted column, which needs a
    // GridModel.
    if (!layout.sortArrow.isNull()) {
        const QRectF &arrowBox = layout.sortArrow;
        QPolygonF arrow;
        // Ascending points the triangle up, descending points it down.
        if (model->sortOrder() == Qt::AscendingOrder)
            arrow << arrowBox.bottomLeft() << arrowBox.bottomRight()
                  << QPointF(arrowBox.center().x(), arrowBox.top());
        else
            arrow << arrowBox.topLeft() << arrowBox.topRight()
                  << QPointF(arrowBox.center().x(), arrowBox.bottom());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(214, 219, 227));
        painter->drawPolygon(arrow);
    }

    painter->setPen(Qt::white);
    const Qt::Alignment alignment = captionAlignment(model, logicalIndex);
    // Tall headers wrap long captions rather than cut them, as long as no
    // single word is wider than the section. A cut caption has its whole text
    // as the section's tooltip.
    const QRect &textRect = layout.text;
    // captionFits is also true for a one-line fit, so the width test sends only captions longer
    // than one line to the wrapped branch. Captions that fit neither way are elided with an
    // ellipsis.
    if (metrics.horizontalAdvance(caption) > textRect.width() && captionFits(metrics, caption, textRect)) {
        painter->drawText(textRect, int(alignment) | Qt::TextWordWrap, caption);
    } else {
        painter->drawText(textRect, int(alignment) | Qt::TextSingleLine,
                          metrics.elidedText(caption, Qt::ElideRight, textRect.width()));
    }

    if (layout.showButton) {
        const QRect &button = layout.button;
        const bool overButton = logicalIndex == m_hoverButton;
        // The hovered button gets a rounded background 1 px wider on each side.
        if (overButton) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(buttonHover);
            painter->drawRoundedRect(QRectF(button).adjusted(-1, 0, 1, 0), 3, 3);
        }
        // Colour priority: filtered, then hover over the button or section, then idle. Only a
        // filtering funnel is filled.
        const QColor colour = layout.filtered         ? funnelActive
                              : overButton || hovered ? funnelHover
                                                      : funnelIdle;
        drawFunnel(painter, QRectF(button), colour, layout.filtered);
    }
    painter->restore();
}

// Rebuilds the section rect in viewport coordinates and runs the same layout as painting, so the
// tooltip appears only for a caption that is really cut. Empty captions, hidden sections and
// positions outside any section give an empty string.
QString FilterHeader::cutCaptionAt(const QPoint &pos) const
{
    const int logical = logicalIndexAt(pos);
    if (logical < 0 || isSectionHidden(logical))
        return QString();
    const QRect rect(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height());
    const QString caption = this->caption(logical);
    if (caption.isEmpty() ||
        captionFits(QFontMetrics(font()), caption, sectionLayout(logical, rect, caption).text))
        return QString();
    return caption;
}

// Both values change together and trigger one repaint; an unchanged pair does nothing.
void FilterHeader::setHover(int section, int button)
{
    if (section == m_hoverSection && button == m_hoverButton)
        return;
    m_hoverSection = section;
    m_hoverButton = button;
    viewport()->update();
}

// A left press on a funnel opens the popup instead of starting a click, drag or move in the base
// class.
void FilterHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int section = buttonAt(event->position().toPoint());
        if (section >= 0) {
            // The base class never saw the press, so the matching release is kept from it too.
            m_swallowRelease = true;
            showFilterPopup(section);
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void FilterHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_swallowRelease) {
        m_swallowRelease = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void FilterHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Hover follows the mouse only while no button is down, so a resize or a move drag does not
    // shift the highlight.
    if (event->buttons() == Qt::NoButton)
        setHover(logicalIndexAt(pos), buttonAt(pos));
    QHeaderView::mouseMoveEvent(event);
}

bool FilterHeader::viewportEvent(QEvent *event)
{
    // Leaving the viewport clears the hover, so no section stays highlighted.
    if (event->type() == QEvent::Leave)
        setHover(-1, -1);
    // Tooltips are shown only for cut captions; otherwise any tooltip is hidden. Returning true
    // either way keeps the base class from showing the model's own tooltip. The rect makes the tip
    // disappear once the mouse leaves the section.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString caption = cutCaptionAt(help->pos());
        if (caption.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            const int logical = logicalIndexAt(help->pos());
            QToolTip::showText(help->globalPos(), caption, viewport(),
                               QRect(sectionViewportPosition(logical), 0, sectionSize(logical), height()));
        }
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

void FilterHeader::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu lives on the stack; exec blocks until it closes, and the toggled connections fire
    // meanwhile.
    QMenu menu(this);
    fillColumnMenu(&menu);
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
    // Accepted even when no menu is shown, so the event does not reach the parent.
    event->accept();
}

// Counts shown sections first, so the menu knows when one column is left.
void FilterHeader::fillColumnMenu(QMenu *menu)
{
    const GridModel *model = gridModel();
    if (!model)
        return;
    int shown = 0;
    for (int logical = 0; logical < count(); ++logical) {
        if (!isSectionHidden(logical))
            ++shown;
    }
    for (int visual = 0; visual < count(); ++visual) {
        // Walks visual positions, so the menu lists columns in the order on screen; indices
        // outside the model's columns are skipped.
        const int logical = logicalIndex(visual);
        if (logical < 0 || logical >= model->columns().size())
            continue;
        const ColumnDef &column = model->columns().at(logical);
        if (!column.customizable)
            continue;
        QAction *action = menu->addAction(column.shownCaption());
        action->setCheckable(true);
        action->setData(logical);
        const bool visible = !isSectionHidden(logical);
        action->setChecked(visible);
        // The last visible column cannot be unticked.
        if (visible && shown <= 1)
            action->setEnabled(false);
        // The header hides nothing itself: it only reports the request, and the owner decides.
        connect(action, &QAction::toggled, this,
                [this, logical](bool on) { Q_EMIT columnVisibilityRequested(logical, on); });
    }
}

// Closes any open popup and opens a new one for the column. The popup is placed under the header
// and right-aligned with the funnel, 210 to 380 px wide, then kept inside the screen's available
// area.
void FilterHeader::showFilterPopup(int logical)
{
    GridModel *model = gridModel();
    if (!model || logical < 0 || logical >= model->columns().size())
        return;
    // The old popup deletes itself on close, so the QPointer is simply overwritten below.
    if (m_popup)
        m_popup->close();
    auto *popup = new FilterPopup(this, model, logical);
    m_popup = popup;
    m_popupSection = logical;
    // The section keeps its button shown while its popup is open.
    connect(popup, &QObject::destroyed, viewport(), qOverload<>(&QWidget::update));

    // Without a button, the popup aligns with the section's right edge; with one, button.right() +
    // buttonMargin ends at the same edge.
    const QRect button = filterButtonRect(logical);
    const int sectionLeft = sectionViewportPosition(logical);
    const int anchorRight =
        button.isNull() ? sectionLeft + sectionSize(logical) : button.right() + buttonMargin;
    // For example, a 150-px section gives a 210-px popup whose left edge lies 210 px left of the
    // anchor.
    const int width = qBound(210, sectionSize(logical), 380);
    // The layout's height minus the list's own hint gives the buttons and line; adding the list
    // height wanted for up to 15 rows gives the popup's height.
    const int height = popup->preferredListHeight() + popup->layout()->sizeHint().height() -
                       popup->layout()->itemAt(0)->sizeHint().height();
    // The top left sits just under the header in global coordinates.
    QPoint topLeft = viewport()->mapToGlobal(QPoint(anchorRight - width, this->height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Clamped so the popup's right edge stays on screen; a screen narrower than the popup pins
        // it to the left edge.
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - width)));
        // When there is no room below, the popup opens above the header, but never above the
        // screen's top.
        if (topLeft.y() + height > area.bottom())
            topLeft.setY(qMax(area.top(), viewport()->mapToGlobal(QPoint(0, 0)).y() - height));
    }
    // The popup is at least 120 px tall, even for a column with few values.
    popup->setGeometry(QRect(topLeft, QSize(width, qMax(height, 120))));
    popup->show();
}

} // namespace zelvora::grid
