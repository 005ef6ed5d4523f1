#include "grid/columnfilter.h"

#include "table/formatfloat.h"
#include "table/table.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace zelvora::grid {

namespace {

// Shows any value the way the column shows it: a one-row table of the same
// kind and display format, so the table's own rules decide and this file
// never has to repeat them.
class Probe
{
public:
    explicit Probe(const Column &c)
    {
        m_table.define({c.def()});
        m_table.column(0).setDisplayFormat(c.displayFormat());
        m_table.column(0).appendNull();
        m_table.finishBulkLoad(1);
    }

    QString showDouble(double v)
    {
        m_table.column(0).setDouble(0, v);
        return m_table.displayText(0, 0);
    }

    QString showInt(qint64 v)
    {
        m_table.column(0).setInt64(0, v);
        return m_table.displayText(0, 0);
    }

private:
    Table m_table;
};

struct Reading
{
    double value = 0;
    int decimals = 0; // digits shown after the decimal point
};

// The number in a text that FormatFloat made with `pattern`: an optional
// minus, the literal prefix, digits with the locale's separators, the suffix.
std::optional<Reading> readFormatted(const QString &text, const SayiDeseni &parts, const QLocale &locale)
{
    QStringView s(text);
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s = s.mid(1);
    if (s.size() < parts.prefix.size() + parts.suffix.size() || !s.startsWith(parts.prefix) ||
        !s.endsWith(parts.suffix))
        return std::nullopt;
    s = s.mid(parts.prefix.size(), s.size() - parts.prefix.size() - parts.suffix.size());
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    QByteArray plain;
    plain.reserve(s.size() + 2);
    int decimals = -1;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < s.size();) {
        if (s[i].isDigit() && s[i].unicode() < 0x80) {
            plain.append(char(s[i].unicode()));
            ++digits;
            decimals += decimals >= 0;
            ++i;
        } else if (decimals < 0 && !point.isEmpty() && s.mid(i).startsWith(point)) {
            plain.append('.');
            decimals = 0;
            i += point.size();
        } else if (decimals < 0 && !group.isEmpty() && s.mid(i).startsWith(group)) {
            i += group.size();
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return Reading{negative ? -value : value, std::max(decimals, 0)};
}

// Sorted, with overlapping ranges joined.
std::vector<ValueRange> joined(std::vector<ValueRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const ValueRange &a, const ValueRange &b) { return a.low < b.low; });
    std::vector<ValueRange> out;
    for (const ValueRange &r : ranges) {
        if (!out.empty() && r.low <= out.back().high)
            out.back().high = std::max(out.back().high, r.high);
        else
            out.push_back(r);
    }
    return out;
}

bool inRanges(const std::vector<ValueRange> &ranges, double v)
{
    // The last range that starts at or below v is the only one that can hold it.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), v,
                               [](double x, const ValueRange &r) { return x < r.low; });
    return it != ranges.begin() && v <= std::prev(it)->high;
}

quint64 hashBytes(std::string_view s)
{
    quint64 h = 0x9E3779B97F4A7C15ULL ^ quint64(s.size());
    const char *p = s.data();
    size_t n = s.size();
    while (n >= 8) {
        quint64 k;
        std::memcpy(&k, p, 8);
        h = (h ^ k) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    quint64 k = 0;
    std::memcpy(&k, p, n);
    h = (h ^ k) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 29);
}

// A date shown to the second, or to the day at midnight, can come from values
// an hour or even a day apart where the clock skipped (a zone that dropped a
// day); two days either side hold every value that shows it.
constexpr double DateReach = 2.0;
constexpr double SameMoment = 0.4 / 86400000.0; // 0.4 ms, in days

} // namespace

ColumnFilter::ColumnFilter(const Table &table, int field, const QSet<QString> &allowed)
    : m_table(table), m_field(field), m_allowed(allowed)
{
    m_nullPasses = allowed.contains(QString());
    if (field < 0 || field >= table.fieldCount()) {
        m_mode = m_nullPasses ? Mode::All : Mode::None;
        return;
    }
    m_column = &table.column(field);
    if (m_column->storage() == Column::Storage::Span) {
        // What shows nothing is not told apart from null in a text or bytes column.
        m_emptyShownPasses = m_nullPasses;
        if (isTextual(m_column->kind()))
            prepareTexts(allowed);
        else
            m_mode = Mode::Shown;
        return;
    }
    prepareNumbers(allowed);
}

ColumnFilter::~ColumnFilter() = default;
ColumnFilter::ColumnFilter(ColumnFilter &&) noexcept = default;

