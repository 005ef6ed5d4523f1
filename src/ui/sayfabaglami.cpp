/*
 * Finds which tab of the page control holds a widget, either the page itself or something inside
 * it, then captions that tab or brings it forward. A missing control, a null widget or no matching
 * tab leaves everything as it was.
 */
#include "ui/sayfabaglami.h"

namespace zelvora {

namespace {

int sekmeSirasi(const QTabWidget *sayfalar, const QWidget *icerik)
{
    if (!sayfalar || !icerik)
        return -1;
    for (int i = 0; i < sayfalar->count(); ++i) {
        const QWidget *sayfa = sayfalar->widget(i);
        // A widget nested anywhere inside a page counts, so a grid several levels deep on a page
        // finds that page's tab.
        if (sayfa == icerik || sayfa->isAncestorOf(icerik))
            return i;
    }
    return -1;
}

} // namespace

void SayfaBaglami::sekmeBasligiYaz(const QWidget *icerik, const QString &baslik) const
{
    const int sira = sekmeSirasi(sayfalar, icerik);
    if (sira >= 0)
        sayfalar->setTabText(sira, baslik);
}

void SayfaBaglami::sekmeyiOneGetir(const QWidget *icerik) const
{
    const int sira = sekmeSirasi(sayfalar, icerik);
    if (sira >= 0)
        sayfalar->setCurrentIndex(sira);
}

} // namespace zelvora
