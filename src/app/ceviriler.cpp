#include "app/ceviriler.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace zelvora {

bool QtCevirileriniYukle(QCoreApplication *app, const QString &folder)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // "qt" is the catalogue that brings in every module's file; some
    // distributions ship only the modules' own files, of which the widgets
    // need "qtbase".
    for (const QString &catalogue : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        auto *translator = new QTranslator(app);
        if (translator->load(turkish, catalogue, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

} // namespace zelvora
