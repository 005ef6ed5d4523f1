#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// Closes whatever modal window comes up and remembers its class, so a test
// that expects none neither hangs nor passes when one appears.
class ModalBekcisi final
{
public:
    ModalBekcisi()
    {
        m_zamanlayici.setInterval(20);
        QObject::connect(&m_zamanlayici, &QTimer::timeout, &m_zamanlayici, [this] {
            QWidget *pencere = QApplication::activeModalWidget();
            if (!pencere)
                return;
            m_gorulen << QString::fromLatin1(pencere->metaObject()->className());
            pencere->close();
        });
        m_zamanlayici.start();
    }
    Q_DISABLE_COPY_MOVE(ModalBekcisi)

    const QStringList &gorulen() const { return m_gorulen; }

private:
    QTimer m_zamanlayici;
    QStringList m_gorulen;
};