void ColumnFilter::prepareTexts(const QSet<QString> &allowed)
{
    m_mode = Mode::Texts;
    m_texts.reserve(size_t(allowed.size()));
    for (const QString &text : allowed) {
        // Null and the empty text show alike; the empty bytes stand for both.
        m_texts.push_back(text.toStdString());
        const size_t length = m_texts.back().size();
        if (length < 64)
            m_lengths |= quint64(1) << length;
        else
            m_longTexts = true;
    }
    if (m_texts.size() <= 8)
        return;
    size_t capacity = 16;
    while (capacity < 2 * m_texts.size())
        capacity *= 2;
    m_slots.assign(capacity, -1);
    m_slotMask = capacity - 1;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        quint64 slot = hashBytes(m_texts[i]) & m_slotMask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & m_slotMask;
        m_slots[slot] = int(i);
    }
}

void ColumnFilter::prepareNumbers(const QSet<QString> &allowed)
{
    QSet<QString> shown = allowed;
    shown.remove(QString());
    if (shown.isEmpty()) {
        m_mode = m_nullPasses ? Mode::Nulls : Mode::None;
        return;
    }
    const Column &c = *m_column;
    if (c.kind() == FieldKind::Boolean) {
        Probe probe(c);
        m_trueAllowed = shown.contains(probe.showInt(1));
        m_falseAllowed = shown.contains(probe.showInt(0));
        m_mode = Mode::Bools;
        return;
    }
    if (c.storage() == Column::Storage::Int && c.displayFormat().isEmpty()) {
        // Integers show as written, so a text stands for one integer.
        Probe probe(c);
        for (const QString &text : std::as_const(shown)) {
            bool ok = false;
            const qint64 v = text.toLongLong(&ok);
            if (!ok || probe.showInt(v) != text) {
                m_mode = Mode::Shown;
                return;
            }
            m_ints.push_back(v);
        }
        std::sort(m_ints.begin(), m_ints.end());
        const quint64 span = quint64(m_ints.back()) - quint64(m_ints.front());
        if (m_ints.size() > 4 && span < (quint64(1) << 20)) {
            m_intBase = m_ints.front();
            m_intBits.assign(size_t(span / 64 + 1), 0);
            for (qint64 v : m_ints) {
                const quint64 bit = quint64(v) - quint64(m_intBase);
                m_intBits[size_t(bit / 64)] |= quint64(1) << (bit % 64);
            }
        }
        m_mode = Mode::Ints;
        return;
    }
    m_mode = prepareRanges(shown) ? Mode::Doubles : Mode::Shown;
}

bool ColumnFilter::prepareRanges(const QSet<QString> &shown)
{
    const Column &c = *m_column;
    const bool ints = c.storage() == Column::Storage::Int;
    Probe probe(c);
    const auto show = [&](double v) { return ints ? probe.showInt(qint64(v)) : probe.showDouble(v); };
    const auto integral = [](double v) {
        return std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.2e18;
    };
    QStringList nonFinite;
    if (!ints) {
        nonFinite << probe.showDouble(std::numeric_limits<double>::quiet_NaN())
                  << probe.showDouble(std::numeric_limits<double>::infinity())
                  << probe.showDouble(-std::numeric_limits<double>::infinity());
    }
    const QLocale locale;
    const SayiDeseni parts = SayiDeseniniOku(c.displayFormat());
    std::vector<ValueRange> maybe;
    std::vector<ValueRange> sure;
    for (const QString &text : shown) {
        std::optional<double> read;
        if (c.kind() == FieldKind::DateTime) {
            QDateTime at = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            if (!at.isValid())
                at = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy"));
            if (at.isValid()) {
                read = toOleDate(at);
                maybe.push_back({*read - DateReach, *read + DateReach});
                // Dates keep milliseconds: a value that rounds to the same
                // millisecond is the same moment and shows the same text.
                sure.push_back({*read - SameMoment, *read + SameMoment});
            }
        } else if (c.displayFormat().isEmpty()) {
            // The shortest text that reads back as the value: one text, one value
            // (and zero, which may be negative).
            QLocale plain = locale;
            plain.setNumberOptions(QLocale::OmitGroupSeparator);
            bool ok = false;
            const double v = plain.toDouble(text, &ok);
            if (ok && std::isfinite(v)) {
                read = v;
                maybe.push_back({v, v});
                if (v != 0)
                    sure.push_back({v, v});
            }
        } else if (const std::optional<Reading> r = readFormatted(text, parts, locale)) {
            // Rounded to the pattern's decimals after fifteen significant digits:
            // every value that shows the text lies within one shown unit, and
            // every value within four tenths of the pattern's last digit shows it.
            read = r->value;
            const double x = r->value;
            const double reach = 2 * std::pow(10.0, -r->decimals) + std::fabs(x) * 1e-12;
            maybe.push_back({x - reach, x + reach});
            const double unit = std::pow(10.0, -parts.maxDec);
            if (std::fabs(x) < std::pow(10.0, 12 - parts.maxDec)) {
                ValueRange inner{x - 0.4 * unit, x + 0.4 * unit};
                if (ints)
                    inner = {std::ceil(inner.low), std::floor(inner.high)};
                if (inner.low <= inner.high && (!ints || (integral(inner.low) && integral(inner.high))) &&
                    show(inner.low) == text && show(inner.high) == text)
                    sure.push_back(inner);
            }
        }
        if (read && (!ints || integral(*read)) && show(*read) == text)
            continue;
        if (nonFinite.contains(text)) {
            if (read)
                maybe.pop_back();
            m_nonFinite = true;
            continue;
        }
        // Read wrongly or not at all: only formatting every value is sure.
        return false;
    }
    m_maybe = joined(std::move(maybe));
    m_sure = joined(std::move(sure));
    return true;
}

