/*
 * RadyoGrubu fills a group box with radio buttons and records a value next to each one. The
 * buttons sit in a vertical layout ahead of a trailing stretch, and each joins a QButtonGroup
 * under an id equal to its index. Because of that, the group's checked id serves directly as an
 * index into both the buttons and their values.
 */
#include "ui/radyogrubu.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelvora {

RadyoGrubu::RadyoGrubu(const QString &baslik, QWidget *parent)
    : QGroupBox(baslik, parent), m_yerlesim(new QVBoxLayout(this)), m_grup(new QButtonGroup(this))
{
    m_yerlesim->setContentsMargins(8, 4, 8, 4);
    m_yerlesim->setSpacing(2);
    m_yerlesim->addStretch(1);
    // QButtonGroup emits idClicked only on a click, not on setChecked, so a selection made by the
    // program does not fire tiklandi.
    connect(m_grup, &QButtonGroup::idClicked, this, [this](int) { Q_EMIT tiklandi(); });
}

RadyoGrubu::~RadyoGrubu() = default;

void RadyoGrubu::temizle()
{
    for (QRadioButton *dugme : std::as_const(m_dugmeler)) {
        // Each button is removed from the group before it is deleted, so no stale id remains in
        // the group.
        m_grup->removeButton(dugme);
        delete dugme;
    }
    m_dugmeler.clear();
    m_degerler.clear();
}

void RadyoGrubu::ekle(const QString &baslik, int deger)
{
    auto *dugme = new QRadioButton(baslik, this);
    // The id is the index the button is about to take. After temizle, ids start again at 0.
    m_grup->addButton(dugme, int(m_dugmeler.size()));
    // Before the stretch, which stays last.
    m_yerlesim->insertWidget(m_yerlesim->count() - 1, dugme);
    m_dugmeler.append(dugme);
    m_degerler.append(deger);
}

int RadyoGrubu::secili() const
{
    // checkedId returns -1 when no button is checked.
    return m_grup->checkedId();
}

void RadyoGrubu::setSecili(int sira)
{
    if (sira < 0 || sira >= adet()) {
        // An exclusive group keeps one button checked; let go for a moment.
        if (QAbstractButton *isaretli = m_grup->checkedButton()) {
            // An exclusive group refuses to uncheck its only checked button, so exclusivity is
            // lifted just long enough to clear it.
            m_grup->setExclusive(false);
            isaretli->setChecked(false);
            m_grup->setExclusive(true);
        }
        return;
    }
    m_dugmeler.at(sira)->setChecked(true);
}

int RadyoGrubu::seciliDeger(int yoksa) const
{
    const int sira = secili();
    // m_degerler runs parallel to m_dugmeler, so the same index finds the value.
    return sira >= 0 ? m_degerler.at(sira) : yoksa;
}

} // namespace zelvora
