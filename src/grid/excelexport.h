#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zelvora::grid {

class GridModel;

// What an export needs of a grid: the visible columns' captions and kinds,
// the rows that pass the filter in display order with groups expanded, and a
// copy of the fields those columns show. Taken on the UI thread; writing from
// it touches neither the model nor the table, so the file can be written on a
// worker while the user goes on changing both. Copies share the same data.
class ExcelSnapshot final
{
public:
    ExcelSnapshot(const GridModel &model, const QList<int> &visibleColumns);
    ~ExcelSnapshot();
    ExcelSnapshot(const ExcelSnapshot &);
    ExcelSnapshot &operator=(const ExcelSnapshot &);

    qsizetype rowCount() const;
    qsizetype columnCount() const;

private:
    struct Data;
    friend bool writeExcel(const ExcelSnapshot &, const QString &, QString *,
                           const std::function<void(qsizetype)> &);
    std::shared_ptr<const Data> d;
};

// Writes the visible columns' captions as the header row and then every row
// of the snapshot as a real .xlsx file: numbers as numbers (with the field's
// display format), dates as dates, texts as texts, check boxes as their
// value, pictures and custom cells as the value or text behind them. ".xlsx"
// is added when the name has no extension. False with a reason when the file
// cannot be written; no half-written file is left behind. `progress`, when
// given, is told now and then how many rows are written, from the thread
// that writes.
bool writeExcel(const ExcelSnapshot &snapshot, const QString &fileName, QString *error = nullptr,
                const std::function<void(qsizetype rows)> &progress = {});

// The same, from the grid as it is now.
bool writeExcel(const GridModel &model, const QList<int> &visibleColumns, const QString &fileName,
                QString *error = nullptr);

} // namespace zelvora::grid
