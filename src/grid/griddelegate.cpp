/*
 * Paints every cell of a GridModel-backed table and works out the widths and tooltips that depend
 * on what a cell shows. paint sorts each index by row kind and column presentation. The text of
 * data rows, group captions and group sums all goes through textCell, which fills a TextCell;
 * TextCell::fit then settles the lines, the font and whether any text is lost. Painting, cutText
 * and the tooltip in helpEvent ask that same fit, so a tooltip follows what the cell really draws.
 * Image cells are decoded from the model's raw bytes and kept in a cache keyed by table row and
 * column, while preferredWidth and wholeWidth tell column sizing how wide a cell needs to be in
 * the view's font.
 */
#include "grid/griddelegate.h"

#include "grid/gridmodel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>

namespace zelvora::grid {

namespace {

quint64 imageKey(qsizetype tableRow, int column)
{
    // Puts the table row in the high bits and the low 16 bits of the column below it: row 3,
    // column 2 gives 3 << 16 | 2 = 196610. The key follows the model's table row, not the row's
    // place on screen.
    return (quint64(tableRow) << 16) | quint64(column & 0xffff);
}

Qt::Alignment horizontalPart(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    // A cell with no horizontal flag is drawn left-aligned.
    return h ? h : Qt::AlignLeft;
}

Qt::Alignment verticalPart(Qt::Alignment alignment)
{
    const Qt::Alignment v = alignment & Qt::AlignVertical_Mask;
    // A cell with no vertical flag is drawn vertically centred.
    return v ? v : Qt::AlignVCenter;
}

// Numbers, dates and codes that a screen keeps as text ("3.169,90",
// "08.12.2023", "%18", barcodes): a digit and no letter. Breaking one across
// lines would make it read as two values.
bool readAsWhole(QStringView text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return false;
        digit = digit || c.isDigit();
    }
    // Empty text and text of only signs has no digit, so it is not read as whole; "12 Mar" is not
    // read as whole either, because of its letters.
    return digit;
}

// The lines a text cell draws, and whether anything of its text is lost.
struct FittedText
{
    QStringList lines;
    QFont font; // what the lines are measured in
    // Set when some of the text is not shown: it was elided, it went on past the first line break,
    // or there was no width to draw in.
    bool cut = false;
};

QString withoutTrailingBlanks(QString line)
{
    // Strips trailing whitespace, so a line broken at a blank neither measures nor elides that
    // blank.
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

} // namespace

// Filled by textCell and read by paintText and cutText; fit and fitIn only read it.
struct GridDelegate::TextCell
{
    QString text; // all of it
    QRect rect;   // inside the padding
    QFont font;
    Qt::Alignment alignment;
    bool wrap = false;
    bool whole = false; // a number, a date or a code: drawn smaller before it is cut

    // One line cut short with "…" when it is too wide; or wrapped at blanks
    // onto as many lines as the height holds, the last one cut short when the
    // text goes on. Painting and the tooltip both ask here, so they agree.
    FittedText fit() const
    {
        FittedText fitted = fitIn(font);
        // Only values read as whole get smaller type; ordinary text keeps its font and its
        // ellipsis.
        if (!fitted.cut || !whole)
            return fitted;
        // An amount a little too wide for its column reads better whole in
        // slightly smaller type than cut: on a 1280-pixel screen most of the
        // basket's amounts fit that way.
        for (const QFont &smaller : look::smallerFonts(font)) {
            // smallerFonts lists the steps largest first, so the first one that fits is the
            // biggest that does.
            FittedText f = fitIn(smaller);
            if (!f.cut)
                return f;
        }
        if (wrap) {
            // A date and its time that do not fit even on lines of their own
            // are cut once, on one line, rather than each on its own.
            TextCell oneLine = *this;
            oneLine.wrap = false;
            // The copy runs the same shrinking again on one line, and with wrap off it stops there
            // with its own result.
            return oneLine.fit();
        }
        // No step fitted: the cut result in the cell's own font.
        return fitted;
    }

