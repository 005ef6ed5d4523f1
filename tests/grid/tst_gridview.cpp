/*
 * Checks the Grid widget end to end over a seven-row parts table. fill builds the table and
 * standardColumns gives its four columns, with the price summed in footers and right-aligned. init
 * hands both to a fresh, unshown 800×400 grid before each test. Some tests call the pure width
 * helpers directly. Others drive the view, header and popups with synthetic key and mouse events,
 * then read back the model, header sections, signals or painted pixels. The save dialog goes
 * through Seams, which FakeSeams replaces so no dialog opens; cleanup uninstalls it and destroys
 * the grid before the table.
 */
#include "grid/filterheader.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "grid/incrementalsearch.h"
#include "kesiksayilar.h"
#include "service/seams.h"
#include "table/table.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zelvora;
using namespace zelvora::grid;

namespace {

// Indexes of standardColumns, which are also the field indexes of the tables this file builds with
// four fields.
enum Col
{
    Name,
    Brand,
    Status,
    Price
};

// One line of the test table; brand nullptr leaves MARKA null.
struct Row
{
    const char *name;
    const char *brand; // nullptr: null
    int status;
    double price;
};

// Status 1 rows are ANAHTAR, ŞİŞE, SİLECEK and FİLTRE; CAM is the one null brand; the Turkish
// capitals drive the search tests.
const Row Rows[] = {
    {"ANAHTAR", "BOSCH", 1, 10}, {"ŞAFT", "SKF", 2, 20},   {"ŞİŞE", "BOSCH", 1, 30},  {"CAM", nullptr, 3, 40},
    {"SİLECEK", "SKF", 1, 50},   {"İĞNE", "BOSCH", 2, 60}, {"FİLTRE", "MANN", 1, 70},
};
constexpr int RowCount = int(std::size(Rows));

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Adds each line through append, setValue and post, skipping MARKA when the brand is nullptr so
// the cell stays null.
void fill(Table &t)
{
    t.define({{QStringLiteral("ADI"), FieldKind::Text, 50},
              {QStringLiteral("MARKA"), FieldKind::Text, 20},
              {QStringLiteral("DURUM"), FieldKind::Integer},
              {QStringLiteral("FIYAT"), FieldKind::Float}});
    for (const Row &r : Rows) {
        t.append();
        t.fieldByName(QStringLiteral("ADI")).setValue(s(r.name));
        if (r.brand)
            t.fieldByName(QStringLiteral("MARKA")).setValue(s(r.brand));
        t.fieldByName(QStringLiteral("DURUM")).setValue(r.status);
        t.fieldByName(QStringLiteral("FIYAT")).setValue(r.price);
        t.post();
    }
}

// Builds a column bound to field, with weight 1 unless given.
ColumnDef column(const char *field, const char *caption, int weight = 1)
{
    ColumnDef c;
    c.field = QLatin1String(field);
    c.caption = s(caption);
    c.weight = weight;
    return c;
}

// Weights 3, 2, 1 and 2; only the price has a total and a group total, and it is right-aligned.
QList<ColumnDef> standardColumns()
{
    QList<ColumnDef> columns;
    columns << column("ADI", "Açıklama", 3) << column("MARKA", "Marka", 2) << column("DURUM", "Durum")
            << column("FIYAT", "Fiyat", 2);
    columns[Price].footer = Summary::Sum;
    columns[Price].groupFooter = Summary::Sum;
    columns[Price].alignment = Qt::AlignRight | Qt::AlignVCenter;
    return columns;
}

// Model row of the first data row whose Name cell shows name; group rows are skipped, and a name
// filtered out or absent gives -1.
int rowOfName(const GridModel &model, const QString &name)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.rowKind(r) == GridModel::RowKind::Data &&
            model.index(r, Name).data(Qt::DisplayRole).toString() == name)
            return r;
    }
    return -1;
}

// First model row of the given kind, or -1 when grouping yields none.
int firstRowOfKind(const GridModel &model, GridModel::RowKind kind)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.rowKind(r) == kind)
            return r;
    }
    return -1;
}

QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << action->text();
    return texts;
}

QAction *actionNamed(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Types text the way a keyboard does, one key event per character, Turkish
// letters included (QTest::keyClicks only knows Latin-1).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A double-click as the window system delivers it: a click, then the
// double-click event in place of the second press.
void doubleClick(QWidget *widget, const QPoint &pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

// Answers the save dialog as the test says and remembers what was asked.
class FakeSeams final : public Seams
{
public:
    // Returned by saveFileName; left empty it stands for a cancelled dialog, as
    // exportCancelledWritesNothing uses it.
    QString answer;
    // One entry per dialog asked for, so its size counts the exports that reached the dialog.
    QStringList captions;
    QStringList filters;

    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override
    {
        captions << caption;
        filters << filter;
        return answer;
    }
};

} // namespace

// Each test starts from the grid init builds and shows it itself when painting or real events are
// needed.
class TestGridView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void weightedWidths_data();
    void weightedWidths();
    void applyWeightedWidthsUsesGridWidth();
    void fitToNeeds_data();
    void fitToNeeds();
    void weightedWidthsKeepAmountsWhole();
    void columnMenuNeverOffersLockedColumns();
    void columnMenuKeepsLastVisibleColumn();
    void filterChoiceChangesRows();
    void filterPopupAppliesTicks();
    void incrementalSearch_data();
    void incrementalSearch();
    void incrementalSearchBackspaceAndEscape();
    void doubleClickReportsDataRowsOnly();
    void headerClickSorts();
    void bestFitMeasuresRowsOnScreen();
    void detachAndAttachKeepColumns();
    void updateModeHoldsBackOnlyAPaintedGrid();
    void focusFollowsTableRows();
    void rowStylesAndCellKinds();
    void exportCancelledWritesNothing();
    void exportWritesChosenFile();
    void longExportIsWrittenOnAWorker();

private:
    std::unique_ptr<Table> m_table;
    std::unique_ptr<Grid> m_grid;
};

