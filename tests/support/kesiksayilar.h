#pragma once

#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/gridmodel.h"

#include <QStringList>
#include <QTableView>

// The number cells on screen that show only part of their value ("12.3…"),
// as "FIELD: whole value"; empty when every amount and count reads whole.
inline QStringList KesikSayilar(zelvora::grid::Grid *grid)
{
    QStringList kesik;
    auto *delegate = qobject_cast<zelvora::grid::GridDelegate *>(grid->view()->itemDelegate());
    zelvora::grid::GridModel *model = grid->model();
    if (!delegate || !model)
        return {QStringLiteral("no grid delegate")};
    QTableView *view = grid->view();
    const int ilk = view->rowAt(0);
    int son = view->rowAt(view->viewport()->height() - 1);
    if (son < 0)
        son = model->rowCount() - 1;
    for (int sutun = 0; sutun < model->columnCount(); ++sutun) {
        if (view->isColumnHidden(sutun) || !model->isNumericColumn(sutun))
            continue;
        for (int satir = qMax(0, ilk); satir <= son; ++satir) {
            const QString metin = delegate->cutText(model->index(satir, sutun));
            if (!metin.isEmpty())
                kesik << model->columns().at(sutun).field + QStringLiteral(": ") + metin;
        }
    }
    return kesik;
}
