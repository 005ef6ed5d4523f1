#include "ui/masaustuseams.h"

#include "ui/mesajgoster.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace zelvora {

MasaustuSeams::~MasaustuSeams() = default;

QString MasaustuSeams::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                    const QString &filter)
{
    // Qt would read "Excel|*.xls*" as one pattern and list no workbook.
    return QFileDialog::getSaveFileName(parent, caption, directory, QtDosyaSuzgeci(filter));
}

int MasaustuSeams::execMessageDialog(const MesajIstegi &request)
{
    return MesajFormuCalistir(request);
}

void MasaustuSeams::showMessage(const QString &text)
{
    OdakKoruyucu odak;
    // The window it stays in front of may close meanwhile and take the box along.
    QPointer<TDuzMesajKutusu> kutu = new TDuzMesajKutusu(text, odak.pencere());
    kutu->exec();
    delete kutu;
}

void MasaustuSeams::showErrorBox(const QString &text)
{
    OdakKoruyucu odak;
    // The caption the toolkit's own boxes carry: the application title.
    QPointer<QMessageBox> kutu =
        new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                        QMessageBox::NoButton, odak.pencere());
    // Error texts come from the server and the network; never read them as markup.
    kutu->setTextFormat(Qt::PlainText);
    kutu->addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    kutu->setWindowModality(Qt::ApplicationModal);
    QTimer::singleShot(0, kutu, [kutu] { OneGetir(kutu); });
    kutu->exec();
    delete kutu;
}

void MasaustuSeams::playSound(SystemSound sound)
{
    // Linux desktops have no per-kind system sounds; the bell is what there is.
    Q_UNUSED(sound)
    QApplication::beep();
}

} // namespace zelvora