// The grid is sized but not shown; widths and models work without a window, and painting tests
// call show().
void TestGridView::init()
{
    m_table = std::make_unique<Table>();
    fill(*m_table);
    m_grid = std::make_unique<Grid>();
    m_grid->setColumns(standardColumns());
    m_grid->setTable(m_table.get());
    m_grid->resize(800, 400);
}

// Uninstalls the fake, since each FakeSeams lives on a test's stack and is gone once that test
// returns.
void TestGridView::cleanup()
{
    m_grid.reset();
    m_table.reset();
    Seams::install(nullptr);
}

// Expected widths are a whole unit times the weight, the unit being (width − 30) split over the
// visible weights, rounded down first. Example: 230 with visible weights 1 and 2 gives 200 / 3 =
// 66, hence 66 and 132, not 133.
void TestGridView::weightedWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<QList<bool>>("visible");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("weights share the width less 30")
        << 330 << QList<int>{1, 2, 3} << QList<bool>{true, true, true} << QList<int>{50, 100, 150};
    QTest::newRow("unit fraction cut off")
        << 130 << QList<int>{1, 2} << QList<bool>{true, true} << QList<int>{33, 66};
    QTest::newRow("weight 0 shown gets 0")
        << 230 << QList<int>{0, 2, 2} << QList<bool>{true, true, true} << QList<int>{0, 100, 100};
    QTest::newRow("hidden columns get 0 and no share")
        << 230 << QList<int>{1, 5, 2} << QList<bool>{true, false, true} << QList<int>{66, 0, 132};
    QTest::newRow("no visible column")
        << 500 << QList<int>{1, 2} << QList<bool>{false, false} << QList<int>{0, 0};
    // With nothing to share by, every column gets 0; likewise when 30 or less is left.
    QTest::newRow("all weights 0") << 500 << QList<int>{0, 0} << QList<bool>{true, true} << QList<int>{0, 0};
    QTest::newRow("no columns") << 500 << QList<int>{} << QList<bool>{} << QList<int>{};
    QTest::newRow("exactly 30 wide") << 30 << QList<int>{1, 1} << QList<bool>{true, true} << QList<int>{0, 0};
    QTest::newRow("narrower than 30")
        << 12 << QList<int>{1, 1} << QList<bool>{true, true} << QList<int>{0, 0};
    // (33 − 30) / 4 rounds down to 0, so both columns get 0.
    QTest::newRow("unit below one") << 33 << QList<int>{2, 2} << QList<bool>{true, true} << QList<int>{0, 0};
}

void TestGridView::weightedWidths()
{
    QFETCH(int, width);
    QFETCH(QList<int>, weights);
    QFETCH(QList<bool>, visible);
    QFETCH(QList<int>, expected);
    QCOMPARE(zelvora::grid::weightedWidths(width, weights, visible), expected);
}

// A column short of its need grows to it, and the deficit is taken from the others in proportion
// to their spare, each share rounded up.
void TestGridView::fitToNeeds_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("needs");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("everything fits: unchanged")
        << QList<int>{50, 100, 150} << QList<int>{40, 0, 90} << QList<int>{50, 100, 150};
    // 30 short in the first; the others spare 100 and 50: they give 20 and 10.
    QTest::newRow("deficit taken by share of the spare")
        << QList<int>{50, 100, 150} << QList<int>{80, 0, 100} << QList<int>{80, 80, 140};
    // Shares rounded up: 10 short, three columns spare 30 each, 4 + 4 + 4.
    QTest::newRow("rounded up so the deficit is covered")
        << QList<int>{20, 40, 40, 40} << QList<int>{30, 10, 10, 10} << QList<int>{30, 36, 36, 36};
    // 100 short, only 50 to spare: each keeps what it needs, the grid scrolls.
    QTest::newRow("not enough spare: needs kept, others untouched")
        << QList<int>{50, 100} << QList<int>{150, 50} << QList<int>{150, 100};
    // A zero width stays zero despite its need of 500; the second column's 20 short comes from the
    // third's 100 spare.
    QTest::newRow("hidden columns stay hidden")
        << QList<int>{0, 60, 100} << QList<int>{500, 80, 0} << QList<int>{0, 80, 80};
}

// fitToNeeds takes the current widths and the widths each column needs, in column order.
void TestGridView::fitToNeeds()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, needs);
    QFETCH(QList<int>, expected);
    QCOMPARE(grid::fitToNeeds(widths, needs), expected);
}

