/*
 * Shows a web page in a modal window with a "Kapat" bar below it. The constructor asks
 * GomuluTarayici for an embedded browser and puts a note in its place when none comes back. Git
 * then either navigates that browser or hands the address to the desktop through Seams, and it
 * keeps the address for adres() in both cases.
 */
#include "requests/formistekyeni.h"

#include "browser/gomulutarayici.h"
#include "service/seams.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvora {

struct Tformistekyeni::Private
{
    QWidget *sitem = nullptr; // the browser, or a note where there is none
    QPushButton *Button1 = nullptr;
    QUrl adres;
};

Tformistekyeni::Tformistekyeni(QWidget *owner) : QDialog(owner), d(std::make_unique<Private>())
{
    setModal(true);

    // A null return means there is no embedded browser; after this block d->sitem is never null.
    d->sitem = GomuluTarayici(Seams::current().dagitim().sunucuSertifikasi, this);
    if (!d->sitem) {
        // The page still reaches the user, in the desktop's browser.
        auto *not_ = new QLabel(QStringLiteral("Sayfa program içinde gösterilemiyor; bilgisayarınızın "
                                               "tarayıcısında açılıyor."),
                                this);
        not_->setObjectName(QStringLiteral("tarayiciYok"));
        not_->setAlignment(Qt::AlignCenter);
        not_->setWordWrap(true);
        d->sitem = not_;
    }

    d->Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    d->Button1->setObjectName(QStringLiteral("Button1"));
    // Kapat does not become the default button, so Enter does not close the window.
    d->Button1->setAutoDefault(false);
    connect(d->Button1, &QPushButton::clicked, this, &Tformistekyeni::Button1Click);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 6);
    bar->addWidget(d->Button1);
    bar->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->sitem, 1);
    layout->addLayout(bar);

    resize(780, 555);
    // Centred on the screen, not on the owner: the login may already be hidden.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // geometry() already has the 780×555 size from resize, so centring this rectangle centres
        // the whole window.
        QRect area = geometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

Tformistekyeni::~Tformistekyeni() = default;

void Tformistekyeni::Git(const QUrl &address)
{
    d->adres = address;
    // The note label is the marker that no browser was made.
    if (qobject_cast<QLabel *>(d->sitem))
        Seams::current().openUrl(address);
    else
        TarayiciyaGit(d->sitem, address);
}

QUrl Tformistekyeni::adres() const
{
    return d->adres;
}

void Tformistekyeni::Button1Click()
{
    close();
}

} // namespace zelvora
