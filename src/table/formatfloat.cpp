/*
 * Turns a double into text by a number pattern. SayiDeseniniOku reads the pattern's first section
 * into literal prefix and suffix text and digit counts. FormatFloat takes the value's magnitude to
 * a 15-digit decimal string and rounds that text half up at maxDec decimals. It then trims and
 * pads the parts as the counts ask and joins them with the locale's separators. The rounding works
 * on the digit text, not on the double, so a value stored just below a half still rounds the way
 * it is written.
 */
#include "table/formatfloat.h"

#include <algorithm>
#include <cmath>

namespace zelvora {

namespace {

bool isPlaceholder(QChar c)
{
    // These four characters are placeholders; anything else at either end of the section stays as
    // literal prefix or suffix text.
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

} // namespace

SayiDeseni SayiDeseniniOku(const QString &pattern)
{
    const qsizetype semicolon = pattern.indexOf(QLatin1Char(';'));
    // Anything after the first ';' is ignored, so "0.00;(0.00)" is read as "0.00".
    const QStringView section = QStringView(pattern).left(semicolon < 0 ? pattern.size() : semicolon);
    SayiDeseni p;
    qsizetype begin = 0;
    while (begin < section.size() && !isPlaceholder(section[begin]))
        ++begin;
    qsizetype end = section.size();
    // Literal characters between placeholders stay inside the loop range but match no branch, so
    // "#x0" shows no x.
    while (end > begin && !isPlaceholder(section[end - 1]))
        --end;
    p.prefix = section.left(begin).toString();
    p.suffix = section.mid(end).toString();
    p.placeholders = begin < end;
    bool afterPoint = false;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // Any number of commas before the point only turns grouping on, and grouping is always
            // by three; a comma after the point asks for nothing.
            if (!afterPoint)
                p.thousands = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++p.minDec;
                ++p.maxDec;
            } else {
                ++p.minInt;
            }
        } else if (c == QLatin1Char('#')) {
            // A '#' before the point changes no count, since integer digits are shown in any case.
            if (afterPoint)
                ++p.maxDec;
        }
    }
    // '0' placeholders are right-aligned in the integer part; a lone '#' before
    // a '0' does not force anything.
    return p;
}

QString FormatFloat(const QString &pattern, double value, const QLocale &locale)
{
    // NaN and the infinities ignore the pattern, prefix and suffix included.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const SayiDeseni p = SayiDeseniniOku(pattern);

    // 15 significant digits, the precision a double reliably carries.
    QString digits;
    int pointPos = 1; // digits before the decimal point
    const double magnitude = std::fabs(value);
    if (magnitude != 0) {
        // Fourteen decimals in scientific form give 15 significant digits: 2.675 gives digits
        // "267500000000000" and pointPos 1.
        const QString sci = QString::number(magnitude, 'e', 14); // d.dddddddddddddde+XX
        const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
        digits = sci.left(ePos);
        digits.remove(QLatin1Char('.'));
        pointPos = sci.mid(ePos + 1).toInt() + 1;
    } else {
        digits = QStringLiteral("0");
    }
    // Make the digit string cover [point-?, point + maxDec + 1].
    if (pointPos <= 0) {
        // For 0.004 the exponent is -3 and pointPos is -2, so three zeros are prepended and
        // pointPos becomes 1.
        digits.prepend(QString(-pointPos + 1, QLatin1Char('0')));
        pointPos = 1;
    }
    // digits[keep] is the first dropped digit. For 2.675 at two decimals, keep is 3 and digits[3]
    // is '5', so "267" becomes "268".
    const qsizetype keep = pointPos + p.maxDec;
    if (digits.size() < keep + 1)
        digits.append(QString(keep + 1 - digits.size(), QLatin1Char('0')));
    const bool roundUp = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (roundUp) {
        qsizetype i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // Every kept digit was 9: 9.996 at two decimals gives "1000" with pointPos 2, which reads
        // as 10.00.
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointPos;
        }
    }
    QString intPart = digits.left(pointPos);
    QString decPart = digits.mid(pointPos);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // A zero integer part is emptied so that minInt alone decides on a leading 0; "#.00" shows 0.5
    // as ".50".
    if (intPart == QLatin1String("0"))
        intPart.clear();
    // Trailing zeros beyond the count of '0's are dropped, so '#' decimals appear only when they
    // are needed.
    while (decPart.size() > p.minDec && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // This is checked before padding, so -0.001 at two decimals gets no minus sign.
    const bool isZero = intPart.isEmpty() && std::all_of(decPart.cbegin(), decPart.cend(),
                                                         [](QChar c) { return c == QLatin1Char('0'); });
    if (intPart.size() < p.minInt)
        intPart.prepend(QString(p.minInt - intPart.size(), QLatin1Char('0')));
    if (p.thousands && intPart.size() > 3) {
        const QString sep = locale.groupSeparator();
        // Separators go in every three digits from the right, moving leftwards so that earlier
        // insertions don't shift later positions.
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, sep);
    }
    QString text = p.prefix + intPart;
    if (!decPart.isEmpty())
        text += locale.decimalPoint() + decPart;
    text += p.suffix;
    if (value < 0 && !isZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace zelvora