// Weights 12, 2 and 1 with DURUM hidden leave the price about 26 pixels, too few for its amount,
// so the grid must widen it from the text columns.
void TestGridView::weightedWidthsKeepAmountsWhole()
{
    // Weights that leave the price column far too narrow for its amounts.
    m_table->fieldByName(QStringLiteral("FIYAT")).setDisplayFormat(QStringLiteral("#,###,##0.00"));
    // Row 0's price becomes 12345.678, which the new format shows as 12.345,68.
    m_table->first();
    m_table->edit();
    m_table->fieldByName(QStringLiteral("FIYAT")).setValue(12345.678);
    m_table->post();
    QList<ColumnDef> columns = standardColumns();
    columns[Name].weight = 12;
    columns[Price].weight = 1;
    m_grid->setColumns(columns);
    m_grid->setTable(m_table.get());
    m_grid->setColumnVisible(QStringLiteral("DURUM"), false);
    m_grid->resize(430, 300);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    m_grid->applyWeightedWidths();
    // (430 - 30) / (12 + 2 + 1) = 26: 26 pixels cannot hold "12.345,68".
    QVERIFY(m_grid->columnWidth(QStringLiteral("FIYAT")) > 26);
    // KesikSayilar must return an empty list for this grid; on failure its lines are printed as
    // the message.
    QVERIFY2(KesikSayilar(m_grid.get()).isEmpty(), qPrintable(KesikSayilar(m_grid.get()).join(u'\n')));
    // A one-word text (a brand, a code) is not broken either.
    auto *delegate = qobject_cast<GridDelegate *>(m_grid->view()->itemDelegate());
    QVERIFY(delegate);
    // cutText returns the text a cell cannot show whole, so an empty result means every brand is
    // shown uncut.
    for (int row = 0; row < m_grid->model()->rowCount(); ++row)
        QCOMPARE(delegate->cutText(m_grid->model()->index(row, Brand)), QString());
    // What the price column took came from the text columns (their shares
    // rounded up, so a pixel or two may go unused); the grid does not scroll.
    const int total = m_grid->columnWidth(QStringLiteral("ADI")) +
                      m_grid->columnWidth(QStringLiteral("MARKA")) +
                      m_grid->columnWidth(QStringLiteral("FIYAT"));
    // 26 × 15 = 390 is what the weights gave; the total may fall up to three pixels short from
    // rounded-up shares, never over.
    QVERIFY2(total <= 26 * 15 && total >= 26 * 15 - 3, qPrintable(QString::number(total)));
}

// The unit is taken from the grid's own width after the resize, and hidden DURUM is left out of
// the weights.
void TestGridView::applyWeightedWidthsUsesGridWidth()
{
    m_grid->setColumnVisible(QStringLiteral("DURUM"), false);
    m_grid->resize(730, 300);
    m_grid->applyWeightedWidths();
    // (730 - 30) / (3 + 2 + 2) = 100
    QCOMPARE(m_grid->columnWidth(QStringLiteral("ADI")), 300);
    QCOMPARE(m_grid->columnWidth(QStringLiteral("MARKA")), 200);
    QCOMPARE(m_grid->columnWidth(QStringLiteral("FIYAT")), 200);
    QCOMPARE(m_grid->view()->horizontalHeader()->sectionSize(Name), 300);
    // The hidden column's header section stays hidden after the widths are applied.
    QVERIFY(m_grid->view()->horizontalHeader()->isSectionHidden(Status));

    // No visible column with a weight: widths stay as they are.
    QList<ColumnDef> columns = standardColumns();
    // With every weight 0 nothing is shared, so applyWeightedWidths must leave the width set by
    // hand.
    for (ColumnDef &c : columns)
        c.weight = 0;
    m_grid->setColumns(columns);
    m_grid->setColumnWidth(QStringLiteral("ADI"), 123);
    m_grid->applyWeightedWidths();
    QCOMPARE(m_grid->columnWidth(QStringLiteral("ADI")), 123);
}

// Columns marked not customizable are left out of the column menu, shown or hidden; the others
// appear ticked when visible.
void TestGridView::columnMenuNeverOffersLockedColumns()
{
    QList<ColumnDef> columns = standardColumns();
    columns[Name].customizable = false;   // locked and shown
    columns[Status].customizable = false; // locked and hidden
    columns[Status].visible = false;
    columns[Brand].visible = false;
    m_grid->setColumns(columns);

    auto *header = qobject_cast<FilterHeader *>(m_grid->view()->horizontalHeader());
    QVERIFY(header);
    QMenu menu;
    header->fillColumnMenu(&menu);
    QCOMPARE(actionTexts(menu), (QStringList{QStringLiteral("Marka"), QStringLiteral("Fiyat")}));
    QAction *brand = actionNamed(menu, QStringLiteral("Marka"));
    QAction *price = actionNamed(menu, QStringLiteral("Fiyat"));
    QVERIFY(!brand->isChecked());
    QVERIFY(price->isChecked());
    // The locked column keeps the grid from being emptied, so Fiyat may go.
    QVERIFY(price->isEnabled());

    // Triggering toggles visibility in the grid, the model's ColumnDef and the header section
    // together.
    brand->trigger();
    QVERIFY(m_grid->isColumnVisible(QStringLiteral("MARKA")));
    QVERIFY(!m_grid->view()->horizontalHeader()->isSectionHidden(Brand));
    price->trigger();
    QVERIFY(!m_grid->isColumnVisible(QStringLiteral("FIYAT")));
    QVERIFY(!m_grid->model()->columns().at(Price).visible);
    QVERIFY(m_grid->view()->horizontalHeader()->isSectionHidden(Price));

    // Moving a column changes the menu's order with it.
    header->moveSection(header->visualIndex(Price), 0);
    QMenu reordered;
    header->fillColumnMenu(&reordered);
    QCOMPARE(actionTexts(reordered), (QStringList{QStringLiteral("Fiyat"), QStringLiteral("Marka")}));
}

