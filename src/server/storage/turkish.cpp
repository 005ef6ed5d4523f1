#include "server/storage/turkish.h"

#include <QChar>

#include <algorithm>

namespace zelvora::server {

namespace {

// Our own table rather than QCollator: the order must not change with the
// ICU data (or its absence) of whichever machine runs the server.
constexpr char16_t alfabe[] = u"ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";

enum Grup : char32_t
{
    Bosluk = 1,
    Isaret = 2,
    Rakam = 3,
    Harf = 4,
    Diger = 5,
};

// Upper case the Turkish way, circumflexes dropped; other characters as they are.
char16_t turkceBuyuk(char16_t c)
{
    switch (c) {
    case u'i':
    case u'î':
    case u'Î':
        return u'İ';
    case u'ı':
        return u'I';
    case u'â':
    case u'Â':
        return u'A';
    case u'û':
    case u'Û':
        return u'U';
    case u'ç':
        return u'Ç';
    case u'ğ':
        return u'Ğ';
    case u'ö':
        return u'Ö';
    case u'ş':
        return u'Ş';
    case u'ü':
        return u'Ü';
    default:
        return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    }
}

char32_t agirlik(char16_t c)
{
    const char16_t buyuk = turkceBuyuk(c);
    for (char16_t i = 0; alfabe[i]; ++i) {
        if (alfabe[i] == buyuk)
            return (Harf << 16) | i;
    }
    const QChar ch(c);
    if (ch.isSpace() || c < 0x20)
        return (Bosluk << 16) | c;
    if (c >= u'0' && c <= u'9')
        return (Rakam << 16) | c;
    if (ch.isLetterOrNumber() || ch.isMark())
        return (Diger << 16) | ch.toCaseFolded().unicode();
    return (Isaret << 16) | c;
}

} // namespace

int compareTurkish(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t x = agirlik(a[i].unicode());
        const char32_t y = agirlik(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int kod = a.compare(b, Qt::CaseSensitive);
    return kod < 0 ? -1 : kod > 0 ? 1 : 0;
}

} // namespace zelvora::server
