#pragma once

#include <QLocale>
#include <QString>

namespace zelvora {

// Number patterns as the screens write them ("#,###,##0.00"): '0' forces a
// digit, '#' allows one, ',' asks for thousands separators, '.' marks the
// decimals. Separators come from the locale, so Turkish users read 1.234,56.
// The value is first taken to 15 significant digits and then rounded half away
// from zero, so 2.675 shows as 2.68 although its binary double lies just below.
QString FormatFloat(const QString &pattern, double value, const QLocale &locale = QLocale());

// A pattern's first section as FormatFloat reads it: the literal text before
// and after the placeholders, and what the placeholders ask for.
struct SayiDeseni
{
    QString prefix;
    QString suffix;
    int minInt = 0; // '0's before the point
    int minDec = 0; // '0's after it
    int maxDec = 0; // '0's and '#'s after it
    bool thousands = false;
    bool placeholders = false; // false: the pattern is literal text only
};
SayiDeseni SayiDeseniniOku(const QString &pattern);

} // namespace zelvora