// All four columns are offered, but when only one is visible its action is ticked and disabled.
void TestGridView::columnMenuKeepsLastVisibleColumn()
{
    QList<ColumnDef> columns = standardColumns();
    for (ColumnDef &c : columns)
        c.visible = false;
    columns[Brand].visible = true;
    m_grid->setColumns(columns);

    auto *header = qobject_cast<FilterHeader *>(m_grid->view()->horizontalHeader());
    QMenu menu;
    header->fillColumnMenu(&menu);
    QCOMPARE(menu.actions().size(), 4);
    QAction *brand = actionNamed(menu, QStringLiteral("Marka"));
    QVERIFY(brand->isChecked());
    QVERIFY(!brand->isEnabled());
    brand->setChecked(false); // even a forced toggle must not hide it
    QVERIFY(m_grid->isColumnVisible(QStringLiteral("MARKA")));
    QVERIFY(!header->isSectionHidden(Brand));

    // With a second column shown, either may go again.
    actionNamed(menu, QStringLiteral("Durum"))->trigger();
    QMenu second;
    header->fillColumnMenu(&second);
    QVERIFY(actionNamed(second, QStringLiteral("Marka"))->isEnabled());
    QVERIFY(actionNamed(second, QStringLiteral("Durum"))->isEnabled());
}

// FilterChoice holds one column's ticks over its distinct texts and turns them into a filter with
// appliedTo or drops them with clearedFrom.
void TestGridView::filterChoiceChangesRows()
{
    GridModel *model = m_grid->model();
    const QStringList brands = model->distinctTexts(Brand);
    QVERIFY(brands.contains(QString()));
    QCOMPARE(FilterChoice::label(QString()), s("(Boş)"));
    QCOMPARE(FilterChoice::allLabel(), s("(Tümü)"));

    // Built from the model's empty filter, so every entry starts ticked and the all state is
    // Checked.
    FilterChoice choice(model->filter(), Brand, brands);
    QCOMPARE(choice.allState(), Qt::Checked);
    choice.setAllChecked(false);
    QCOMPARE(choice.allState(), Qt::Unchecked);
    QVERIFY(choice.setChecked(QStringLiteral("SKF"), true));
    QVERIFY(choice.setChecked(QString(), true)); // the blank brand
    QCOMPARE(choice.allState(), Qt::PartiallyChecked);
    // SKF rows ŞAFT and SİLECEK plus the null-brand CAM make three.
    model->setFilter(choice.appliedTo(model->filter()));
    QCOMPARE(model->filteredRowCount(), 3);
    QVERIFY(rowOfName(*model, s("ŞAFT")) >= 0);
    QVERIFY(rowOfName(*model, s("CAM")) >= 0);
    QVERIFY(rowOfName(*model, s("ANAHTAR")) < 0);

    // A second column narrows further; its popup sees the first one's filter.
    FilterChoice status(model->filter(), Status, model->distinctTexts(Status));
    QCOMPARE(status.count(), 3);
    status.setAllChecked(false);
    status.setChecked(QStringLiteral("1"), true);
    model->setFilter(status.appliedTo(model->filter()));
    // Only SİLECEK has both status 1 and brand SKF.
    QCOMPARE(model->filteredRowCount(), 1);
    QVERIFY(rowOfName(*model, s("SİLECEK")) >= 0);

    // Opening the brand popup again shows the ticks as they were left; the
    // blank brand is not offered now (no row with status 1 has it) and stays
    // allowed through an unchanged "Tamam".
    FilterChoice again(model->filter(), Brand, model->distinctTexts(Brand));
    // Status 1 rows carry BOSCH, SKF and MANN, so three entries, of which only SKF is ticked.
    QCOMPARE(again.count(), 3);
    QCOMPARE(again.allState(), Qt::PartiallyChecked);
    QCOMPARE(again.checkedCount(), 1);
    model->setFilter(again.appliedTo(model->filter()));
    // Applying the unchanged popup keeps the blank brand it did not offer, so two texts stay
    // allowed.
    QCOMPARE(model->filter().allowed(Brand)->size(), 2);
    {
        // Dropping the status filter leaves the brand column's allowed set as it was.
        const GridFilter withoutStatus = status.clearedFrom(model->filter());
        QCOMPARE(withoutStatus.allowed(Brand)->size(), 2);
    }
    // Ticking everything means no filter on the column at all.
    again.setAllChecked(true);
    model->setFilter(again.appliedTo(model->filter()));
    QVERIFY(!model->filter().isFiltered(Brand));
    QCOMPARE(model->filteredRowCount(), 4);
    // With the status filter gone too, no column is filtered and all seven rows return.
    model->setFilter(status.clearedFrom(model->filter()));
    QVERIFY(model->filter().isEmpty());
    QCOMPARE(model->filteredRowCount(), RowCount);
}

