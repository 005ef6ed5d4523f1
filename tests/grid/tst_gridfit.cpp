// Values wider than their place in the grid: numbers and dates are never
// broken inside (a date may put its time under it), and cells, column
// headers and the footer that cannot show their whole text give it as their
// tooltip.
#include "grid/filterheader.h"
#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/gridfooter.h"
#include "grid/gridmodel.h"
#include "table/table.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <memory>

using namespace zelvora;
using namespace zelvora::grid;

namespace {

enum Col
{
    Name,
    Amount,
    Quantity,
    Date,
    Barcode
};

const char *const LongName = "HAVA FİLTRESİ BÜYÜK BOY KAMYON İÇİN";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

ColumnDef column(const char *field, const char *caption, int weight = 1)
{
    ColumnDef c;
    c.field = QLatin1String(field);
    c.caption = s(caption);
    c.weight = weight;
    return c;
}

// Two order lines as the basket shows them.
void fill(Table &t)
{
    t.define({{QStringLiteral("ADI"), FieldKind::Text, 60},
              {QStringLiteral("TUTAR"), FieldKind::Float},
              {QStringLiteral("MIKTAR"), FieldKind::Integer},
              {QStringLiteral("TARIH"), FieldKind::DateTime},
              {QStringLiteral("BARKOD"), FieldKind::Text, 20}});
    struct Line
    {
        const char *name;
        double amount;
        int quantity;
        QDateTime date;
        const char *barcode;
    };
    const Line lines[] = {
        {"YAĞ FİLTRESİ", 3169.90, 12, QDateTime(QDate(2023, 12, 8), QTime(14, 35)), "8690123456789"},
        {LongName, 35000, 1250, QDateTime(QDate(2024, 1, 15), QTime(9, 5, 30)), "8690000000001"},
    };
    for (const Line &line : lines) {
        t.append();
        t.fieldByName(QStringLiteral("ADI")).setValue(s(line.name));
        t.fieldByName(QStringLiteral("TUTAR")).setValue(line.amount);
        t.fieldByName(QStringLiteral("MIKTAR")).setValue(line.quantity);
        t.fieldByName(QStringLiteral("TARIH")).setValue(line.date);
        t.fieldByName(QStringLiteral("BARKOD")).setValue(QLatin1String(line.barcode));
        t.post();
    }
    t.fieldByName(QStringLiteral("TUTAR")).setDisplayFormat(QStringLiteral("#,###,##0.00"));
}

QList<ColumnDef> basketColumns()
{
    QList<ColumnDef> columns;
    columns << column("ADI", "Stok Açıklama", 3) << column("TUTAR", "Tutar") << column("MIKTAR", "Miktar")
            << column("TARIH", "Sipariş Tarihi") << column("BARKOD", "Barkod", 2);
    columns[Amount].alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns[Amount].footer = Summary::Sum;
    columns[Amount].groupFooter = Summary::Sum;
    columns[Date].footer = Summary::Count;
    return columns;
}

// The height the painted text takes inside area: from the highest to the
// lowest row of pixels with dark (text) pixels in them; 0 when none.
int inkHeight(const QImage &shot, const QRect &area)
{
    int top = -1;
    int bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// What the window system sends when the mouse rests over pos.
bool sendToolTipEvent(QWidget *widget, const QPoint &pos)
{
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    event.setAccepted(true);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// A width just enough (extra 0) for text on one line in a cell, given the
// cell's padding; extra pixels more or less.
int cellWidthFor(const QFont &font, const QString &text, int extra)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2 * look::cellPadding + 1 + extra;
}

} // namespace

class TestGridFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void numbersAndDatesStayOnOneLine_data();
    void numbersAndDatesStayOnOneLine();
    void cutCellGivesWholeTextAsToolTip_data();
    void cutCellGivesWholeTextAsToolTip();
    void groupFooterSumCut();
    void cutCaptionGivesToolTip_data();
    void cutCaptionGivesToolTip();
    void cutFooterGivesToolTip_data();
    void cutFooterGivesToolTip();

private:
    QTableView *view() const { return m_grid->view(); }
    // Gives the column the width and checks the header really took it.
    bool setWidth(Col col, int width);

    std::unique_ptr<Table> m_table;
    std::unique_ptr<Grid> m_grid;
};