bool ColumnFilter::textPasses(std::string_view bytes) const
{
    const size_t length = bytes.size();
    if (length < 64 ? !((m_lengths >> length) & 1) : !m_longTexts)
        return false;
    if (m_slots.empty()) {
        for (const std::string &text : m_texts) {
            if (text.size() == length && std::memcmp(text.data(), bytes.data(), length) == 0)
                return true;
        }
        return false;
    }
    for (quint64 slot = hashBytes(bytes) & m_slotMask;; slot = (slot + 1) & m_slotMask) {
        const int i = m_slots[slot];
        if (i < 0)
            return false;
        if (m_texts[size_t(i)] == bytes)
            return true;
    }
}

bool ColumnFilter::shownPasses(quint32 row)
{
    const Column &c = *m_column;
    const auto verdict = [&] {
        const QString text = m_table.displayText(row, m_field);
        return text.isEmpty() ? m_emptyShownPasses : m_allowed.contains(text);
    };
    const auto known = [&](quint64 key) {
        // Neighbouring rows often hold the same value.
        if (m_lastKnown && m_lastKey == key)
            return m_lastVerdict;
        auto [it, added] = m_known.try_emplace(key, false);
        if (added)
            it->second = verdict();
        m_lastKnown = true;
        m_lastKey = key;
        m_lastVerdict = it->second;
        return it->second;
    };
    switch (c.storage()) {
    case Column::Storage::Int:
        return known(quint64(c.ints()[row]));
    case Column::Storage::Double:
        return known(std::bit_cast<quint64>(c.doubles()[row]));
    case Column::Storage::Span: {
        auto [it, added] = m_knownBytes.try_emplace(c.utf8At(row), false);
        if (added)
            it->second = verdict();
        return it->second;
    }
    }
    return false;
}

template<typename Test, typename Out>
void ColumnFilter::runWith(Test &&test, Out &&out, const quint32 *rows, qsizetype count, bool all)
{
    if (all) {
        for (qsizetype r = 0; r < count; ++r) {
            if (test(quint32(r)))
                out(quint32(r));
        }
    } else {
        for (qsizetype i = 0; i < count; ++i) {
            const quint32 r = rows[i];
            if (test(r))
                out(r);
        }
    }
}