// Shown first, since the filter buttons and popup need a laid-out header on screen.
void TestGridView::filterPopupAppliesTicks()
{
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    auto *header = qobject_cast<FilterHeader *>(m_grid->view()->horizontalHeader());
    QVERIFY(!header->filterButtonRect(Brand).isNull());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->filterButtonRect(Brand).center());
    QWidget *popup = header->filterPopup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    auto *list = popup->findChild<QListWidget *>();
    QVERIFY(list);
    QStringList labels;
    for (int i = 0; i < list->count(); ++i)
        labels << list->item(i)->text();
    // (Tümü) comes first, then (Boş) for the null brand, then the brands in order.
    QCOMPARE(labels, (QStringList{s("(Tümü)"), s("(Boş)"), QStringLiteral("BOSCH"), QStringLiteral("MANN"),
                                  QStringLiteral("SKF")}));

    auto click = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
    // Clicking (Tümü) while all are ticked clears every tick.
    click(0); // (Tümü): everything off
    QCOMPARE(list->item(2)->checkState(), Qt::Unchecked);
    click(2); // BOSCH
    click(3); // MANN
    QCOMPARE(list->item(0)->checkState(), Qt::PartiallyChecked);
    QPushButton *ok = nullptr;
    for (QPushButton *button : popup->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Tamam"))
            ok = button;
    }
    QVERIFY(ok);
    // Tamam applies the ticks and closes the popup; the check waits until it is gone.
    ok->click();
    QTRY_VERIFY(!header->filterPopup());
    QVERIFY(m_grid->model()->filter().isFiltered(Brand));
    // Three BOSCH rows and one MANN row.
    QCOMPARE(m_grid->model()->filteredRowCount(), 4);

    // "Temizle" takes the column's filter away again.
    header->showFilterPopup(Brand);
    QPushButton *clear = nullptr;
    for (QPushButton *button : header->filterPopup()->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Temizle"))
            clear = button;
    }
    QVERIFY(clear);
    clear->click();
    QVERIFY(!m_grid->model()->filter().isFiltered(Brand));
    QCOMPARE(m_grid->model()->filteredRowCount(), RowCount);
}

// Matching ignores case the Turkish way: "i" and "I" both meet "İ". A failed letter keeps the
// longest match so far, and the search wraps past the last row.
void TestGridView::incrementalSearch_data()
{
    QTest::addColumn<QString>("start"); // name of the focused row
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");

    // From ANAHTAR, "ş" first reaches ŞAFT, but "şi" needs ŞİŞE.
    QTest::newRow("ş finds Ş") << s("ANAHTAR") << s("şi") << s("ŞİŞE");
    QTest::newRow("first letter stays on a matching focused row") << s("ŞİŞE") << s("ş") << s("ŞİŞE");
    QTest::newRow("i meets İ") << s("ANAHTAR") << s("iğ") << s("İĞNE");
    QTest::newRow("I meets İ too") << s("ANAHTAR") << s("FI") << s("FİLTRE");
    // From SİLECEK the rows below, İĞNE and FİLTRE, fail, so the search wraps to ANAHTAR.
    QTest::newRow("wraps to the top") << s("SİLECEK") << s("an") << s("ANAHTAR");
    QTest::newRow("unknown letter keeps the longest match") << s("ANAHTAR") << s("camx") << s("CAM");
    QTest::newRow("nothing found stays") << s("ŞAFT") << s("x") << s("ŞAFT");
}

// Focuses the start row's Name cell, types, then checks the cell, the column and the grid's
// focused table row all moved to the match.
void TestGridView::incrementalSearch()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QTableView *view = m_grid->view();
    GridModel *model = m_grid->model();
    view->setCurrentIndex(model->index(rowOfName(*model, start), Name));
    typeText(view, typed);
    QCOMPARE(view->currentIndex().column(), Name);
    QCOMPARE(model->index(view->currentIndex().row(), Name).data().toString(), found);
    QCOMPARE(m_grid->focusedTableRow(), model->tableRow(rowOfName(*model, found)));
}

// The view's IncrementalSearch child keeps the typed prefix, which Backspace shortens and Escape
// empties.
void TestGridView::incrementalSearchBackspaceAndEscape()
{
    QTableView *view = m_grid->view();
    GridModel *model = m_grid->model();
    auto *search = view->findChild<IncrementalSearch *>();
    QVERIFY(search);
    view->setCurrentIndex(model->index(0, Name));
    typeText(view, s("şi"));
    QCOMPARE(search->prefix(), s("şi"));
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(search->prefix(), s("ş"));
    // "şa" from ŞİŞE wraps round to ŞAFT, the row above it.
    typeText(view, s("a"));
    QCOMPARE(model->index(view->currentIndex().row(), Name).data().toString(), s("ŞAFT"));
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(search->prefix().isEmpty());
    typeText(view, s("c"));
    QCOMPARE(model->index(view->currentIndex().row(), Name).data().toString(), s("CAM"));

    // The search follows the focused column.
    view->setCurrentIndex(model->index(0, Brand));
    search->reset();
    typeText(view, s("man"));
    QCOMPARE(view->currentIndex().column(), int(Brand));
    QCOMPARE(model->index(view->currentIndex().row(), Name).data().toString(), s("FİLTRE"));

    // Group rows are passed over, whatever they show in the column.
    m_grid->setGroupColumn(QStringLiteral("MARKA"));
    for (int start = 0; start < model->rowCount(); ++start) {
        const int row = IncrementalSearch::findRow(model, Brand, QStringLiteral("skf"), start);
        QVERIFY(row >= 0);
        QCOMPARE(model->rowKind(row), GridModel::RowKind::Data);
        QCOMPARE(model->index(row, Brand).data().toString(), QStringLiteral("SKF"));
    }
}