void TestGridFit::initTestCase()
{
    // Amounts as Turkish users see them: "3.169,90".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TestGridFit::cleanupTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestGridFit::init()
{
    m_table = std::make_unique<Table>();
    fill(*m_table);
    m_grid = std::make_unique<Grid>();
    m_grid->setColumns(basketColumns());
    m_grid->setTable(m_table.get());
    // The basket's tall rows: room for three lines of a wrapped name.
    m_grid->setHeaderHeight(40);
    m_grid->setRowHeight(60);
    m_grid->resize(1000, 400);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

void TestGridFit::cleanup()
{
    QToolTip::hideText();
    m_grid.reset();
    m_table.reset();
}

bool TestGridFit::setWidth(Col col, int width)
{
    m_grid->setColumnWidth(m_grid->columns().at(col).field, width);
    return view()->horizontalHeader()->sectionSize(col) == width;
}

void TestGridFit::numbersAndDatesStayOnOneLine_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("oneLine");

    // Each narrower than its value; the rows are 60 pixels high, so wrapping
    // had room for three lines.
    QTest::newRow("amount with a thousands separator") << int(Amount) << 50 << 0 << true;
    QTest::newRow("large amount") << int(Amount) << 45 << 1 << true;
    QTest::newRow("integer") << int(Quantity) << 24 << 1 << true;
    QTest::newRow("barcode kept as text") << int(Barcode) << 50 << 0 << true;
    // Names still wrap at blanks, and a date may put its time under it.
    QTest::newRow("product name") << int(Name) << 90 << 1 << false;
    QTest::newRow("date, and the time under it") << int(Date) << 95 << 1 << false;
}

void TestGridFit::numbersAndDatesStayOnOneLine()
{
    QFETCH(int, col);
    QFETCH(int, width);
    QFETCH(int, row);
    QFETCH(bool, oneLine);
    QVERIFY(setWidth(Col(col), width));

    const QImage shot = m_grid->grab().toImage();
    QCOMPARE(shot.devicePixelRatio(), 1.0);
    const QRect cell = view()->visualRect(m_grid->model()->index(row, col));
    const QRect area(view()->viewport()->mapTo(m_grid.get(), cell.topLeft()), cell.size());
    const int ink = inkHeight(shot, area.adjusted(1, 1, -2, -2));
    const QFontMetrics metrics(view()->font());
    QVERIFY2(ink > 0, "the cell shows something");
    if (oneLine)
        QVERIFY2(ink <= metrics.height(), qPrintable(QStringLiteral("text %1 px high").arg(ink)));
    else
        QVERIFY2(ink > metrics.lineSpacing(), qPrintable(QStringLiteral("text %1 px high").arg(ink)));
}

void TestGridFit::cutCellGivesWholeTextAsToolTip_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("fitTo"); // empty: width is the column's width
    QTest::addColumn<int>("width");     // with fitTo: pixels more (or less) than it needs
    QTest::addColumn<QString>("toolTip");

    const QString none;
    QTest::newRow("amount cut") << int(Amount) << 1 << none << 45 << s("35.000,00");
    // A little too wide: drawn whole in smaller type, nothing to show.
    QTest::newRow("amount a few pixels short") << int(Amount) << 1 << s("35.000,00") << -4 << none;
    QTest::newRow("amount just fits") << int(Amount) << 1 << s("35.000,00") << 1 << none;
    QTest::newRow("amount in a wide column") << int(Amount) << 0 << none << 200 << none;
    QTest::newRow("date and time cut") << int(Date) << 0 << none << 40 << s("08.12.2023 14:35:00");
    QTest::newRow("date over its time") << int(Date) << 0 << s("08.12.2023") << 2 << none;
    QTest::newRow("date and time fit") << int(Date) << 0 << s("08.12.2023 14:35:00") << 2 << none;
    QTest::newRow("integer cut") << int(Quantity) << 1 << none << 24 << s("1250");
    QTest::newRow("name on more lines than the row holds") << int(Name) << 1 << none << 70 << s(LongName);
    // "HAVA FİLTRESİ BÜYÜK" / "BOY KAMYON İÇİN": two of the three lines.
    QTest::newRow("name wrapped whole") << int(Name) << 1 << s("HAVA FİLTRESİ BÜYÜK") << 2 << none;
    QTest::newRow("name on one line") << int(Name) << 1 << none << 500 << none;
}

void TestGridFit::cutCellGivesWholeTextAsToolTip()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, fitTo);
    QFETCH(int, width);
    QFETCH(QString, toolTip);
    if (!fitTo.isEmpty())
        width = cellWidthFor(view()->font(), fitTo, width);
    QVERIFY(setWidth(Col(col), width));

    const QModelIndex index = m_grid->model()->index(row, col);
    auto *delegate = qobject_cast<GridDelegate *>(view()->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->cutText(index), toolTip);

    // The same through the view, as when the mouse rests on the cell.
    const bool shown = sendToolTipEvent(view()->viewport(), view()->visualRect(index).center());
    QCOMPARE(shown, !toolTip.isEmpty());
    if (shown) {
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), toolTip);
    }
}

