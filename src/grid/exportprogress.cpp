/*
 * Writes an Excel file on a background job while the calling thread waits in a local event loop.
 * writeExcelWaiting starts writeExcel on a snapshot, and an ExportProgress panel over the window
 * shows the percentage written. The job only stores its row count in an atomic, a 100 ms timer
 * copies that count into the panel, and the job's completion quits the loop; the panel is then
 * deleted and the outcome returned.
 */
#include "grid/exportprogress.h"

#include "grid/excelexport.h"
#include "service/arkada.h"
#include "ui/ekranyardimcilari.h"
#include "ui/mesgulgostergesi.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>

namespace zelvora::grid {

ExportProgress::ExportProgress(QWidget *over, qsizetype rows)
    : QFrame(over ? over->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_rows(rows)
{
    // Application-modal so that no other window takes input while the export runs.
    setWindowModality(Qt::ApplicationModal);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(150, 156, 166)); // the grid's popups' border
    setPalette(pal);
    m_busy = new MesgulGostergesi(this);
    m_label = new QLabel(this);
    m_label->setFont(tahoma(13));
    QPalette text = m_label->palette();
    text.setColor(QPalette::WindowText, QColor(33, 37, 41));
    m_label->setPalette(text);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 20, 12);
    layout->setSpacing(12);
    layout->addWidget(m_busy);
    layout->addWidget(m_label, 1);
    m_busy->show();
    setWritten(0);
    setFixedSize(320, 56);
    if (QWidget *window = parentWidget())
        move(window->geometry().center() - rect().center());
}

ExportProgress::~ExportProgress() = default;

void ExportProgress::setWritten(qsizetype rows)
{
    // Percent of m_rows, capped at 100; with no rows it shows 100. For example, 512 of 2048 rows
    // gives 25.
    const int percent = m_rows > 0 ? int(qMin<qsizetype>(100, rows * 100 / m_rows)) : 100;
    m_label->setText(QStringLiteral("Excel dosyası yazılıyor... %%1").arg(percent));
}

bool writeExcelWaiting(QWidget *over, const ExcelSnapshot &snapshot, const QString &fileName, QString *error,
                       int showAfterMs)
{
    // Filled on the worker, read here only after the worker has ended.
    struct Outcome
    {
        std::atomic<qsizetype> written{0};
        bool ok = false;
        QString error;
    };
    // Shared with the job's lambdas so it stays alive while either side still uses it.
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    // The window it covers may close meanwhile and take it along.
    QPointer<ExportProgress> progress = new ExportProgress(over, snapshot.rowCount());
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (progress)
            progress->setWritten(outcome->written.load(std::memory_order_relaxed));
    });
    tick.start();
    if (showAfterMs <= 0) {
        progress->show();
    } else {
        // A short export is over before the panel would be seen.
        QTimer::singleShot(showAfterMs, &loop, [&] {
            if (progress)
                progress->show();
        });
    }
    // The snapshot is captured by value; its copies share the same data, so the job never reads
    // the live grid.
    ArkadaCalistir([snapshot, fileName, outcome] {
        outcome->ok = writeExcel(snapshot, fileName, &outcome->error, [outcome](qsizetype rows) {
            outcome->written.store(rows, std::memory_order_relaxed);
        });
    })->Await(&loop, [&loop] { loop.quit(); });
    loop.exec();
    // The QPointer is null if the window already took the panel along, and deleting null does
    // nothing.
    delete progress.data();
    if (error)
        *error = outcome->error;
    return outcome->ok;
}

} // namespace zelvora::grid
