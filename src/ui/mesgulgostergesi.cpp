/*
 * Plays an animation made of frames that MesgulGostergesi gets from MesgulKareleri, drawn at a
 * fixed 28×27 size. A basic timer advances one frame on each tick and triggers a repaint. The
 * timer runs only while the widget is shown, and the widget starts hidden, so the animation costs
 * nothing at rest.
 */
#include "ui/mesgulgostergesi.h"

#include "ui/resimler.h"

#include <QPainter>
#include <QTimerEvent>

namespace zelvora {

namespace {
const QSize boyut(28, 27);
// A 90 ms tick gives about 11 frames a second.
constexpr int kareMs = 90;
} // namespace

MesgulGostergesi::MesgulGostergesi(QWidget *parent) : QWidget(parent), m_kareler(MesgulKareleri(boyut))
{
    setFixedSize(boyut);
    setVisible(false);
}

MesgulGostergesi::~MesgulGostergesi() = default;

QSize MesgulGostergesi::sizeHint() const
{
    return boyut;
}

void MesgulGostergesi::paintEvent(QPaintEvent *)
{
    // With no frames, nothing is painted.
    if (m_kareler.isEmpty())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_kareler.at(m_kare % m_kareler.size()));
}

void MesgulGostergesi::timerEvent(QTimerEvent *event)
{
    // Ticks from timers other than this widget's own go to the base class.
    if (event->timerId() != m_zamanlayici.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The index wraps around the frame count; for example, with 8 frames, frame 7 goes to 0. qMax
    // avoids dividing by zero when the list is empty.
    m_kare = (m_kare + 1) % qMax(1, int(m_kareler.size()));
    update();
}

void MesgulGostergesi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_kare is not reset here, so a reshown indicator carries on from the frame where it stopped.
    m_zamanlayici.start(kareMs, this);
}

void MesgulGostergesi::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_zamanlayici.stop();
}

} // namespace zelvora
