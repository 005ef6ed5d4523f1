#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

// A user at the keyboard in front of the program's modal boxes. Whenever one
// is up it notes how the box looks and presses Enter the way a real key
// arrives: into the window that has the focus. A box that never gets the
// focus is counted as missed and closed by its first button, so the test
// goes on and can say so.
class KutuCevaplayici final : public QObject
{
public:
    struct Kutu
    {
        QString sinif;
        QString metin;
        Qt::WindowModality modalite = Qt::NonModal;
        QWidget *onunde = nullptr; // the window it stays in front of
        QPoint merkez;             // of the frame
        QPoint ekranMerkezi;       // of the available screen
        bool odakta = false;       // it had the focus when Enter was pressed
    };

    KutuCevaplayici()
    {
        m_zamanlayici.setInterval(20);
        QObject::connect(&m_zamanlayici, &QTimer::timeout, this, [this] { bak(); });
        m_zamanlayici.start();
    }

    const QList<Kutu> &kutular() const { return m_kutular; }
    int kacirilan() const { return m_kacirilan; }

private:
    static QString metniOf(QWidget *kutu)
    {
        if (auto *mesaj = qobject_cast<QMessageBox *>(kutu))
            return mesaj->text();
        const QList<QLabel *> etiketler = kutu->findChildren<QLabel *>();
        for (const QLabel *etiket : etiketler) {
            if (!etiket->text().isEmpty())
                return etiket->text();
        }
        return QString();
    }

    void bak()
    {
        QWidget *kutu = QApplication::activeModalWidget();
        if (!kutu || !kutu->isVisible())
            return;
        if (kutu != m_son) {
            m_son = kutu;
            m_bekleme = 0;
            Kutu k;
            k.sinif = QString::fromLatin1(kutu->metaObject()->className());
            k.metin = metniOf(kutu);
            k.modalite = kutu->windowModality();
            k.onunde = kutu->parentWidget() ? kutu->parentWidget()->window() : nullptr;
            k.merkez = kutu->frameGeometry().center();
            if (const QScreen *ekran = kutu->screen())
                k.ekranMerkezi = ekran->availableGeometry().center();
            m_kutular.append(k);
        }
        QWindow *odak = QGuiApplication::focusWindow();
        if (odak && odak == kutu->windowHandle()) {
            m_kutular.last().odakta = true;
            QTest::keyClick(odak, Qt::Key_Return);
            return;
        }
        // Half a second without the focus: a real user's Enter would be lost.
        if (++m_bekleme < 25)
            return;
        ++m_kacirilan;
        if (auto *mesaj = qobject_cast<QMessageBox *>(kutu); mesaj && !mesaj->buttons().isEmpty())
            mesaj->buttons().constFirst()->click();
        else if (auto *dialog = qobject_cast<QDialog *>(kutu))
            dialog->accept();
    }

    QTimer m_zamanlayici;
    QPointer<QWidget> m_son;
    int m_bekleme = 0;
    QList<Kutu> m_kutular;
    int m_kacirilan = 0;
};