    FittedText fitIn(const QFont &font) const
    {
        FittedText fitted;
        fitted.font = font;
        // Empty text yields no lines and counts as shown whole, so it gets no tooltip.
        if (text.isEmpty())
            return fitted;
        // With no width nothing is drawn, yet non-empty text counts as cut, so the tooltip still
        // offers it.
        if (rect.width() <= 0) {
            fitted.cut = true;
            return fitted;
        }
        const QFontMetrics metrics(font);
        const int width = rect.width();
        if (!wrap) {
            // Without wrapping only the first line is shown. Any line break means the rest is
            // lost, even when that first line fits.
            const qsizetype end = text.indexOf(QLatin1Char('\n'));
            const QString line = end < 0 ? text : withoutTrailingBlanks(text.left(end));
            fitted.lines << metrics.elidedText(line, Qt::ElideRight, width);
            fitted.cut = end >= 0 || fitted.lines.constFirst() != line;
            return fitted;
        }

        // The number of lines the rect holds, at least one: a height of 40 with a line spacing of
        // 16 gives 2.
        const qsizetype room = qMax(1, rect.height() / qMax(1, metrics.lineSpacing()));
        QString laid = text;
        // Newlines become Unicode line separators, which QTextLayout breaks at. Carriage returns
        // become blanks, so a CRLF break leaves no stray character.
        for (QChar &c : laid) {
            if (c == QLatin1Char('\n'))
                c = QChar::LineSeparator;
            else if (c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
        }
        QTextLayout layout(laid, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const qsizetype end = line.textStart() + line.textLength();
            // With room 1 this happens on the very first line whenever the text goes on past it.
            if (fitted.lines.size() == room - 1 && end < laid.size()) {
                // The last line there is room for carries the rest of the text.
                QString rest = withoutTrailingBlanks(laid.mid(line.textStart()));
                // Forced breaks inside that rest read as blanks on the single last line.
                rest.replace(QChar::LineSeparator, QLatin1Char(' '));
                const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
                // The last line counts as cut only when the ellipsis was needed; a rest that fits
                // is shown whole.
                fitted.cut = fitted.cut || shown != rest;
                fitted.lines << shown;
                break;
            }
            const QString part = withoutTrailingBlanks(laid.mid(line.textStart(), line.textLength()));
            if (line.naturalTextWidth() > width) {
                // A word wider than the cell: wrapping cannot help.
                fitted.lines << metrics.elidedText(part, Qt::ElideRight, width);
                fitted.cut = true;
            } else {
                fitted.lines << part;
            }
        }
        layout.endLayout();
        return fitted;
    }
};

QList<QFont> look::smallerFonts(const QFont &font)
{
    QList<QFont> fonts;
    QFont f = font;
    if (font.pixelSize() > 0) {
        // Integer ceiling of four fifths: for 13 px, (52 + 4) / 5 = 11, which gives the steps 12
        // and 11.
        const int smallest = (font.pixelSize() * 4 + 4) / 5;
        for (int px = font.pixelSize() - 1; px >= smallest; --px) {
            f.setPixelSize(px);
            fonts << f;
        }
    } else if (font.pointSizeF() > 0) {
        const qreal smallest = font.pointSizeF() * 0.8;
        // Half-point steps down to 80%: 10 pt gives 9.5, 9, 8.5 and 8.
        for (qreal pt = font.pointSizeF() - 0.5; pt >= smallest; pt -= 0.5) {
            f.setPointSizeF(pt);
            fonts << f;
        }
    }
    // A font sized neither in pixels nor in points gets no smaller steps, so callers keep the
    // original font.
    return fonts;
}

QFont look::fontToFit(const QFont &font, const QString &text, int width)
{
    // Measures on one line only; the original font wins whenever it already fits.
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    for (const QFont &smaller : smallerFonts(font)) {
        if (QFontMetrics(smaller).horizontalAdvance(text) <= width)
            return smaller;
    }
    return font;
}

void look::drawCheckBox(QPainter *painter, const QRectF &box, Qt::CheckState state)
{
    const qreal side = box.width();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A partly checked box takes the filled accent look too; only the mark inside differs.
    const bool on = state != Qt::Unchecked;
    const QColor accent(45, 112, 176);
    painter->setPen(QPen(on ? accent : QColor(138, 144, 153), 1));
    painter->setBrush(on ? accent : QColor(Qt::white));
    painter->drawRoundedRect(box, 2.5, 2.5);
    if (state == Qt::Checked) {
        QPainterPath tick;
        // The tick's points are fractions of the side, so it scales with the box, and its stroke
        // is at least 1.6 wide on small boxes.
        tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
        tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
        tick.lineTo(box.left() + side * 0.78, box.top() + side * 0.30);
        painter->setPen(QPen(Qt::white, qMax(1.6, side / 7.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    } else if (state == Qt::PartiallyChecked) {
        // A white bar inset a quarter from each side and 42% from the top and bottom, so it is 16%
        // of the side tall.
        painter->fillRect(box.adjusted(side * 0.25, side * 0.42, -side * 0.25, -side * 0.42), Qt::white);
    }
    painter->restore();
}

GridDelegate::GridDelegate(QTableView *view) : QStyledItemDelegate(view), m_view(view)
{
    // Costs are counted in kilobytes of decoded image by paintImage, so the cache holds about 48
    // MB of pictures.
    m_imageCache.setMaxCost(48 * 1024); // kilobytes
}

void GridDelegate::setImages(const QList<QPixmap> &images)
{
    // Picture cells pick from this list by their ImageIndexRole value, and preferredWidth measures
    // from it too.
    m_images = images;
}

void GridDelegate::setSelectedRowStyle(const QColor &background, const QColor &text)
{
    m_selectedBackground = background;
    m_selectedText = text;
}

void GridDelegate::clearImageCache()
{
    // Drops every decoded image, so each Image cell decodes its bytes again the next time it is
    // painted.
    m_imageCache.clear();
}

QRect GridDelegate::rowRect(const QRect &cellRect) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    // Starts at minus the header's scroll offset and spans the header's full length. The result is
    // the same for every cell of a row, so only the clip decides which slice a cell paints.
    return QRect(-header->offset(), cellRect.y(), header->length(), cellRect.height());
}

QRect GridDelegate::groupArrowRect(const QRect &rowRect)
{
    // The arrow takes the row's first groupArrowWidth pixels, at the row's left edge even when
    // that edge is scrolled out of sight.
    return QRect(rowRect.x(), rowRect.y(), look::groupArrowWidth, rowRect.height());
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const auto *model = qobject_cast<const GridModel *>(index.model());
    // Indexes from other models, or beyond the column definitions, get the default painting.
    if (!model || index.column() >= model->columns().size()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const ColumnDef &column = model->columns().at(index.column());
    // Group rows paint themselves in their own colours; only data rows go on from here.
    switch (model->rowKind(index.row())) {
    case GridModel::RowKind::GroupHeader:
        paintGroupHeader(painter, option, index, *model);
        return;
    case GridModel::RowKind::GroupFooter:
        paintGroupFooter(painter, option, index);
        return;
    case GridModel::RowKind::Data:
        break;
    }

    const bool selected = option.state & QStyle::State_Selected;
    // Unselected data rows alternate bands by visual row.
    const QColor background = selected ? m_selectedBackground : rowBackground(index.row());
    const QColor foreground = selected ? m_selectedText : option.palette.color(QPalette::Text);
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(look::cellLine);
    // The light right edge separates this cell from the next column.
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->setPen(foreground);
    painter->setFont(option.font);

    switch (column.presentation) {
    case Presentation::Text:
    case Presentation::Memo: {
        TextCell cell;
        if (textCell(option.rect, option.font, index, &cell))
            paintText(painter, cell);
        break;
    }
    case Presentation::Picture: {
        const QVariant imageIndex = index.data(GridModel::ImageIndexRole);
        const int i = imageIndex.isValid() ? imageIndex.toInt() : -1;
        // An index outside the list, or a null pixmap, paints nothing but the background.
        if (i >= 0 && i < m_images.size() && !m_images.at(i).isNull()) {
            const QPixmap &pixmap = m_images.at(i);
            QSizeF size = pixmap.deviceIndependentSize();
            const QSizeF room = option.rect.adjusted(2, 2, -2, -2).size();
            // Pictures are only shrunk, never enlarged, keeping their proportions to fit the cell
            // less 2 pixels on each side, and they are centred.
            if (size.width() > room.width() || size.height() > room.height())
                size.scale(room, Qt::KeepAspectRatio);
            QRectF target(QPointF(), size);
            target.moveCenter(QRectF(option.rect).center());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        }
        break;
    }
    case Presentation::CheckBox: {
        const QVariant state = index.data(GridModel::CheckStateRole2);
        Qt::CheckState check = Qt::Unchecked;
        // An explicit check state from the model wins. Otherwise the raw value is compared with
        // the column's checkedValue, and any other value shows unchecked.
        if (state.isValid())
            check = Qt::CheckState(state.toInt());
        else if (index.data(GridModel::RawRole) == column.checkedValue)
            check = Qt::Checked;
        // At most 15 pixels and 4 less than the cell's shorter side: a 20-pixel row gives 15,
        // while an 8-pixel row gives 4 and draws no box.
        const int side = qMin(15, qMin(option.rect.width(), option.rect.height()) - 4);
        if (side > 4) {
            QRectF box(0, 0, side, side);
            box.moveCenter(QRectF(option.rect).center());
            // The half-pixel shift puts the antialiased 1-pixel outline on whole pixels.
            look::drawCheckBox(painter, box.translated(0.5, 0.5), check);
        }
        break;
    }
    case Presentation::Image:
        paintImage(painter, option.rect.adjusted(2, 2, -3, -2), index, *model);
        break;
    case Presentation::Custom:
        if (column.customDraw) {
            // The custom drawer gets the colours chosen here, so a selection looks the same as in
            // the other columns; the clip keeps its drawing inside the cell.
            QStyleOptionViewItem cellOption = option;
            cellOption.palette.setColor(QPalette::Text, foreground);
            cellOption.palette.setColor(QPalette::Base, background);
            cellOption.backgroundBrush = background;
            CellContext cell;
            cell.table = model->table();
            // row is the model's table row and visualRow the row on screen.
            cell.row = model->tableRow(index.row());
            cell.visualRow = index.row();
            cell.selected = selected;
            painter->setClipRect(option.rect);
            column.customDraw(painter, cellOption, cell);
        } else if (TextCell cell; textCell(option.rect, option.font, index, &cell)) {
            paintText(painter, cell);
        }
        break;
    }
    painter->restore();
}

bool GridDelegate::textCell(const QRect &cellRect, const QFont &font, const QModelIndex &index,
                            TextCell *cell) const
{
    const auto *model = qobject_cast<const GridModel *>(index.model());
    // Other models and unknown columns show no text.
    if (!model || index.column() >= model->columns().size())
        return false;
    const ColumnDef &column = model->columns().at(index.column());
    cell->font = font;
    switch (model->rowKind(index.row())) {
    case GridModel::RowKind::GroupHeader: {
        const int group = index.data(GridModel::GroupLevelRole).toInt();
        cell->text = model->groupCaption(group);
        // The caption spans the whole row after the arrow and a 2-pixel gap, not just this cell;
        // paintGroupHeader clips it to each cell.
        cell->rect = rowRect(cellRect).adjusted(look::groupArrowWidth + 2, 0, -look::cellPadding, 0);
        cell->font.setBold(true);
        cell->alignment = Qt::AlignLeft | Qt::AlignVCenter;
        return true;
    }
    case GridModel::RowKind::GroupFooter: {
        const int group = index.data(GridModel::GroupLevelRole).toInt();
        cell->text = model->groupFooterText(group, index.column());
        // Footer sums keep the column's horizontal alignment and are always centred vertically.
        cell->rect = cellRect.adjusted(look::cellPadding, 0, -look::cellPadding - 1, -1);
        cell->font.setWeight(QFont::DemiBold);
        cell->alignment = horizontalPart(column.alignment) | Qt::AlignVCenter;
        return true;
    }
    case GridModel::RowKind::Data:
        break;
    }
    switch (column.presentation) {
    case Presentation::Text:
    case Presentation::Memo:
        break;
    case Presentation::Custom:
        // A custom-drawn column paints its own content, so it has no text to fit or to offer as a
        // tooltip.
        if (column.customDraw)
            return false;
        break;
    case Presentation::Picture:
    case Presentation::CheckBox:
    case Presentation::Image:
        return false;
    }
    cell->text = index.data(Qt::DisplayRole).toString();
    // Data text sits inside the padding on both sides, one more pixel off the right for the cell's
    // grid line, and one pixel off the top and the bottom.
    cell->rect = cellRect.adjusted(look::cellPadding, 1, -look::cellPadding - 1, -1);
    const bool memo = column.presentation == Presentation::Memo;
    // Memo text starts at the top; other texts keep the column's alignment as it is.
    cell->alignment = memo ? horizontalPart(column.alignment) | Qt::AlignTop : column.alignment;
    // Only texts wrap freely: a number, a date or a code broken inside reads
    // as two values. A date with its time may still put the time under it.
    cell->whole = model->isNumericColumn(index.column()) || readAsWhole(cell->text);
    // Only Memo columns and word-wrap columns may wrap. "3.169,90" never wraps, while a whole
    // value with a blank between its parts may.
    cell->wrap = (memo || column.wordWrap) && (!cell->whole || cell->text.contains(QLatin1Char(' ')));
    return true;
}

void GridDelegate::paintText(QPainter *painter, const TextCell &cell)
{
    const FittedText fitted = cell.fit();
    // Empty text and zero-width cells have no lines, so nothing is drawn.
    if (fitted.lines.isEmpty())
        return;
    // The lines were measured in fitted.font, which may be a smaller step than the cell's font, so
    // they are drawn in it.
    painter->setFont(fitted.font);
    const Qt::Alignment horizontal = horizontalPart(cell.alignment);
    if (fitted.lines.size() == 1) {
        // A single line uses the cell's own vertical alignment within the whole rect.
        painter->drawText(cell.rect, int(horizontal | verticalPart(cell.alignment)) | Qt::TextSingleLine,
                          fitted.lines.constFirst());
        return;
    }
    const int lineHeight = QFontMetrics(fitted.font).lineSpacing();
    // Two lines of 16 pixels in a 40-pixel rect make a block of 32; centred, the first line starts
    // 4 pixels below the top.
    const int block = int(fitted.lines.size()) * lineHeight;
    int top = cell.rect.top();
    // Text that goes on below the row starts at the top, so its beginning shows.
    if (!fitted.cut) {
        const Qt::Alignment vertical = verticalPart(cell.alignment);
        if (vertical & Qt::AlignBottom)
            top = cell.rect.bottom() + 1 - block;
        else if (vertical & Qt::AlignVCenter)
            top = cell.rect.top() + (cell.rect.height() - block) / 2;
    }
    // Each line gets its own rect, one line spacing tall, aligned horizontally as the cell says.
    for (const QString &line : fitted.lines) {
        painter->drawText(QRect(cell.rect.left(), top, cell.rect.width(), lineHeight),
                          int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, line);
        top += lineHeight;
    }
}

QString GridDelegate::cutText(const QModelIndex &index) const
{
    // Uses the cell's current rect in the view and the view's font, for callers outside painting.
    return cutText(m_view->visualRect(index), m_view->font(), index);
}

QString GridDelegate::cutText(const QRect &cellRect, const QFont &font, const QModelIndex &index) const
{
    TextCell cell;
    // An invalid index, a cell without text or a cell shown whole gives an empty string.
    if (!index.isValid() || !textCell(cellRect, font, index, &cell) || !cell.fit().cut)
        return QString();
    return cell.text;
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    // Other help events go to the base class unchanged.
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Worked out only when the user rests the mouse on a cell, never while
    // painting, so large tables scroll as fast with tooltips as without.
    const QString text = cutText(option.rect, option.font, index);
    if (text.isEmpty()) {
        // Hides any tooltip still showing from another cell and reports the event as not handled.
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // Passing the cell's rect makes Qt hide the tooltip once the mouse leaves the cell.
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

void GridDelegate::paintImage(QPainter *painter, const QRect &rect, const QModelIndex &index,
                              const GridModel &model) const
{
    // An empty box after the inset shows nothing.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const qsizetype tableRow = model.tableRow(index.row());
    const quint64 key = imageKey(tableRow, index.column());
    // Works in device pixels, so images stay sharp on scaled screens; without a paint device the
    // ratio is 1.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize box = (QSizeF(rect.size()) * ratio).toSize();
    CachedImage *cached = m_imageCache.object(key);
    // Decodes again only when nothing is cached for this cell, or when the box it must fit has
    // changed, as after a column resize or a move to a screen with another ratio.
    if (!cached || cached->box != box) {
        const QVariant raw = index.data(GridModel::RawRole);
        // Bytes that do not decode give a null image. It is cached too, so those bytes are not
        // decoded again on every repaint.
        QImage image = QImage::fromData(raw.toByteArray());
        if (!image.isNull() && (image.width() > box.width() || image.height() > box.height()))
            image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
        // Cost in kilobytes, at least 1, in the same unit as the limit set in the constructor.
        const int cost = qMax(1, int(image.sizeInBytes() / 1024));
        cached = new CachedImage{std::move(image), box};
        // QCache deletes the object and refuses it when its cost alone exceeds the limit, so
        // cached must not be used after a failed insert.
        if (!m_imageCache.insert(key, cached, cost))
            return;
    }
    if (cached->image.isNull())
        return;
    // The ratio set above turns device pixels back into layout size, so the image is centred at
    // its logical size.
    QRectF target(QPointF(), cached->image.deviceIndependentSize());
    target.moveCenter(QRectF(rect).center());
    painter->drawImage(target, cached->image);
}

void GridDelegate::paintGroupHeader(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index, const GridModel &model) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const int group = index.data(GridModel::GroupLevelRole).toInt();
    painter->save();
    // The fill and the bottom line are drawn in each cell, so the band runs across every column.
    painter->fillRect(option.rect, selected ? m_selectedBackground : look::groupHeader);
    painter->setPen(look::groupLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // The caption runs across the whole row; each cell paints the slice of it
    // that falls inside itself, so moved, hidden or scrolled columns never
    // cut it.
    painter->setClipRect(option.rect.adjusted(0, 0, 0, -1));
    const QRect row = rowRect(option.rect);
    const QRect arrowBox = groupArrowRect(row);
    const QPointF c = QRectF(arrowBox).center();
    QPolygonF arrow;
    // Points down for an expanded group and right for a collapsed one, about 9 pixels across,
    // centred in the arrow box.
    if (model.isGroupExpanded(group))
        arrow << QPointF(c.x() - 4.5, c.y() - 2.5) << QPointF(c.x() + 4.5, c.y() - 2.5)
              << QPointF(c.x(), c.y() + 3);
    else
        arrow << QPointF(c.x() - 2.5, c.y() - 4.5) << QPointF(c.x() + 3, c.y())
              << QPointF(c.x() - 2.5, c.y() + 4.5);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(84, 92, 105));
    painter->drawPolygon(arrow);

    painter->setPen(selected ? m_selectedText : look::text);
    // textCell gives group headers the row-wide rect and a bold font, so the caption carries on
    // from one cell into the next.
    if (TextCell caption; textCell(option.rect, option.font, index, &caption))
        paintText(painter, caption);
    painter->restore();
}

void GridDelegate::paintGroupFooter(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? m_selectedBackground : look::groupFooter);
    painter->setPen(look::groupLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->setPen(selected ? m_selectedText : look::text);
    // textCell fetches this column's footer text in demi-bold; a column whose text is empty draws
    // nothing.
    if (TextCell sum; textCell(option.rect, option.font, index, &sum))
        paintText(painter, sum);
    painter->restore();
}

GridDelegate::WholeWidth GridDelegate::wholeWidth(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const GridModel *>(index.model());
    // Group headers and cells outside the model's columns return zeros, because the caption runs
    // across the row and sets no column's width.
    if (!model || index.column() >= model->columns().size() ||
        model->rowKind(index.row()) == GridModel::RowKind::GroupHeader)
        return {};
    // A group's sums are drawn as they are, never smaller.
    if (model->rowKind(index.row()) == GridModel::RowKind::GroupFooter) {
        // A -1 from preferredWidth becomes 0.
        const int w = qMax(0, preferredWidth(index));
        return {w, w};
    }
    const ColumnDef &column = model->columns().at(index.column());
    // A status picture or a check box is as wide as it is.
    if (column.presentation == Presentation::Picture || column.presentation == Presentation::CheckBox) {
        const int w = qMax(0, preferredWidth(index));
        return {w, w};
    }
    // Memo, Image and Custom cells return zeros.
    if (column.presentation != Presentation::Text)
        return {};
    // Texts wrap between their words, never inside one: a code or a name cut
    // in the middle reads as something else.
    const QString text = index.data(Qt::DisplayRole).toString();
    const QList<QFont> smaller = look::smallerFonts(m_view->font());
    const QFont &smallest = smaller.isEmpty() ? m_view->font() : smaller.constLast();
    // 2 * 5 + 2 = 12 pixels, the same padding that preferredWidth adds.
    const int padding = 2 * look::cellPadding + 2;
    // A date with its time may put the time under the date: its widest word
    // counts, as for any text.
    auto widest = [&](const QFont &font) {
        const QFontMetrics metrics(font);
        int w = 0;
        // Words are split at blanks only; a text with no word gives 0, not the padding alone.
        for (const QStringView word : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            w = qMax(w, metrics.horizontalAdvance(word.toString()));
        return w == 0 ? 0 : w + padding;
    };
    // Only numbers and dates are drawn smaller to fit; a word is not.
    const int full = widest(m_view->font());
    const bool kuculur = model->isNumericColumn(index.column()) || readAsWhole(text);
    // Values read as whole may shrink to the last and smallest step of smallerFonts; any other
    // text keeps its full width in both fields.
    return {full, kuculur ? widest(smallest) : full};
}

int GridDelegate::preferredWidth(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const GridModel *>(index.model());
    // Other models and unknown columns cannot tell.
    if (!model || index.column() >= model->columns().size())
        return -1;
    const QFontMetrics metrics(m_view->font());
    const int padding = 2 * look::cellPadding + 2;
    const ColumnDef &column = model->columns().at(index.column());
    switch (model->rowKind(index.row())) {
    case GridModel::RowKind::GroupHeader:
        return -1;
    case GridModel::RowKind::GroupFooter: {
        QFont font = m_view->font();
        font.setWeight(QFont::DemiBold);
        const QString text =
            model->groupFooterText(index.data(GridModel::GroupLevelRole).toInt(), index.column());
        // Measured in the demi-bold weight the footer is drawn in; an empty footer text gives -1.
        return text.isEmpty() ? -1 : QFontMetrics(font).horizontalAdvance(text) + padding;
    }
    case GridModel::RowKind::Data:
        break;
    }
    switch (column.presentation) {
    case Presentation::Text:
    case Presentation::Memo: {
        const QString text = index.data(Qt::DisplayRole).toString();
        int widest = 0;
        // The widest of the lines split at line breaks, before the padding is added.
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line.toString()));
        // A long memo would push every other column off screen.
        if (column.presentation == Presentation::Memo)
            widest = qMin(widest, 400);
        return widest + padding;
    }
    case Presentation::Picture: {
        const QVariant imageIndex = index.data(GridModel::ImageIndexRole);
        const int i = imageIndex.isValid() ? imageIndex.toInt() : -1;
        // An index outside the image list gives -1.
        if (i < 0 || i >= m_images.size())
            return -1;
        return int(m_images.at(i).deviceIndependentSize().width()) + padding;
    }
    case Presentation::CheckBox:
        // The check box's 15-pixel maximum plus the padding: 27.
        return 15 + padding;
    case Presentation::Image:
    case Presentation::Custom:
        return -1;
    }
    return -1;
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = preferredWidth(index);
    // The width falls back to the cell's current width when the column cannot tell; the height is
    // always the view's default row height.
    return QSize(width > 0 ? width : option.rect.width(), m_view->verticalHeader()->defaultSectionSize());
}

} // namespace zelvora::grid
