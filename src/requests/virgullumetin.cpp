/*
 * Splits a multi-line box's text into lines and joins lines into one comma-separated text, quoting
 * only the lines that need it.
 */
#include "requests/virgullumetin.h"

namespace zelvora {

namespace {

// True when the line holds a character with code 32 or below (a blank or a control character), a
// comma or a double quote; "A B" needs quotes, "AB" does not.
bool tirnakIster(const QString &satir)
{
    for (const QChar c : satir) {
        if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

} // namespace

QStringList SatirlaraBol(const QString &metin)
{
    if (metin.isEmpty())
        return {};
    QString duz = metin;
    duz.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList satirlar = duz.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives a, b and an empty item; dropping that item leaves a, b.
    if (duz.endsWith(QLatin1Char('\n')))
        satirlar.removeLast();
    return satirlar;
}

QString VirgulluMetin(const QStringList &satirlar)
{
    QStringList ogeler;
    ogeler.reserve(satirlar.size());
    for (const QString &satir : satirlar) {
        if (!tirnakIster(satir)) {
            ogeler << satir;
            continue;
        }
        QString ic = satir;
        ic.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        ogeler << QLatin1Char('"') + ic + QLatin1Char('"');
    }
    return ogeler.join(QLatin1Char(','));
}

} // namespace zelvora