// rowDoubleClicked carries the table row of a data row only; footers emit nothing and a group
// header toggles its group instead.
void TestGridView::doubleClickReportsDataRowsOnly()
{
    m_grid->setGroupColumn(QStringLiteral("MARKA"));
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    GridModel *model = m_grid->model();
    QTableView *view = m_grid->view();
    QSignalSpy spy(m_grid.get(), &Grid::rowDoubleClicked);

    const int dataRow = rowOfName(*model, s("ŞİŞE"));
    QVERIFY(dataRow >= 0);
    doubleClick(view->viewport(), view->visualRect(model->index(dataRow, Price)).center());
    QCOMPARE(spy.size(), 1);
    // ŞİŞE is table row 2.
    QCOMPARE(spy.at(0).at(0).value<qsizetype>(), qsizetype(2));

    const int footerRow = firstRowOfKind(*model, GridModel::RowKind::GroupFooter);
    QVERIFY(footerRow >= 0);
    doubleClick(view->viewport(), view->visualRect(model->index(footerRow, Price)).center());
    QCOMPARE(spy.size(), 1);

    // On a group header the double-click opens or closes the group instead.
    const int headerRow = firstRowOfKind(*model, GridModel::RowKind::GroupHeader);
    QVERIFY(headerRow >= 0);
    const int group = model->index(headerRow, 0).data(GridModel::GroupLevelRole).toInt();
    QVERIFY(model->isGroupExpanded(group));
    doubleClick(view->viewport(), view->visualRect(model->index(headerRow, Price)).center());
    QCOMPARE(spy.size(), 1);
    QVERIFY(!model->isGroupExpanded(group));
    // The header stays current, and since group rows carry no table row the focused row is -1.
    QCOMPARE(view->currentIndex().row(), headerRow);
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(-1));

    // A press on the arrow does it with one click.
    const QRect arrow = view->visualRect(model->index(headerRow, Name));
    // Eight pixels in from the left of the Name cell is taken as the group arrow, which toggles on
    // a single click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(arrow.left() + 8, arrow.center().y()));
    QVERIFY(model->isGroupExpanded(group));
    QCOMPARE(spy.size(), 1);
}

// Each caption click flips the order, starting ascending; clicks on the filter button or with
// sorting off leave it as is.
void TestGridView::headerClickSorts()
{
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    QHeaderView *header = m_grid->view()->horizontalHeader();
    GridModel *model = m_grid->model();
    // Ten pixels into the price section, away from its filter button.
    const QPoint caption(header->sectionViewportPosition(Price) + 10, header->height() / 2);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(model->sortColumn(), int(Price));
    QCOMPARE(model->sortOrder(), Qt::AscendingOrder);
    // Ascending by price puts ANAHTAR (10) first; descending puts FİLTRE (70) first.
    QCOMPARE(model->index(0, Name).data().toString(), s("ANAHTAR"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(model->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(model->index(0, Name).data().toString(), s("FİLTRE"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(model->sortOrder(), Qt::AscendingOrder);

    // The filter button is not a sort click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      qobject_cast<FilterHeader *>(header)->filterButtonRect(Price).center());
    QCOMPARE(model->sortOrder(), Qt::AscendingOrder);
    QTRY_VERIFY(qobject_cast<FilterHeader *>(header)->filterPopup());
    qobject_cast<FilterHeader *>(header)->filterPopup()->close();

    m_grid->setSortingAllowed(false);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(model->sortOrder(), Qt::AscendingOrder);
}

// Best fit measures only rows near the screen, so the 120-W name at row 400 counts only once focus
// brings it there.
void TestGridView::bestFitMeasuresRowsOnScreen()
{
    // Many short names and, far below the screen, one very long one.
    Table table;
    table.define(
        {{QStringLiteral("ADI"), FieldKind::Text, 200}, {QStringLiteral("MARKA"), FieldKind::Text, 20}});
    // Row 400 alone gets the long name; every other row is "KISA".
    for (int i = 0; i < 500; ++i) {
        table.append();
        table.fieldByName(QStringLiteral("ADI"))
            .setValue(i == 400 ? QString(120, QLatin1Char('W')) : QStringLiteral("KISA"));
        table.fieldByName(QStringLiteral("MARKA")).setValue(QStringLiteral("BOSCH"));
        table.post();
    }
    m_grid->setColumns({column("ADI", "Ad"), column("MARKA", "Marka")});
    m_grid->setTable(&table);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    const QFontMetrics metrics(m_grid->view()->font());
    const int longWidth = metrics.horizontalAdvance(QString(120, QLatin1Char('W')));

    m_grid->bestFit();
    const int shortFit = m_grid->columnWidth(QStringLiteral("ADI"));
    QVERIFY(shortFit >= metrics.horizontalAdvance(QStringLiteral("KISA")));
    QVERIFY2(shortFit < longWidth, "the row off screen must not count");

    m_grid->focusTableRow(400);
    m_grid->bestFit();
    QVERIFY(m_grid->columnWidth(QStringLiteral("ADI")) > longWidth);
    // The table is local, so the grid lets go of it before it is destroyed.
    m_grid->setTable(nullptr);
}

// Widths, a hidden column, the moved section and the row height must survive detaching the table
// and attaching it again; focus then returns to table row 0.
void TestGridView::detachAndAttachKeepColumns()
{
    QHeaderView *header = m_grid->view()->horizontalHeader();
    m_grid->setColumnWidth(QStringLiteral("ADI"), 222);
    m_grid->setColumnWidth(QStringLiteral("FIYAT"), 88);
    m_grid->setColumnVisible(QStringLiteral("DURUM"), false);
    header->moveSection(header->visualIndex(Price), 0);
    m_grid->setRowHeight(40);
    m_grid->setGroupColumn(QString());

    m_grid->setTable(nullptr);
    QCOMPARE(m_grid->table(), nullptr);
    QCOMPARE(m_grid->model()->rowCount(), 0);
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(-1));
    m_grid->setTable(m_table.get());

    QCOMPARE(m_grid->columns().size(), 4);
    QCOMPARE(header->count(), 4);
    QCOMPARE(m_grid->columnWidth(QStringLiteral("ADI")), 222);
    QCOMPARE(header->sectionSize(Name), 222);
    QCOMPARE(header->sectionSize(Price), 88);
    QVERIFY(header->isSectionHidden(Status));
    QVERIFY(!m_grid->isColumnVisible(QStringLiteral("DURUM")));
    QCOMPARE(header->logicalIndex(0), int(Price));
    QCOMPARE(m_grid->rowHeight(), 40);
    QCOMPARE(m_grid->model()->rowCount(), RowCount);
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(0));

    // A hidden column shown again comes back at its own width.
    m_grid->setColumnWidth(QStringLiteral("DURUM"), 77);
    m_grid->setColumnVisible(QStringLiteral("DURUM"), true);
    QCOMPARE(header->sectionSize(Status), 77);
}

// focusedRowChanged fires only when the focused table row changes, and carries the new table row.
void TestGridView::focusFollowsTableRows()
{
    QSignalSpy spy(m_grid.get(), &Grid::focusedRowChanged);
    m_grid->focusTableRow(4);
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(4));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<qsizetype>(), qsizetype(4));

    // Sorting moves the row, not the focus.
    m_grid->model()->sortBy(Price, Qt::DescendingOrder);
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(4));
    QCOMPARE(spy.size(), 1);

    // Group rows carry no table row and are not reported.
    m_grid->setGroupColumn(QStringLiteral("MARKA"));
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(4));
    const int headerRow = firstRowOfKind(*m_grid->model(), GridModel::RowKind::GroupHeader);
    m_grid->view()->setCurrentIndex(m_grid->model()->index(headerRow, Name));
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(-1));
    QCOMPARE(spy.size(), 1);

    // Filtering while a group row is current keeps focus there, at -1.
    m_grid->model()->setFilter([] {
        GridFilter f;
        f.setAllowed(Name, {QStringLiteral("CAM")});
        return f;
    }());
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(-1)); // still on a group row
    // CAM is table row 3; focusing it fires the signal again.
    m_grid->focusTableRow(3);
    QCOMPARE(m_grid->focusedTableRow(), qsizetype(3));
    QCOMPARE(spy.last().at(0).value<qsizetype>(), qsizetype(3));
}

