#include "ui/ekranyardimcilari.h"

#include <QFontDatabase>
#include <QHash>

namespace zelvora {

namespace {

// The first of the family and its stand-ins that is installed, looked up
// once: a family that is missing sends every new size and weight through
// the font system's fallback search, which was a good part of the time
// before the login window first painted.
QString kuruluAile(const QString &family)
{
    static QHash<QString, QString> bulunan;
    const auto it = bulunan.constFind(family);
    if (it != bulunan.constEnd())
        return *it;
    QString aile = family;
    for (const QString &aday : {family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
        if (QFontDatabase::hasFamily(aday)) {
            aile = aday;
            break;
        }
    }
    bulunan.insert(family, aile);
    return aile;
}

QFont font(const QString &family, int pixels, bool bold)
{
    QFont f;
    f.setFamilies({kuruluAile(family), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

QFont tahoma(int pixels, bool bold)
{
    return font(QStringLiteral("Tahoma"), pixels, bold);
}

QFont arial(int pixels, bool bold)
{
    return font(QStringLiteral("Arial"), pixels, bold);
}

QValidator::State BuyukHarf::validate(QString &input, int &pos) const
{
    const QString upper = input.toUpper();
    if (upper.size() != input.size())
        pos = int(qMin<qsizetype>(pos, upper.size()));
    input = upper;
    return Acceptable;
}

} // namespace zelvora