template<typename Out> void ColumnFilter::run(Out &&out, const quint32 *rows, qsizetype count, bool all)
{
    const auto go = [&](auto &&test) { runWith(test, out, rows, count, all); };
    switch (m_mode) {
    case Mode::All:
        go([](quint32) { return true; });
        return;
    case Mode::None:
        return;
    default:
        break;
    }
    const quint8 *nulls = m_column->nulls().data();
    const bool nullPasses = m_nullPasses;
    switch (m_mode) {
    case Mode::All:
    case Mode::None:
        return;
    case Mode::Nulls:
        go([nulls](quint32 r) { return nulls[r] != 0; });
        return;
    case Mode::Texts: {
        const auto *spans = m_column->spans().data();
        const char *arena = m_column->arena().data();
        if (m_texts.size() == 1) {
            const char *wanted = m_texts.front().data();
            const size_t length = m_texts.front().size();
            go([=](quint32 r) {
                if (nulls[r])
                    return nullPasses;
                const auto [offset, size] = spans[r];
                return size == length && std::memcmp(arena + offset, wanted, length) == 0;
            });
        } else {
            go([=, this](quint32 r) {
                if (nulls[r])
                    return nullPasses;
                const auto [offset, size] = spans[r];
                return textPasses(std::string_view(arena + offset, size));
            });
        }
        return;
    }
    case Mode::Ints: {
        const qint64 *ints = m_column->ints().data();
        if (m_ints.size() == 1) {
            const qint64 wanted = m_ints.front();
            go([=](quint32 r) { return nulls[r] ? nullPasses : ints[r] == wanted; });
        } else if (!m_intBits.empty()) {
            const quint64 *bits = m_intBits.data();
            const quint64 limit = quint64(m_intBits.size()) * 64;
            const quint64 base = quint64(m_intBase);
            go([=](quint32 r) {
                if (nulls[r])
                    return nullPasses;
                const quint64 bit = quint64(ints[r]) - base;
                return bit < limit && ((bits[bit / 64] >> (bit % 64)) & 1) != 0;
            });
        } else {
            const qint64 *first = m_ints.data();
            const qint64 *last = first + m_ints.size();
            go([=](quint32 r) { return nulls[r] ? nullPasses : std::binary_search(first, last, ints[r]); });
        }
        return;
    }
    case Mode::Bools: {
        const qint64 *ints = m_column->ints().data();
        const bool whenTrue = m_trueAllowed;
        const bool whenFalse = m_falseAllowed;
        go([=](quint32 r) { return nulls[r] ? nullPasses : ints[r] != 0 ? whenTrue : whenFalse; });
        return;
    }
    case Mode::Doubles: {
        const auto test = [&](auto valueAt) {
            const bool nonFinite = m_nonFinite;
            if (m_maybe.size() == 1 && m_sure.size() <= 1) {
                // Both ends in one comparison: a value below the range is as
                // likely as one above it, and a branch on each end would guess
                // wrong half the time. The ranges are wider than the values
                // they must hold by far more than the rounding of v - middle.
                const ValueRange maybe = m_maybe.front();
                const double maybeMiddle = maybe.low / 2 + maybe.high / 2;
                const double maybeHalf = maybe.high / 2 - maybe.low / 2;
                const ValueRange sure = m_sure.empty() ? ValueRange{0, -1} : m_sure.front();
                const double sureMiddle = sure.low / 2 + sure.high / 2;
                const double sureHalf = sure.high / 2 - sure.low / 2;
                // Without a text for NaN or infinity, a value outside the
                // range fails at once: the common case costs one comparison.
                const auto single = [&](auto nonFiniteAllowed) {
                    go([=, this](quint32 r) {
                        if (nulls[r])
                            return nullPasses;
                        const double v = valueAt(r);
                        if (!(std::fabs(v - maybeMiddle) <= maybeHalf)) {
                            if constexpr (decltype(nonFiniteAllowed)::value)
                                return !std::isfinite(v) && shownPasses(r);
                            return false;
                        }
                        return std::fabs(v - sureMiddle) <= sureHalf || shownPasses(r);
                    });
                };
                if (nonFinite)
                    single(std::true_type());
                else
                    single(std::false_type());
            } else {
                go([=, this](quint32 r) {
                    if (nulls[r])
                        return nullPasses;
                    const double v = valueAt(r);
                    if (!inRanges(m_maybe, v))
                        return nonFinite && !std::isfinite(v) && shownPasses(r);
                    return inRanges(m_sure, v) || shownPasses(r);
                });
            }
        };
        if (m_column->storage() == Column::Storage::Int) {
            const qint64 *ints = m_column->ints().data();
            test([ints](quint32 r) { return double(ints[r]); });
        } else {
            const double *doubles = m_column->doubles().data();
            test([doubles](quint32 r) { return doubles[r]; });
        }
        return;
    }
    case Mode::Shown:
        go([=, this](quint32 r) { return nulls[r] ? nullPasses : shownPasses(r); });
        return;
    }
}

int ColumnFilter::cost() const
{
    switch (m_mode) {
    case Mode::None:
        return 0; // nothing passes: nothing is left for the others
    case Mode::Nulls:
        return 1;
    case Mode::Ints:
    case Mode::Bools:
        return 2;
    case Mode::Doubles:
        return 3;
    case Mode::Texts:
        return m_texts.size() == 1 ? 4 : 5;
    case Mode::Shown:
        return 6;
    case Mode::All:
        break;
    }
    return 7; // everything passes: a pass over the rows for nothing
}

void ColumnFilter::select(qsizetype rows, std::vector<quint32> &out)
{
    run([&out](quint32 r) { out.push_back(r); }, nullptr, rows, true);
}

void ColumnFilter::keep(std::vector<quint32> &rows)
{
    size_t kept = 0;
    quint32 *data = rows.data();
    // Reading runs ahead of writing, so the rows can be kept in place.
    run([&](quint32 r) { data[kept++] = r; }, data, qsizetype(rows.size()), false);
    rows.resize(kept);
}

} // namespace zelvora::grid
