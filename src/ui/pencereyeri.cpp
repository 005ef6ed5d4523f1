#include "ui/pencereyeri.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zelvora {

// The window's size comes from the full screen geometry, and its vertical position is clamped to
// the available area.
void SahibininEkraninaYerlestir(QWidget *pencere, int sol, int genislikPayi, int yukseklikPayi)
{
    QWidget *sahip = pencere->parentWidget() ? pencere->parentWidget()->window() : nullptr;
    QScreen *ekran = sahip ? sahip->screen() : pencere->screen();
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect alan = ekran->geometry();
    const QRect kullanilabilir = ekran->availableGeometry();
    pencere->resize(alan.width() - genislikPayi, alan.height() - yukseklikPayi);
    const int orta = sahip ? sahip->frameGeometry().center().y() : kullanilabilir.center().y();
    // QRect::bottom is top+height-1, hence the +1. Taking the max keeps std::clamp's upper bound
    // at or above its lower bound even when the window is taller than the area. For example, with
    // an area from 0 to 1039 and a 1000-pixel window, enAlt is 40; an owner centred at 1000 gives
    // 500, which is clamped to 40.
    const int enAlt = std::max(kullanilabilir.top(), kullanilabilir.bottom() + 1 - pencere->height());
    pencere->move(alan.left() + sol, std::clamp(orta - pencere->height() / 2, kullanilabilir.top(), enAlt));
}

} // namespace zelvora
