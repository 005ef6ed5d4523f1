#pragma once

#include <QApplication>
#include <QEvent>

#include <functional>

// Catches every window of class W as it is shown: `oku` notes what it shows
// while it is up, then `kapat` runs from the event loop, by default the
// window's "Kapat", so that its modal run ends.
template<typename W> class PencereYakalayici final : public QObject
{
public:
    explicit PencereYakalayici(std::function<void(W *)> oku,
                               std::function<void(W *)> kapat = &W::Button1Click)
        : m_oku(std::move(oku)), m_kapat(std::move(kapat))
    {
        qApp->installEventFilter(this);
    }
    ~PencereYakalayici() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(PencereYakalayici)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *pencere = qobject_cast<W *>(watched);
        if (!pencere)
            return false;
        m_oku(pencere);
        QMetaObject::invokeMethod(
            pencere, [pencere, kapat = m_kapat] { kapat(pencere); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(W *)> m_oku;
    std::function<void(W *)> m_kapat;
};
