#include "app/ceviriler.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace zelvora {

namespace {

// Texts Qt's Turkish catalogue of this Qt generation lacks: the kinds the
// file dialog writes beside each entry ("Folder") moved to a context of their
// own that the catalogue does not know yet.
class EksikQtCevirileri final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct
        {
            const char *ingilizce;
            const char16_t *turkce;
        } metinler[] = {{"Folder", u"Klasör"},  {"File Folder", u"Dosya Klasörü"},
                        {"Drive", u"Sürücü"},   {"Shortcut", u"Kısayol"},
                        {"Alias", u"Takma Ad"}, {"Unknown", u"Bilinmiyor"}};
        for (const auto &m : metinler) {
            if (qstrcmp(sourceText, m.ingilizce) == 0)
                return QString::fromUtf16(m.turkce);
        }
        return QString();
    }
};

} // namespace

bool QtCevirileriniYukle(QCoreApplication *app, const QString &folder)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // "qt" is the catalogue that brings in every module's file; some
    // distributions ship only the modules' own files, of which the widgets
    // need "qtbase".
    for (const QString &catalogue : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        auto *translator = new QTranslator(app);
        if (translator->load(turkish, catalogue, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            QCoreApplication::installTranslator(new EksikQtCevirileri(app));
            return true;
        }
        delete translator;
    }
    return false;
}

} // namespace zelvora