void TestGridFit::groupFooterSumCut()
{
    m_grid->setGroupColumn(QStringLiteral("ADI"));
    GridModel *model = m_grid->model();
    int footerRow = -1;
    for (int r = 0; r < model->rowCount() && footerRow < 0; ++r) {
        if (model->rowKind(r) == GridModel::RowKind::GroupFooter &&
            model->index(r, Amount).data().toString() == s("35.000,00"))
            footerRow = r;
    }
    QVERIFY(footerRow >= 0);
    auto *delegate = qobject_cast<GridDelegate *>(view()->itemDelegate());
    const QModelIndex sum = model->index(footerRow, Amount);

    QVERIFY(setWidth(Amount, 200));
    QCOMPARE(delegate->cutText(sum), QString());
    QVERIFY(setWidth(Amount, 40));
    QCOMPARE(delegate->cutText(sum), s("35.000,00"));
    QVERIFY(sendToolTipEvent(view()->viewport(), view()->visualRect(sum).center()));
    QCOMPARE(QToolTip::text(), s("35.000,00"));
}

void TestGridFit::cutCaptionGivesToolTip_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("filterButtons");
    QTest::addColumn<QString>("fitTo"); // empty: width is the section's width
    QTest::addColumn<int>("width");     // with fitTo: pixels more (or less) than it needs
    QTest::addColumn<QString>("toolTip");

    const QString none;
    QTest::newRow("cut, with filter buttons") << int(Quantity) << true << none << 40 << s("Miktar");
    QTest::newRow("cut, without filter buttons") << int(Quantity) << false << none << 30 << s("Miktar");
    QTest::newRow("wide, with filter buttons") << int(Quantity) << true << none << 200 << none;
    QTest::newRow("wide, without filter buttons") << int(Quantity) << false << none << 200 << none;
    // The 40-pixel header holds two lines: a caption may wrap at its blank.
    QTest::newRow("two words wrapped") << int(Date) << false << s("Sipariş") << 2 << none;
    QTest::newRow("two words, the first too wide")
        << int(Date) << false << s("Sipariş") << -6 << s("Sipariş Tarihi");
}

void TestGridFit::cutCaptionGivesToolTip()
{
    QFETCH(int, col);
    QFETCH(bool, filterButtons);
    QFETCH(QString, fitTo);
    QFETCH(int, width);
    QFETCH(QString, toolTip);
    auto *header = qobject_cast<FilterHeader *>(view()->horizontalHeader());
    QVERIFY(header);
    if (!fitTo.isEmpty()) {
        // The caption's room is the section less 6 pixels at the left and 5 at the right.
        width = int(std::ceil(QFontMetricsF(header->font()).horizontalAdvance(fitTo))) + 11 + width;
    }
    m_grid->setFilterButtonsVisible(filterButtons);
    QVERIFY(setWidth(Col(col), width));

    const QPoint pos(header->sectionViewportPosition(col) + width / 3, header->height() / 2);
    QCOMPARE(header->cutCaptionAt(pos), toolTip);
    const bool shown = sendToolTipEvent(header->viewport(), pos);
    QCOMPARE(shown, !toolTip.isEmpty());
    if (shown)
        QCOMPARE(QToolTip::text(), toolTip);
}

void TestGridFit::cutFooterGivesToolTip_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("toolTip");

    // 3.169,90 + 35.000,00
    QTest::newRow("sum cut") << int(Amount) << 50 << s("38.169,90");
    QTest::newRow("sum in a wide section") << int(Amount) << 200 << QString();
    QTest::newRow("count in a narrow section") << int(Date) << 40 << QString();
    QTest::newRow("column without a footer") << int(Name) << 20 << QString();
}

void TestGridFit::cutFooterGivesToolTip()
{
    QFETCH(int, col);
    QFETCH(int, width);
    QFETCH(QString, toolTip);
    QVERIFY(setWidth(Col(col), width));

    auto *footer = m_grid->findChild<GridFooter *>();
    QVERIFY(footer);
    QVERIFY(footer->isVisible());
    const QHeaderView *header = view()->horizontalHeader();
    const QPoint inViewport(header->sectionViewportPosition(col) + width / 2, 0);
    const QPoint pos(view()->viewport()->mapTo(m_grid.get(), inViewport).x() -
                         footer->mapTo(m_grid.get(), QPoint()).x(),
                     footer->height() / 2);
    QCOMPARE(footer->cutTextAt(pos), toolTip);
    const bool shown = sendToolTipEvent(footer, pos);
    QCOMPARE(shown, !toolTip.isEmpty());
    if (shown)
        QCOMPARE(QToolTip::text(), toolTip);
}

QTEST_MAIN(TestGridFit)
#include "tst_gridfit.moc"
