#include "app/ceviriler.h"
#include "app/form1.h"
#include "app/zirconstyle.h"
#include "service/errorhandler.h"
#include "table/bellekayari.h"
#include "ui/masaustuseams.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <exception>

#include <unistd.h>

namespace {

// An error that escapes an event handler is shown by the general error
// handler instead of taking the program down; the event counts as unhandled.
class ZelvoraApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            const bool sonuc = QApplication::notify(receiver, event);
            if (olcum && event->type() == QEvent::Paint)
                girisBoyandiysaCik(receiver);
            return sonuc;
        } catch (...) {
            zelvora::GenelHataGoster(std::current_exception());
            return false;
        }
    }

    // ZELVORA_ACILIS_OLCUMU=1 (bench/bench_acilis): the program ends as soon
    // as the login window is on the screen, so its start-up can be timed from
    // outside.
    const bool olcum = qEnvironmentVariableIntValue("ZELVORA_ACILIS_OLCUMU") == 1;

private:
    void girisBoyandiysaCik(QObject *receiver)
    {
        const auto *widget = qobject_cast<QWidget *>(receiver);
        if (!widget || !widget->window()->inherits("zelvora::Tgirisform"))
            return;
        // The window is flushed to the screen when this round of painting
        // ends; the timer runs after that.
        QTimer::singleShot(0, [] {
            std::fflush(nullptr);
            ::_exit(0);
        });
    }
};

} // namespace

int main(int argc, char *argv[])
{
    zelvora::BuyukSonuclarIcinBellek();
    ZelvoraApplication app(argc, argv);
    zelvora::MasaustuSeams masaustu;
    zelvora::Seams::install(&masaustu);
    QApplication::setApplicationName(QStringLiteral("Zelvora B2B"));
    // Before any window, so Qt's own dialogs and menus are built in Turkish.
    zelvora::QtCevirileriniYukle(&app);

    auto *style = new zelvora::ZirconStyle;
    QApplication::setStyle(style); // the application takes it
    QApplication::setPalette(style->standardPalette());
    QApplication::setFont(zelvora::ZirconYazisi(13));

    zelvora::TForm1 form1;
    // Where no window manager honours "maximized" (a kiosk session), the
    // window still starts at the size of the screen.
    if (const QScreen *screen = form1.screen())
        form1.resize(screen->availableSize());
    form1.showMaximized();
    return app.exec();
}
