#include "browser/gomulutarayici.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcTarayiciYukle, "zelvora.browser", QtWarningMsg)

namespace zelvora {

namespace {

using TarayiciYap = QWidget *(*)(const QString &sunucuSertifikasi, QWidget *parent);

QtMessageHandler oncekiIsleyici = nullptr;

// Qt WebEngine warns, while it loads and sets up its first view, that it was
// loaded after the application object and asks for an attribute that only
// applies before it; the module does the set-up those warnings are about.
void gecGecYuklemeUyarilari(QtMsgType tur, const QMessageLogContext &baglam, const QString &metin)
{
    if (tur == QtWarningMsg &&
        (metin.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")) ||
         metin.startsWith(QLatin1String("Attribute Qt::AA_ShareOpenGLContexts must be set"))))
        return;
    if (oncekiIsleyici)
        oncekiIsleyici(tur, baglam, metin);
    else
        qt_message_output(tur, baglam, metin);
}

bool YardimciSurecVar()
{
    const QString yol = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!yol.isEmpty())
        return QFileInfo(yol).isExecutable();
    return QFileInfo(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                     QStringLiteral("/QtWebEngineProcess"))
        .isExecutable();
}

// Loaded once and kept: the browser cannot be unloaded while it lives.
TarayiciYap Yapici()
{
    static const TarayiciYap yapici = []() -> TarayiciYap {
        const QStringList yerler{QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/libzelvora_tarayici.so"),
                                 QStringLiteral(ZELVORA_TARAYICI_MODULU)};
        for (const QString &yer : yerler) {
            if (!QFileInfo::exists(yer))
                continue;
            auto *modul = new QLibrary(yer);
            oncekiIsleyici = qInstallMessageHandler(gecGecYuklemeUyarilari);
            modul->load();
            qInstallMessageHandler(oncekiIsleyici);
            if (auto yap = reinterpret_cast<TarayiciYap>(modul->resolve("zelvoraTarayiciYap")))
                return yap;
            qCWarning(lcTarayiciYukle) << "browser module not usable:" << modul->errorString();
            delete modul;
        }
        qCWarning(lcTarayiciYukle) << "no browser module in" << yerler;
        return nullptr;
    }();
    return yapici;
}

} // namespace

bool GomuluTarayiciVar()
{
    return YardimciSurecVar() && Yapici();
}

QWidget *GomuluTarayici(const QString &sunucuSertifikasi, QWidget *parent)
{
    if (!GomuluTarayiciVar())
        return nullptr;
    oncekiIsleyici = qInstallMessageHandler(gecGecYuklemeUyarilari);
    QWidget *sitem = Yapici()(sunucuSertifikasi, parent);
    qInstallMessageHandler(oncekiIsleyici);
    return sitem;
}

void TarayiciyaGit(QWidget *tarayici, const QUrl &adres)
{
    // The view's own property; the program knows the view only as a widget.
    if (tarayici)
        tarayici->setProperty("url", adres);
}

} // namespace zelvora