// Checks each row's background, a CheckBox and an Image cell, and what a Custom cell's draw
// callback is given. The callback is given the table row, the visual row, selection, and a hidden
// field's value.
void TestGridView::rowStylesAndCellKinds()
{
    Table table;
    table.define({{QStringLiteral("ADI"), FieldKind::Text, 50},
                  {QStringLiteral("FIYAT"), FieldKind::Float},
                  {QStringLiteral("SEC"), FieldKind::Integer},
                  {QStringLiteral("RESIM"), FieldKind::Bytes}});
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture field holds PNG bytes of a solid red 8×8 image.
    red.save(&buffer, "PNG");
    for (int i = 0; i < 3; ++i) {
        table.append();
        table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("A%1").arg(i));
        table.fieldByName(QStringLiteral("FIYAT")).setValue(10.0 * (i + 1));
        table.fieldByName(QStringLiteral("SEC")).setValue(i % 2);
        table.fieldByName(QStringLiteral("RESIM")).setValue(png);
        table.post();
    }

    struct Seen
    {
        qsizetype row;
        qsizetype visualRow;
        bool selected;
        double price;
    };
    QList<Seen> seen;
    ColumnDef check = column("SEC", "Seç");
    check.presentation = Presentation::CheckBox;
    ColumnDef picture = column("RESIM", "Resim");
    picture.presentation = Presentation::Image;
    ColumnDef info = column("", "Bilgi");
    info.presentation = Presentation::Custom;
    // Records what each paint of the custom cell is given; it reads FIYAT through the cell even
    // though that column is hidden.
    info.customDraw = [&seen](QPainter *, const QStyleOptionViewItem &, const CellContext &cell) {
        seen << Seen{cell.row, cell.visualRow, cell.selected, cell.value(QStringLiteral("FIYAT")).toDouble()};
    };
    ColumnDef price = column("FIYAT", "Fiyat");
    price.visible = false; // the custom cell reads it all the same
    m_grid->setColumns({column("ADI", "Ad"), check, picture, info, price});
    m_grid->setRowHeight(30);
    m_grid->setTable(&table);
    // Descending names put table row 2 first, so table row r is visual row 2 − r; focusing table
    // row 0 puts it last.
    m_grid->model()->sortBy(0, Qt::DescendingOrder); // A2, A1, A0
    m_grid->focusTableRow(0);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));

    // Emptied so only the paints of the grab below are recorded, three of them, one per row.
    seen.clear();
    const QImage shot = m_grid->grab().toImage();
    QTableView *view = m_grid->view();
    // Colour of the pixel dx pixels in from a cell's right edge at its middle height, scaled by
    // the grab's device pixel ratio.
    auto pixel = [&](int row, int col, int dx) {
        const QRect cell = view->visualRect(m_grid->model()->index(row, col));
        const QPoint at = view->viewport()->mapTo(m_grid.get(), QPoint(cell.right() - dx, cell.center().y()));
        return QColor(shot.pixel(at * shot.devicePixelRatio())).rgb();
    };
    // Visual row 0 is light grey, row 1 white and the focused row 2 light blue.
    QCOMPARE(pixel(0, 0, 3), QColor(239, 239, 239).rgb());
    QCOMPARE(pixel(1, 0, 3), QColor(Qt::white).rgb());
    QCOMPARE(pixel(2, 0, 3), QColor(210, 240, 249).rgb()); // table row 0, focused
    const QRect imageCell = view->visualRect(m_grid->model()->index(1, 2));
    // The middle of row 1's picture cell shows the stored red.
    QCOMPARE(pixel(1, 2, imageCell.width() / 2), QColor(220, 0, 0).rgb());

    QCOMPARE(seen.size(), 3);
    for (const Seen &cell : seen) {
        QCOMPARE(cell.row, 2 - cell.visualRow);
        QCOMPARE(cell.price, 10.0 * double(cell.row + 1));
        QCOMPARE(cell.selected, cell.row == 0);
    }

    // A new selected style repaints the focused row with the given background.
    m_grid->setSelectedRowStyle(QColor(61, 65, 74), Qt::white);
    const QImage restyled = m_grid->grab().toImage();
    const QRect cell = view->visualRect(m_grid->model()->index(2, 0));
    const QPoint at = view->viewport()->mapTo(m_grid.get(), QPoint(cell.right() - 3, cell.center().y()));
    QCOMPARE(QColor(restyled.pixel(at * restyled.devicePixelRatio())).rgb(), QColor(61, 65, 74).rgb());
    m_grid->setTable(nullptr);
}

