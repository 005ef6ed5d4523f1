#pragma once

#include <QSet>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvora {
class Column;
class Table;
} // namespace zelvora

namespace zelvora::grid {

// Stored values from low to high, both included.
struct ValueRange
{
    double low;
    double high;
};

// Which rows of one table column pass a header filter: a cell passes when
// the text it shows is among the allowed texts. The empty text stands for a
// text column's null and empty cells, and for nothing but the nulls of a
// number, date or yes/no column.
//
// Filtering must cost about what a loop comparing the column's stored values
// costs, so the allowed texts are turned into stored values once, before the
// rows are read: bytes for texts, integers for integers, and for numbers and
// dates the ranges of values that can show each text, where only a value near
// a range's edge is formatted to be sure. A text that cannot be read back
// into a value sends the column the slow, always exact way: every distinct
// value formatted once.
class ColumnFilter final
{
public:
    // `field` < 0: a column bound to no field, whose cells all show nothing.
    ColumnFilter(const Table &table, int field, const QSet<QString> &allowed);
    ~ColumnFilter();
    ColumnFilter(ColumnFilter &&) noexcept;
    ColumnFilter &operator=(ColumnFilter &&) = delete;
    ColumnFilter(const ColumnFilter &) = delete;
    ColumnFilter &operator=(const ColumnFilter &) = delete;

    // Appends the passing rows among the first `rows` rows to `out`, ascending.
    void select(qsizetype rows, std::vector<quint32> &out);
    // Removes the rows that do not pass from `rows`, keeping the order.
    void keep(std::vector<quint32> &rows);
    // What testing a row costs, roughly, on a scale of its own. Filters of
    // several columns run cheapest first, so the dearer ones see only the rows
    // the others left.
    int cost() const;

private:
    enum class Mode
    {
        All,     // every row passes
        None,    // no row passes
        Nulls,   // only the nulls pass
        Texts,   // stored bytes compared with the allowed texts
        Ints,    // stored integers compared with the allowed numbers
        Bools,   // yes/no by whether the value is zero
        Doubles, // ranges of stored values, formatting only near their edges
        Shown,   // every distinct value formatted once: the exact fallback
    };
    void prepareTexts(const QSet<QString> &allowed);
    void prepareNumbers(const QSet<QString> &allowed);
    bool prepareRanges(const QSet<QString> &allowed);
    template<typename Out> void run(Out &&out, const quint32 *rows, qsizetype count, bool all);
    template<typename Test, typename Out>
    void runWith(Test &&test, Out &&out, const quint32 *rows, qsizetype count, bool all);
    bool textPasses(std::string_view bytes) const;
    bool shownPasses(quint32 row);

    const Table &m_table;
    int m_field;
    const Column *m_column = nullptr;
    QSet<QString> m_allowed;
    Mode m_mode = Mode::All;
    bool m_nullPasses = false;

    // Texts: the allowed ones by length; a hash set once there are many.
    std::vector<std::string> m_texts;
    quint64 m_lengths = 0;    // bit l: some allowed text has l bytes (l < 64)
    bool m_longTexts = false; // some allowed text has 64 bytes or more
    std::vector<int> m_slots; // open addressing into m_texts, -1 empty
    quint64 m_slotMask = 0;

    // Integers: the allowed values, sorted; a bitmap over them when they are close together.
    std::vector<qint64> m_ints;
    std::vector<quint64> m_intBits;
    qint64 m_intBase = 0;
    bool m_trueAllowed = false;
    bool m_falseAllowed = false;

    // Numbers and dates: values in a `maybe` range are formatted unless they
    // are also in a `sure` range; values outside every `maybe` range fail.
    std::vector<ValueRange> m_maybe;
    std::vector<ValueRange> m_sure;
    bool m_nonFinite = false; // an allowed text is what NaN or an infinity shows

    // Verdicts of formatted values, by stored value or stored bytes.
    bool m_emptyShownPasses = false; // a value that shows nothing passes with the nulls
    std::unordered_map<quint64, bool> m_known;
    bool m_lastKnown = false;
    quint64 m_lastKey = 0;
    bool m_lastVerdict = false;
    std::unordered_map<std::string_view, bool> m_knownBytes;
};

} // namespace zelvora::grid
