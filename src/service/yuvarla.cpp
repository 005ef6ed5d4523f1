#include "service/yuvarla.h"

#include "table/formatfloat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zelvora {

double Yuvarla(double x)
{
    if (!std::isfinite(x) || x == 0)
        return x;
    // The digits FormatFloat works from: 15 significant ones, which is what
    // makes 2.675 (stored just below) come out as 2.68. Done on bytes with
    // the locale-free conversions: totals add up tens of thousands of lines,
    // and building texts and a locale for every addition showed.
    char sci[40];
    const auto yazilan =
        std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific, 14);
    if (yazilan.ec != std::errc())
        return x;
    const std::string_view metin(sci, size_t(yazilan.ptr - sci)); // d.dddddddddddddde±XX
    const size_t e = metin.find('e');
    std::string rakamlar;
    rakamlar.reserve(32);
    for (size_t i = 0; i < e; ++i) {
        if (metin[i] != '.')
            rakamlar.push_back(metin[i]);
    }
    int us = 0;
    std::from_chars(metin.data() + e + (metin[e + 1] == '+' ? 2 : 1), metin.data() + metin.size(), us);
    long nokta = long(us) + 1; // digits before the decimal point
    if (nokta <= 0) {
        rakamlar.insert(0, size_t(1 - nokta), '0');
        nokta = 1;
    }
    const size_t tut = size_t(nokta) + 2;
    if (rakamlar.size() < tut + 1)
        rakamlar.append(tut + 1 - rakamlar.size(), '0');
    const bool yukari = rakamlar[tut] >= '5';
    rakamlar.resize(tut);
    if (yukari) {
        long i = long(tut) - 1;
        for (; i >= 0; --i) {
            if (rakamlar[size_t(i)] == '9') {
                rakamlar[size_t(i)] = '0';
            } else {
                ++rakamlar[size_t(i)];
                break;
            }
        }
        if (i < 0) {
            rakamlar.insert(rakamlar.begin(), '1');
            ++nokta;
        }
    }
    rakamlar.insert(size_t(nokta), 1, '.');
    double sonuc = 0;
    const auto okunan = std::from_chars(rakamlar.data(), rakamlar.data() + rakamlar.size(), sonuc);
    if (okunan.ec != std::errc())
        return x;
    return x < 0 ? -sonuc : sonuc;
}

double Yuvarla(double x, const QLocale &locale)
{
    if (!std::isfinite(x))
        return x;
    // No digit is forced before the separator: 0.5 becomes ",50" in Turkish,
    // which the locale reads back all the same.
    QString text = FormatFloat(QStringLiteral("#,###,##.00"), x, locale);
    text.remove(locale.groupSeparator());
    bool ok = false;
    const double rounded = locale.toDouble(text, &ok);
    return ok ? rounded : x;
}

} // namespace zelvora
