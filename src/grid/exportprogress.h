#pragma once

#include <QFrame>

class QLabel;

namespace zelvora {
class MesgulGostergesi;
}

namespace zelvora::grid {

class ExcelSnapshot;

// Shown over a window while a long Excel export is written: the program's
// busy indicator and how many of the rows are written. Application modal, so
// nothing can be clicked or closed meanwhile, while every window goes on
// painting.
class ExportProgress final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportProgress)

public:
    ExportProgress(QWidget *over, qsizetype rows);
    ~ExportProgress() override;

    void setWritten(qsizetype rows);

private:
    MesgulGostergesi *m_busy;
    QLabel *m_label;
    qsizetype m_rows;
};

// Writes the snapshot on a worker and returns when the file is written, with
// the event loop running meanwhile; ExportProgress shows once the writing has
// taken longer than `showAfterMs`. The same answer as writeExcel().
bool writeExcelWaiting(QWidget *over, const ExcelSnapshot &snapshot, const QString &fileName, QString *error,
                       int showAfterMs = 250);

} // namespace zelvora::grid