// The dialog answers with an empty name, so nothing may be written. The current directory points
// at a temporary one to catch any file, and is restored before the checks so a failing check
// cannot leave it moved.
void TestGridView::exportCancelledWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    FakeSeams fake;
    Seams::install(&fake);
    const bool written = m_grid->exportToExcel();
    QDir::setCurrent(previous);
    QVERIFY(!written);
    // The dialog was asked once, with the caption and filter the export passes.
    QCOMPARE(fake.captions, QStringList{QStringLiteral("Excel Kaydet")});
    QCOMPARE(fake.filters, QStringList{QStringLiteral("Excel|*.xls*")});
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// The chosen name already ends in .xlsx and the file must exist with content.
void TestGridView::exportWritesChosenFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeSeams fake;
    fake.answer = dir.filePath(QStringLiteral("liste.xlsx"));
    Seams::install(&fake);
    m_grid->setColumnVisible(QStringLiteral("DURUM"), false);
    QVERIFY(m_grid->exportToExcel());
    QFileInfo file(fake.answer);
    QVERIFY(file.exists());
    QVERIFY(file.size() > 0);
}

// Fills 80,000 rows column by column; the guard detaches the local table whatever way the test
// ends.
void TestGridView::longExportIsWrittenOnAWorker()
{
    // 80,000 rows of four columns: more than the grid writes while the window waits.
    constexpr int Long = 80000;
    Table big;
    big.define({{QStringLiteral("ADI"), FieldKind::Text, 50},
                {QStringLiteral("MARKA"), FieldKind::Text, 20},
                {QStringLiteral("DURUM"), FieldKind::Integer},
                {QStringLiteral("FIYAT"), FieldKind::Float}});
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < Long; ++r)
            big.column(c).appendNull();
    }
    for (int r = 0; r < Long; ++r) {
        big.column(Name).setUtf8(r, "PARÇA " + std::to_string(r));
        big.column(Status).setInt64(r, r % 3);
        big.column(Price).setDouble(r, r / 4.0);
    }
    big.finishBulkLoad(Long);
    m_grid->setTable(&big);
    const auto detach = qScopeGuard([this] { m_grid->setTable(nullptr); });
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeSeams fake;
    // The answer has no extension, and the file is expected under the same name with ".xlsx"
    // added.
    fake.answer = dir.filePath(QStringLiteral("uzun"));
    Seams::install(&fake);
    QVERIFY(m_grid->exportToExcel());
    QFile file(fake.answer + QStringLiteral(".xlsx"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The written file must begin with these four bytes.
    QCOMPARE(file.read(4), QByteArray("PK\x03\x04", 4));
    // No export progress window may stay open after the call returns.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!w->inherits("zelvora::grid::ExportProgress"));
    // Nothing is left waiting: the next export goes ahead as well.
    QVERIFY(m_grid->exportToExcel());
    QCOMPARE(fake.captions.size(), 2);
}

// beginUpdate stops repaints only for a grid that has already painted; a grid brought to the front
// before its first paint keeps painting.
void TestGridView::updateModeHoldsBackOnlyAPaintedGrid()
{
    // A page whose grid is on screen: its load keeps the old rows still.
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    QTRY_VERIFY(m_grid->grab().width() > 0);
    m_grid->beginUpdate();
    QVERIFY(!m_grid->updatesEnabled());
    m_grid->endUpdate();
    QVERIFY(m_grid->updatesEnabled());

    // A page brought to the front starts its load before its first paint:
    // the grid must still paint, or the page before it shows through.
    QTabWidget sekmeler;
    // addTab reparents both pages, so the tab widget deletes them when the test ends.
    auto *onceki = new QWidget;
    sekmeler.addTab(onceki, QStringLiteral("Stok Listesi"));
    Grid *grid = new Grid;
    grid->setColumns(standardColumns());
    grid->setTable(m_table.get());
    sekmeler.addTab(grid, QStringLiteral("Sepet"));
    sekmeler.resize(800, 400);
    sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sekmeler));
    sekmeler.setCurrentWidget(grid);
    QTRY_VERIFY(grid->isVisible());
    grid->beginUpdate();
    QVERIFY(grid->updatesEnabled());
    grid->endUpdate();
    QVERIFY(grid->updatesEnabled());
}

// A full application is needed, since the tests build widgets and grab their pixels.
QTEST_MAIN(TestGridView)
#include "tst_gridview.moc"
