#include "promotions/hexcoz.h"

namespace zelvora {

namespace {

// -1 for anything but 0-9, A-F and a-f: blanks and signs, which a lenient
// number reader would let through, are no digits of a picture either.
int hexRakami(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> HexCoz(const QString &metin)
{
    QByteArray baytlar;
    baytlar.reserve((metin.size() + 1) / 2);
    for (qsizetype i = 0; i < metin.size(); i += 2) {
        const int ust = hexRakami(metin.at(i));
        if (ust < 0)
            return std::nullopt;
        if (i + 1 == metin.size()) {
            baytlar.append(char(ust));
            break;
        }
        const int alt = hexRakami(metin.at(i + 1));
        if (alt < 0)
            return std::nullopt;
        baytlar.append(char(ust * 16 + alt));
    }
    return baytlar;
}

} // namespace zelvora
