/*
 * Presents a Table, read through an inner source model, as a flat Qt table of data rows,
 * optionally split into groups by adding a header and a footer row around each group. recompute
 * drives the pipeline: it resolves column fields to table fields, filters rows with passingRows,
 * orders them by cached per-field dense ranks through sortByRank, cuts the result into contiguous
 * groups, and layoutRows then builds m_entries. In m_entries a non-negative entry is a table row
 * and -(2g+1) and -(2g+2) stand for group g's header and footer. Footer and group sums are worked
 * out only when asked for and cached per column until the next recompute or data change. The rank
 * cache is dropped whenever the source reports new data, because ranks depend on values and on the
 * row count.
 */
#include "grid/gridmodel.h"

#include "grid/columnfilter.h"

#include "table/formatfloat.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace zelvora::grid {

namespace {

// ------------------------------------------------------------ sort keys
//
// Texts sort through byte keys that compare with memcmp, made once per sort
// instead of asking a collator for every comparison (QCollator::compare over
// 100,000 rows costs seconds). Case is folded the Turkish way (I -> ı,
// İ -> i) and the Turkish letters take their place in the alphabet
// (c < ç < d, g < ğ < h, ı < i, o < ö < p, s < ş < t, u < ü < v). Other
// accented Latin letters sort with their base letter and after it when the
// rest is equal (kar < kâr < kara).

constexpr std::u16string_view Alphabet = u"abcçdefgğhıijklmnoöpqrsştuüvwxyz";
constexpr char SecondarySeparator = 0x01;   // below every primary weight, so "ka" < "kab"
constexpr char OtherCharacter = char(0xFF); // followed by three bytes of the lower-cased code point
// ASCII characters other than letters take their code point plus 2, so 0x00..0x7F map to
// 0x02..0x81. The 32 alphabet letters then take 0x82..0xA1, all below OtherCharacter, so unplaced
// characters sort after every placed one.
constexpr quint8 FirstLetter = 0x82;        // ASCII non-letters take 0x02..0x81

struct Weight
{
    quint8 primary = 0; // 0: not a letter we place, written as OtherCharacter
    // The accent rank, taken from the combining mark in the canonical decomposition; 0 means
    // unaccented.
    quint8 secondary = 0;
    // The case-folded code point, written as three bytes after OtherCharacter for characters that
    // have no primary weight.
    char16_t lower = 0;
};

constexpr char32_t TableEnd = 0x250; // Latin-1, Latin Extended-A and -B

// The table is built once, on the first call, as a function-local static and is shared by every
// sort after that.
const std::array<Weight, TableEnd> &weights()
{
    static const std::array<Weight, TableEnd> table = [] {
        std::array<Weight, TableEnd> t{};
        const auto letter = [](char32_t ch) {
            const size_t i = ch < 0x10000 ? Alphabet.find(char16_t(ch)) : std::u16string_view::npos;
            return i == std::u16string_view::npos ? -1 : int(i);
        };
        for (char32_t cp = 0; cp < TableEnd; ++cp) {
            const char32_t lower = cp == U'I' ? U'\u0131' : cp == U'\u0130' ? U'i' : QChar::toLower(cp);
            Weight &w = t[cp];
            w.lower = char16_t(lower);
            // Folded letters from Alphabet take their position: Ç folds to ç, which is at index 3,
            // and so gets 0x85.
            if (const int i = letter(lower); i >= 0) {
                w.primary = quint8(FirstLetter + i);
            } else if (cp < 0x80) {
                // ASCII characters that are not letters keep their code point order.
                w.primary = quint8(cp + 2);
            } else if (QChar::decompositionTag(lower) == QChar::Canonical) {
                // A precomposed letter sorts with its base letter. For example, â decomposes to a
                // plus U+0302, which gives primary 0x82 and secondary 0x302 - 0x2FF = 3. The clamp
                // keeps the secondary at 1 or more, because 0 means unaccented.
                const QString d = QChar::decomposition(lower);
                const int base = d.size() >= 2 ? letter(d.at(0).unicode()) : -1;
                if (base >= 0) {
                    w.primary = quint8(FirstLetter + base);
                    w.secondary = quint8(std::clamp(int(d.at(1).unicode()) - 0x2FF, 1, 255));
                }
            }
        }
        return t;
    }();
    return table;
}

// Appends to out one primary byte per placed character and four bytes per other character. When
// any character is accented, it then appends the separator and one secondary byte per character.
// "kar" gives 8F 82 97, "kâr" gives 8F 82 97 01 00 03 00 and "kara" gives 8F 82 97 82. memcmp
// therefore orders them kar < kâr < kara. secondary is a scratch buffer that callers reuse across
// calls.
void appendSortKey(std::string &out, std::string_view utf8, std::string &secondary)
{
    const auto &table = weights();
    // Four key bytes at most per input byte (a stray byte becomes U+FFFD),
    // plus one secondary byte per character and the separator.
    const size_t start = out.size();
    out.resize(start + 5 * utf8.size() + 1);
    secondary.resize(utf8.size());
    char *key = out.data() + start;
    char *sec = secondary.data();
    bool accented = false;
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        char32_t cp;
        // Decodes UTF-8 by hand. The continuation bytes are masked but not checked. A lead byte
        // whose sequence would run past the end becomes U+FFFD, and only that one byte is
        // consumed.
        if (b < 0x80) {
            cp = b;
            i += 1;
        } else if ((b >> 5) == 0x6 && i + 1 < n) {
            cp = (char32_t(b & 0x1F) << 6) | (s[i + 1] & 0x3F);
            i += 2;
        } else if ((b >> 4) == 0xE && i + 2 < n) {
            cp = (char32_t(b & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            i += 3;
        } else if ((b >> 3) == 0x1E && i + 3 < n) {
            cp = (char32_t(b & 0x07) << 18) | (char32_t(s[i + 1] & 0x3F) << 12) |
                 (char32_t(s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            i += 4;
        } else {
            cp = 0xFFFD;
            i += 1;
        }
        // Characters with a placed weight take one key byte. The secondary byte is stored at the
        // character's position even when it is 0.
        if (cp < TableEnd && table[cp].primary) {
            *key++ = char(table[cp].primary);
            *sec = char(table[cp].secondary);
            accented = accented || *sec != 0;
        } else {
            // Other characters sort after every placed one and among themselves by folded code
            // point. Any code point fits in the three bytes.
            const char32_t lower = cp < TableEnd ? table[cp].lower : QChar::toLower(cp);
            *key++ = OtherCharacter;
            *key++ = char((lower >> 16) & 0xFF);
            *key++ = char((lower >> 8) & 0xFF);
            *key++ = char(lower & 0xFF);
            *sec = 0;
        }
        // The secondary buffer advances once per character, so secondary bytes line up with
        // characters and unaccented ones contribute zeros.
        ++sec;
    }
    // Keys without accents carry no secondary part, so "kar" stays a prefix of "kâr" and sorts
    // first.
    if (accented) {
        *key++ = SecondarySeparator;
        key = std::copy(secondary.data(), sec, key);
    }
    // Trims the worst-case reservation down to the bytes actually written.
    out.resize(size_t(key - out.data()));
}

// ------------------------------------------------------------ ordering

// Sorts `rows` by the column's value, nulls first, equal values kept in the
// order they came; `same[i]` tells whether rows[i] equals rows[i - 1].
template<typename T>
void sortNumbers(const Column &c, const std::vector<T> &values, std::vector<quint32> &rows,
                 std::vector<bool> &same)
{
    struct Entry
    {
        T value;
        quint32 row;
        quint8 rank; // 0 null, 1 not a number, 2 a number
    };
    const auto &nulls = c.nulls();
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (quint32 r : rows) {
        // A null row keeps rank 0 and a default value, so all nulls compare equal and come first.
        Entry e{T{}, r, 0};
        if (!nulls[r]) {
            const T v = values[r];
            if constexpr (std::is_floating_point_v<T>) {
                e.rank = std::isnan(v) ? 1 : 2;
                // A NaN value is zeroed so that all NaNs compare equal within rank 1. Comparing
                // raw NaNs would break the strict weak ordering that std::sort needs.
                e.value = std::isnan(v) ? T{} : v;
            } else {
                e.rank = 2;
                e.value = v;
            }
        }
        entries.push_back(e);
    }
    // Ranks first, then values, then the table row number, so ties always come out in row order.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.value != b.value)
            return a.value < b.value;
        return a.row < b.row;
    });
    // same[i] marks rows equal to their predecessor; ranks() uses it to give such rows the same
    // dense rank.
    same.assign(rows.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        rows[i] = entries[i].row;
        if (i > 0)
            same[i] = entries[i].rank == entries[i - 1].rank && entries[i].value == entries[i - 1].value;
    }
}

struct TextEntry
{
    // Comparing chunks as integers matches memcmp order because the bytes are read big-endian.
    quint64 chunk; // eight key bytes from the current depth, big-endian, zero-padded
    // The entry's key is keys[offset, offset + length), in the shared key string.
    quint32 offset;
    quint32 length;
    quint32 row;
};

// Most-significant-digit sort with eight-byte digits: part names share long
// beginnings ("Fren Balatası ..."), so comparing whole keys would mostly
// compare the same bytes again.
void sortTextRun(TextEntry *begin, TextEntry *end, size_t depth, const std::string &keys)
{
    // Loads each entry's eight-byte digit at depth and notes whether any key goes past this digit.
    bool longer = false;
    for (TextEntry *e = begin; e != end; ++e) {
        quint64 chunk = 0;
        // Full digits are read in one copy. Shorter tails are packed byte by byte and padded with
        // zeros.
        if (e->length >= depth + 8) {
            std::memcpy(&chunk, keys.data() + e->offset + depth, 8);
            chunk = qFromBigEndian(chunk);
        } else {
            for (size_t k = depth; k < depth + 8; ++k)
                chunk = (chunk << 8) | (k < e->length ? quint8(keys[e->offset + k]) : 0);
        }
        e->chunk = chunk;
        longer = longer || e->length > depth + 8;
    }
    if (!longer) {
        // Keys end within this digit: after equal digits the shorter key
        // (padded with zeros) is the smaller one.
        std::sort(begin, end, [](const TextEntry &a, const TextEntry &b) {
            if (a.chunk != b.chunk)
                return a.chunk < b.chunk;
            if (a.length != b.length)
                return a.length < b.length;
            return a.row < b.row;
        });
        return;
    }
    // Some key continues past this digit, so the entries are sorted by digit only and each run of
    // equal digits is sorted recursively eight bytes deeper. Identical keys always end up in a run
    // where no key is longer, so their ties break by row.
    std::sort(begin, end, [](const TextEntry &a, const TextEntry &b) { return a.chunk < b.chunk; });
    for (TextEntry *run = begin; run != end;) {
        TextEntry *next = run + 1;
        while (next != end && next->chunk == run->chunk)
            ++next;
        if (next - run > 1)
            sortTextRun(run, next, depth + 8, keys);
        run = next;
    }
}

// Builds every row's key in one string and then sorts the entries by those keys. Only textual
// kinds get folded sort keys; other span columns compare their raw UTF-8 bytes.
void sortTexts(const Column &c, bool fold, std::vector<quint32> &rows, std::vector<bool> &same)
{
    std::string keys;
    // An estimate only: folded keys can be longer than the stored text, and the string then grows
    // as needed.
    keys.reserve(c.arena().size() + rows.size());
    std::string secondary;
    std::vector<TextEntry> entries;
    entries.reserve(rows.size());
    const auto &nulls = c.nulls();
    for (quint32 r : rows) {
        const size_t offset = keys.size();
        // Null sorts with the empty text: both show as nothing.
        if (!nulls[r]) {
            if (fold)
                appendSortKey(keys, c.utf8At(r), secondary);
            else
                keys.append(c.utf8At(r));
        }
        // A null row gets a zero-length key, the same as an empty text, so the two count as the
        // same value.
        entries.push_back({0, quint32(offset), quint32(keys.size() - offset), r});
    }
    if (entries.size() > 1)
        sortTextRun(entries.data(), entries.data() + entries.size(), 0, keys);
    const auto key = [&keys](const TextEntry &e) {
        return std::string_view(keys.data() + e.offset, e.length);
    };
    same.assign(rows.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        rows[i] = entries[i].row;
        if (i > 0)
            same[i] = key(entries[i]) == key(entries[i - 1]);
    }
}

// Every sort by value goes through here, picking the number or text sort from the column's
// storage.
void sortByValue(const Column &c, std::vector<quint32> &rows, std::vector<bool> &same)
{
    switch (c.storage()) {
    case Column::Storage::Int:
        sortNumbers(c, c.ints(), rows, same);
        break;
    case Column::Storage::Double:
        sortNumbers(c, c.doubles(), rows, same);
        break;
    case Column::Storage::Span:
        sortTexts(c, isTextual(c.kind()), rows, same);
        break;
    }
}

// Stable counting sort by a per-table-row rank: O(n) once the ranks are known.
void sortByRank(std::vector<quint32> &rows, const std::vector<quint32> &rank, bool descending)
{
    // rank is indexed by table row, and equal keys keep their current order. That stability lets
    // grouping re-sort by group without losing the earlier order.
    if (rows.size() < 2)
        return;
    quint32 top = 0;
    for (quint32 r : rows)
        top = std::max(top, rank[r]);
    // Descending order flips each key against the largest rank, so the counting pass below stays
    // ascending and stable.
    const auto keyOf = [&](quint32 r) { return descending ? top - rank[r] : rank[r]; };
    // For example, 10 rows with ranks up to 1000 gives 80 < 1000, so 10 packed keys are sorted
    // instead of counting over 1002 slots.
    if (rows.size() * 8 < top) {
        // A few rows among many values: sorting them beats counting over every value.
        std::vector<quint64> keyed(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            keyed[i] = (quint64(keyOf(rows[i])) << 32) | i; // the position keeps equal keys in order
        std::sort(keyed.begin(), keyed.end());
        std::vector<quint32> sorted(rows.size());
        for (size_t i = 0; i < keyed.size(); ++i)
            sorted[i] = rows[size_t(keyed[i] & 0xFFFFFFFFu)];
        rows.swap(sorted);
        return;
    }
    // Counts go one slot ahead so the prefix sum yields start positions. Keys {1, 0, 1} count to
    // [0, 1, 2] and sum to [0, 1, 3], placing the rows at 1, 0 and 2.
    std::vector<quint32> start(size_t(top) + 2, 0);
    for (quint32 r : rows)
        ++start[keyOf(r) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<quint32> sorted(rows.size());
    for (quint32 r : rows)
        sorted[start[keyOf(r)]++] = r;
    rows.swap(sorted);
}

// Keys for telling cells of a number column apart without making their text.
quint64 numberKey(const Column &c, qsizetype row)
{
    // Doubles are keyed by their bit pattern, so 0.0 and -0.0 count as different values.
    // distinctTexts later merges numbers whose formatted text matches.
    return c.storage() == Column::Storage::Int ? quint64(c.ints()[size_t(row)])
                                               : std::bit_cast<quint64>(c.doubles()[size_t(row)]);
}

// Count counts every given row, nulls included. Average divides by the non-null value count only,
// and gives 0.0 when there are none.
QVariant summaryValue(Summary summary, qsizetype count, double sum, qsizetype values)
{
    switch (summary) {
    case Summary::None:
        return QVariant();
    case Summary::Count:
        return QVariant(qlonglong(count));
    case Summary::Sum:
        return sum;
    case Summary::Average:
        return values > 0 ? sum / double(values) : 0.0;
    }
    return QVariant();
}

// An invalid value never matches. Values of different types still match when their text agrees, so
// an integer 1 matches the string "1".
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    return a == b || a.toString() == b.toString();
}

} // namespace

// ------------------------------------------------------------ GridModel

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Inserted, removed or reset source rows all lead to a full rebuild with the rank cache
    // dropped.
    connect(&m_source, &QAbstractItemModel::modelReset, this, [this] { tableChanged(); });
    connect(&m_source, &QAbstractItemModel::rowsInserted, this, [this] { tableChanged(); });
    connect(&m_source, &QAbstractItemModel::rowsRemoved, this, [this] { tableChanged(); });
    connect(&m_source, &QAbstractItemModel::dataChanged, this, &GridModel::sourceDataChanged);
}

GridModel::~GridModel() = default;

void GridModel::setColumns(const QList<ColumnDef> &columns)
{
    // Filter, sort and grouping survive when their column still shows the same field.
    const auto sameField = [&](int c) {
        // A column keeps its state only when the same index still names the same field, compared
        // without case.
        return c >= 0 && c < columns.size() && c < m_columns.size() &&
               columns.at(c).field.compare(m_columns.at(c).field, Qt::CaseInsensitive) == 0;
    };
    beginResetModel();
    if (!sameField(m_sortColumn))
        m_sortColumn = -1;
    if (!sameField(m_groupColumn)) {
        m_groupColumn = -1;
        // A changed grouping column also forgets which groups were toggled and goes back to
        // expanding by default.
        m_expandedByDefault = true;
        m_toggledGroups.clear();
    }
    // Filter entries carry over only for columns whose field is unchanged.
    GridFilter kept;
    for (auto it = m_filter.columns().cbegin(); it != m_filter.columns().cend(); ++it) {
        if (sameField(it.key()))
            kept.setAllowed(it.key(), it.value());
    }
    m_filter = kept;
    m_columns = columns;
    // Recomputing inside the reset means the view never sees the old rows with the new columns.
    recompute();
    endResetModel();
    Q_EMIT summariesChanged();
}

// Gives the first column whose field matches without case, or -1. Columns with no field never
// match.
int GridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_columns.at(i).field.isEmpty() &&
            m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool GridModel::isNumericColumn(int column) const
{
    const Table *t = table();
    if (!t || column < 0 || size_t(column) >= m_fieldIndex.size())
        return false;
    const int field = m_fieldIndex[size_t(column)];
    if (field < 0 || field >= t->fieldCount())
        return false;
    // DateTime counts as numeric here alongside the number kinds.
    switch (t->column(field).kind()) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::DateTime:
        return true;
    case FieldKind::Text:
    case FieldKind::Boolean:
    case FieldKind::Memo:
    case FieldKind::Bytes:
        return false;
    }
    return false;
}

void GridModel::setTable(Table *table)
{
    // The source's reset arrives in tableChanged().
    m_source.setTable(table);
}

qsizetype GridModel::sourceRows() const
{
    // Not the table's record count: a row being appended is not shown until posted.
    return m_source.rowCount();
}

// A column without a field, or any column when there is no table, keeps -1, and every later lookup
// then skips that column.
void GridModel::resolveFields()
{
    const Table *t = table();
    m_fieldIndex.assign(size_t(m_columns.size()), -1);
    for (int i = 0; i < m_columns.size(); ++i) {
        if (t && !m_columns.at(i).field.isEmpty())
            m_fieldIndex[size_t(i)] = t->indexOf(m_columns.at(i).field);
    }
}

// New rows or values make every cached rank stale.
void GridModel::tableChanged()
{
    m_ranks.clear();
    rebuild();
}

void GridModel::rebuild()
{
    beginResetModel();
    recompute();
    endResetModel();
    Q_EMIT summariesChanged();
}

// Runs in a fixed order: resolve fields, filter, sort, group, lay out. Each step reads what the
// step before it left in m_order.
void GridModel::recompute()
{
    resolveFields();
    m_footerSums.clear();
    m_groupSums.clear();
    m_groups.clear();
    m_order.clear();
    const qsizetype n = sourceRows();
    const int columns = int(m_columns.size());

    // A false result means no filter applies, so every source row passes, in table order.
    if (!passingRows(-1, m_order)) {
        m_order.resize(size_t(n));
        std::iota(m_order.begin(), m_order.end(), quint32(0));
    }

    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Sorting needs a resolved field. Otherwise the rows stay in filter order.
    if (m_sortColumn >= 0 && m_sortColumn < columns && m_fieldIndex[size_t(m_sortColumn)] >= 0)
        sortByRank(m_order, ranks(m_fieldIndex[size_t(m_sortColumn)]), descending);

    if (m_groupColumn >= 0 && m_groupColumn < columns && !m_order.empty()) {
        const int field = m_fieldIndex[size_t(m_groupColumn)];
        if (field < 0) {
            // A grouping column without a field puts all rows into one group.
            m_groups.push_back({0, qsizetype(m_order.size()), true});
        } else {
            // Sorting again by the group's rank keeps the rows of each group
            // in the order just made.
            const std::vector<quint32> &rank = ranks(field);
            // The group order follows the sort direction only when sorting and grouping use the
            // same column; otherwise groups are ascending.
            sortByRank(m_order, rank, descending && m_sortColumn == m_groupColumn);
            for (size_t i = 0; i < m_order.size(); ++i) {
                // Sorting by rank made each group contiguous, so a new group starts wherever the
                // rank changes.
                if (i == 0 || rank[m_order[i]] != rank[m_order[i - 1]])
                    m_groups.push_back({qsizetype(i), 0, true});
                ++m_groups.back().count;
            }
        }
        // The stored set holds the groups whose state differs from the default. After collapseAll,
        // a group found in the set is expanded.
        for (int g = 0; g < int(m_groups.size()); ++g)
            m_groups[size_t(g)].expanded = m_expandedByDefault != m_toggledGroups.contains(groupValueText(g));
    }
    layoutRows();
}

// Ungrouped models leave m_entries empty. Grouped ones list each group's header, then its rows if
// expanded, then its footer: group 0 uses -1 and -2, and group 1 uses -3 and -4.
void GridModel::layoutRows()
{
    m_entries.clear();
    m_viewRow.clear();
    m_viewRowMade = false;
    // Resetting both flags means the next rowOfTableRow call scans, and the one after it builds
    // the index.
    m_viewRowAsked = false;
    m_rowGroup.assign(isGrouped() ? size_t(sourceRows()) : 0, -1);
    m_laidOutGrouped = isGrouped();
    if (isGrouped()) {
        m_entries.reserve(m_order.size() + 2 * m_groups.size());
        for (int g = 0; g < int(m_groups.size()); ++g) {
            const Group &group = m_groups[size_t(g)];
            m_entries.push_back(-(2 * g + 1));
            for (qsizetype i = group.first; i < group.first + group.count; ++i) {
                const quint32 r = m_order[size_t(i)];
                // Every row of a group, collapsed or not, records its group index for
                // GroupLevelRole.
                m_rowGroup[r] = g;
                if (group.expanded)
                    m_entries.push_back(int(r));
            }
            m_entries.push_back(-(2 * g + 2));
        }
    }
}

void GridModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    m_ranks.clear();
    if (!m_filter.isEmpty() || m_sortColumn >= 0 || isGrouped()) {
        // The row may have to move, leave or join another group.
        rebuild();
        // With no filter, sort or groups the rows stay where they are, so a plain dataChanged is
        // enough for them.
        return;
    }
    m_footerSums.clear();
    m_groupSums.clear();
    if (!m_columns.isEmpty()) {
        for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
            // Source rows map to view rows through rowOfTableRow. Rows that are not shown are
            // skipped.
            const int row = rowOfTableRow(r);
            if (row >= 0)
                Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        }
    }
    // Sums are dropped above because any edited value may change them.
    Q_EMIT summariesChanged();
}

// ------------------------------------------------------------ filtering

bool GridModel::passingRows(int exceptColumn, std::vector<quint32> &rows) const
{
    const Table *t = table();
    const qsizetype n = sourceRows();
    // With no table or no rows the result is empty, and true keeps recompute from filling in an
    // identity order.
    if (!t || n == 0) {
        rows.clear();
        return true;
    }
    std::vector<ColumnFilter> filters;
    filters.reserve(size_t(m_filter.columns().size()));
    for (auto it = m_filter.columns().cbegin(); it != m_filter.columns().cend(); ++it) {
        const int column = it.key();
        // exceptColumn lets distinctTexts offer the values that pass every other column's filter.
        if (column == exceptColumn || column < 0 || column >= m_columns.size() ||
            size_t(column) >= m_fieldIndex.size())
            continue;
        filters.emplace_back(*t, m_fieldIndex[size_t(column)], it.value());
    }
    if (filters.empty())
        return false;
    std::vector<ColumnFilter *> order;
    for (ColumnFilter &f : filters)
        order.push_back(&f);
    // The cheapest filter picks the first rows and the others narrow that set, stopping early once
    // nothing is left.
    std::stable_sort(order.begin(), order.end(),
                     [](const ColumnFilter *a, const ColumnFilter *b) { return a->cost() < b->cost(); });
    rows.clear();
    rows.reserve(size_t(n));
    order.front()->select(n, rows);
    for (size_t i = 1; i < order.size() && !rows.empty(); ++i)
        order[i]->keep(rows);
    return true;
}

void GridModel::setFilter(const GridFilter &filter)
{
    m_filter = filter;
    rebuild();
}

void GridModel::clearFilter()
{
    m_filter.clear();
    rebuild();
}

QStringList GridModel::distinctTexts(int column) const
{
    if (column < 0 || column >= m_columns.size() || size_t(column) >= m_fieldIndex.size())
        return QStringList();
    const qsizetype n = sourceRows();
    std::vector<quint32> passing;
    // No active filter besides this column's means every row is a candidate.
    if (!passingRows(column, passing)) {
        passing.resize(size_t(n));
        std::iota(passing.begin(), passing.end(), quint32(0));
    }
    const int field = m_fieldIndex[size_t(column)];
    // A column without a field shows one blank value when any row passes.
    if (field < 0)
        return passing.empty() ? QStringList() : QStringList{QString()};

    // One row per distinct stored value, then ordered by value like the sort.
    const Table *t = table();
    const Column &c = t->column(field);
    const auto &nulls = c.nulls();
    const bool textual = isTextual(c.kind());
    std::vector<quint32> reps;
    bool nullSeen = false;
    if (c.storage() == Column::Storage::Span) {
        std::unordered_set<std::string_view> seen;
        seen.reserve(1024);
        for (quint32 r : passing) {
            // A text shows as stored, so only null and the empty text meet.
            const bool null = nulls[r] || (textual && c.spans()[r].second == 0);
            // The first null or empty row is kept once through the exchange. Other rows are kept
            // when their bytes have not been seen before.
            if (null ? !std::exchange(nullSeen, true) : seen.insert(c.utf8At(r)).second)
                reps.push_back(r);
        }
    } else {
        std::unordered_set<quint64> seen;
        seen.reserve(1024);
        for (quint32 r : passing) {
            if (nulls[r] ? !std::exchange(nullSeen, true) : seen.insert(numberKey(c, r)).second)
                reps.push_back(r);
        }
    }
    // Cached ranks and sortByValue give the same ascending order; the cache just avoids sorting
    // again.
    if (auto cached = m_ranks.find(field); cached != m_ranks.end()) {
        sortByRank(reps, cached->second, false);
    } else {
        std::vector<bool> same;
        sortByValue(c, reps, same);
    }
    QStringList texts;
    texts.reserve(qsizetype(reps.size()));
    if (textual) {
        for (quint32 r : reps)
            texts.append(t->displayText(r, field));
        return texts;
    }
    // Different numbers may show alike once formatted.
    QSet<QString> shown;
    // For example, two doubles that both format as "1,00" appear once.
    for (quint32 r : reps) {
        const QString text = t->displayText(r, field);
        if (!shown.contains(text)) {
            shown.insert(text);
            texts.append(text);
        }
    }
    return texts;
}

// ------------------------------------------------------------ sorting and grouping

const std::vector<quint32> &GridModel::ranks(int tableColumn) const
{
    // Gives each table row a dense rank, cached per field: values 5, 3, 5 give ranks 1, 0, 1. The
    // reference stays valid until the cache is cleared by a data change.
    if (auto it = m_ranks.find(tableColumn); it != m_ranks.end())
        return it->second;
    const qsizetype n = sourceRows();
    std::vector<quint32> rows(static_cast<size_t>(n));
    std::iota(rows.begin(), rows.end(), quint32(0));
    std::vector<bool> same;
    sortByValue(table()->column(tableColumn), rows, same);
    std::vector<quint32> rank(static_cast<size_t>(n));
    quint32 current = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && !same[i])
            ++current;
        rank[rows[i]] = current;
    }
    return m_ranks.emplace(tableColumn, std::move(rank)).first->second;
}

void GridModel::sortBy(int column, Qt::SortOrder order)
{
    // A column out of range clears the sort.
    m_sortColumn = column >= 0 && column < m_columns.size() ? column : -1;
    m_sortOrder = order;
    rebuild();
}

void GridModel::setGroupColumn(int column)
{
    const int group = column >= 0 && column < m_columns.size() ? column : -1;
    // Expansion memory is reset only when the grouping column really changes. Calling this again
    // with the same column keeps toggled groups.
    if (group != m_groupColumn) {
        m_expandedByDefault = true;
        m_toggledGroups.clear();
    }
    m_groupColumn = group;
    rebuild();
}

int GridModel::groupCount() const
{
    return int(m_groups.size());
}

// The group's value is the display text of its first row. This needs a valid grouping column.
QString GridModel::groupValueText(int group) const
{
    const int field = m_fieldIndex[size_t(m_groupColumn)];
    if (field < 0)
        return QString();
    return table()->displayText(m_order[size_t(m_groups[size_t(group)].first)], field);
}

// Each earlier group takes two rows plus its data rows when expanded. A first group of 3 expanded
// rows puts group 1's header at row 5.
int GridModel::headerRowOf(int group) const
{
    int row = 0;
    for (int g = 0; g < group; ++g)
        row += 2 + (m_groups[size_t(g)].expanded ? int(m_groups[size_t(g)].count) : 0);
    return row;
}

void GridModel::rememberExpanded(int group)
{
    // Kept by value so a group keeps its state when the filter or the table changes.
    const QString key = groupValueText(group);
    // Only groups that differ from the default are remembered, so the set stays small after
    // expandAll or collapseAll.
    if (m_groups[size_t(group)].expanded == m_expandedByDefault)
        m_toggledGroups.remove(key);
    else
        m_toggledGroups.insert(key);
}

void GridModel::setGroupExpanded(int group, bool expanded)
{
    if (group < 0 || group >= groupCount() || m_groups[size_t(group)].expanded == expanded)
        return;
    Group &g = m_groups[size_t(group)];
    // The group's rows sit between its header and footer: header row + 1 through header row +
    // count.
    const int first = headerRowOf(group) + 1;
    const int last = first + int(g.count) - 1;
    // The begin call must come before the layout changes so attached views see the old row count.
    if (expanded)
        beginInsertRows(QModelIndex(), first, last);
    else
        beginRemoveRows(QModelIndex(), first, last);
    g.expanded = expanded;
    rememberExpanded(group);
    layoutRows();
    if (expanded)
        endInsertRows();
    else
        endRemoveRows();
}

bool GridModel::isGroupExpanded(int group) const
{
    return group >= 0 && group < groupCount() && m_groups[size_t(group)].expanded;
}

// The default becomes expanded and the remembered toggles are dropped, so later regrouping keeps
// every group open.
void GridModel::expandAll()
{
    m_expandedByDefault = true;
    m_toggledGroups.clear();
    beginResetModel();
    for (Group &g : m_groups)
        g.expanded = true;
    layoutRows();
    endResetModel();
}

void GridModel::collapseAll()
{
    m_expandedByDefault = false;
    m_toggledGroups.clear();
    beginResetModel();
    for (Group &g : m_groups)
        g.expanded = false;
    layoutRows();
    endResetModel();
}

// ------------------------------------------------------------ summaries

namespace {

// Adds the column's non-null values over the given rows and counts them. Text spans are summed
// through doubleAt.
void accumulate(const Column &c, const quint32 *begin, const quint32 *end, double &sum, qsizetype &values)
{
    const auto &nulls = c.nulls();
    switch (c.storage()) {
    case Column::Storage::Int:
        for (const quint32 *r = begin; r != end; ++r) {
            if (!nulls[*r]) {
                sum += double(c.ints()[*r]);
                ++values;
            }
        }
        break;
    case Column::Storage::Double:
        for (const quint32 *r = begin; r != end; ++r) {
            if (!nulls[*r]) {
                sum += c.doubles()[*r];
                ++values;
            }
        }
        break;
    case Column::Storage::Span:
        for (const quint32 *r = begin; r != end; ++r) {
            if (!nulls[*r]) {
                sum += c.doubleAt(*r);
                ++values;
            }
        }
        break;
    }
}

} // namespace

// Sums every filtered row of the column once, then serves the cached result. A column without a
// field gives a zero sum and no values.
const GridModel::Accumulator &GridModel::footerAccumulator(int column) const
{
    if (auto it = m_footerSums.find(column); it != m_footerSums.end())
        return it->second;
    Accumulator acc;
    if (const int field = m_fieldIndex[size_t(column)]; field >= 0)
        accumulate(table()->column(field), m_order.data(), m_order.data() + m_order.size(), acc.sum,
                   acc.values);
    return m_footerSums.emplace(column, acc).first->second;
}

// One accumulator per group, each over that group's slice of m_order.
const std::vector<GridModel::Accumulator> &GridModel::groupAccumulators(int column) const
{
    if (auto it = m_groupSums.find(column); it != m_groupSums.end())
        return it->second;
    std::vector<Accumulator> sums(m_groups.size());
    if (const int field = m_fieldIndex[size_t(column)]; field >= 0) {
        const Column &c = table()->column(field);
        for (size_t g = 0; g < m_groups.size(); ++g) {
            const quint32 *begin = m_order.data() + m_groups[g].first;
            accumulate(c, begin, begin + m_groups[g].count, sums[g].sum, sums[g].values);
        }
    }
    return m_groupSums.emplace(column, std::move(sums)).first->second;
}

// Count is shown as a whole number. Sum and Average go through FormatFloat, with "#,###,##0.00"
// when the column sets no format.
QString GridModel::summaryText(int column, Summary summary, const QVariant &value) const
{
    if (summary == Summary::None || !value.isValid())
        return QString();
    if (summary == Summary::Count)
        return QString::number(value.toLongLong());
    const QString &format = m_columns.at(column).summaryFormat;
    return FormatFloat(format.isEmpty() ? QStringLiteral("#,###,##0.00") : format, value.toDouble());
}

QVariant GridModel::footerValue(int column) const
{
    if (column < 0 || column >= m_columns.size() || size_t(column) >= m_fieldIndex.size())
        return QVariant();
    const Summary summary = m_columns.at(column).footer;
    // Count and None need no accumulation, so the footer sums stay uncomputed for them.
    if (summary == Summary::None || summary == Summary::Count)
        return summaryValue(summary, qsizetype(m_order.size()), 0, 0);
    const Accumulator &acc = footerAccumulator(column);
    return summaryValue(summary, qsizetype(m_order.size()), acc.sum, acc.values);
}

QString GridModel::footerText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    return summaryText(column, m_columns.at(column).footer, footerValue(column));
}

QVariant GridModel::groupFooterValue(int group, int column) const
{
    if (group < 0 || group >= groupCount() || column < 0 || column >= m_columns.size() ||
        size_t(column) >= m_fieldIndex.size())
        return QVariant();
    const Summary summary = m_columns.at(column).groupFooter;
    // A group's count is its number of rows, whether it is expanded or collapsed.
    const qsizetype count = m_groups[size_t(group)].count;
    if (summary == Summary::None || summary == Summary::Count)
        return summaryValue(summary, count, 0, 0);
    const Accumulator &acc = groupAccumulators(column)[size_t(group)];
    return summaryValue(summary, count, acc.sum, acc.values);
}

QString GridModel::groupFooterText(int group, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    return summaryText(column, m_columns.at(column).groupFooter, groupFooterValue(group, column));
}

// Builds the text "Caption: value (count)", for example "Status: Open (12)".
QString GridModel::groupCaption(int group) const
{
    if (group < 0 || group >= groupCount())
        return QString();
    return m_columns.at(m_groupColumn).shownCaption() % QLatin1String(": ") % groupValueText(group) %
           QLatin1String(" (") % QString::number(m_groups[size_t(group)].count) % QLatin1Char(')');
}

// ------------------------------------------------------------ rows

GridModel::RowKind GridModel::rowKind(int row) const
{
    // Entries of -1, -3 and so on are headers, and -2, -4 and so on are footers. Out-of-range rows
    // count as data rows.
    if (row < 0 || row >= entryCount() || entryAt(row) >= 0)
        return RowKind::Data;
    return (-entryAt(row) - 1) % 2 == 0 ? RowKind::GroupHeader : RowKind::GroupFooter;
}

qsizetype GridModel::tableRow(int row) const
{
    if (row < 0 || row >= entryCount())
        return -1;
    // Group rows map to -1.
    return std::max(entryAt(row), -1);
}

int GridModel::rowOfTableRow(qsizetype tableRow) const
{
    if (tableRow < 0 || tableRow >= sourceRows())
        return -1;
    const qsizetype shown = entryCount();
    // The first question after a layout scans the shown rows. A second question builds a full
    // table-row index that serves every later one.
    if (!m_viewRowMade && !std::exchange(m_viewRowAsked, true)) {
        // Often the only question after a filter (where did the focused row
        // go?): looking through the shown rows costs less than the index.
        for (qsizetype i = 0; i < shown; ++i) {
            if (entryAt(int(i)) == tableRow)
                return int(i);
        }
        return -1;
    }
    if (!m_viewRowMade) {
        m_viewRow.assign(size_t(sourceRows()), -1);
        for (qsizetype i = 0; i < shown; ++i) {
            if (const int entry = entryAt(int(i)); entry >= 0)
                m_viewRow[size_t(entry)] = int(i);
        }
        m_viewRowMade = true;
    }
    return m_viewRow[size_t(tableRow)];
}

// Counts the rows that passed the filter, including those in collapsed groups and leaving out
// group rows.
qsizetype GridModel::filteredRowCount() const
{
    return qsizetype(m_order.size());
}

// Gives the filtered rows in sort and group order, ignoring collapsed groups.
std::vector<qsizetype> GridModel::exportRows() const
{
    return std::vector<qsizetype>(m_order.begin(), m_order.end());
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entryCount());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entryCount() || index.column() >= m_columns.size() ||
        size_t(index.column()) >= m_fieldIndex.size())
        return QVariant();
    const ColumnDef &def = m_columns.at(index.column());
    const int entry = entryAt(index.row());

    if (entry < 0) {
        const int group = (-entry - 1) / 2;
        const bool header = (-entry - 1) % 2 == 0;
        switch (role) {
        case Qt::DisplayRole:
            if (header)
                return index.column() == 0 ? groupCaption(group) : QString();
            return groupFooterText(group, index.column());
        case Qt::TextAlignmentRole:
            // Header rows align left. Footer rows follow the column, the same as its data.
            return header ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(def.alignment);
        case TableRowRole:
            return QVariant(qlonglong(-1));
        case RowKindRole:
            return int(header ? RowKind::GroupHeader : RowKind::GroupFooter);
        case GroupLevelRole:
            return group;
        default:
            return QVariant();
        }
    }

    switch (role) {
    case TableRowRole:
        return QVariant(qlonglong(entry));
    case RowKindRole:
        return int(RowKind::Data);
    case GroupLevelRole:
        // Gives the data row's group, or -1 when the model is not grouped.
        return size_t(entry) < m_rowGroup.size() ? m_rowGroup[size_t(entry)] : -1;
    case Qt::TextAlignmentRole:
        return int(def.alignment);
    default:
        break;
    }

    // The table may have changed ahead of the reset that will follow.
    const Table *t = table();
    const int field = m_fieldIndex[size_t(index.column())];
    // Guards every table read, since the model may lag behind the table until its reset arrives.
    const bool readable =
        t && t->active() && field >= 0 && field < t->fieldCount() && entry < t->recordCount();
    switch (role) {
    case Qt::DisplayRole:
        // Only Text and Memo columns show display text; the other presentations are served through
        // their own roles.
        if (def.presentation != Presentation::Text && def.presentation != Presentation::Memo)
            return QString();
        return readable ? t->displayText(entry, field) : QString();
    case Qt::EditRole:
    case RawRole:
        return readable ? t->value(entry, field) : QVariant();
    case ImageIndexRole: {
        if (def.presentation != Presentation::Picture)
            return QVariant();
        if (!readable || t->column(field).isNull(entry))
            return -1;
        // A null value gives -1. Otherwise the integer value selects from images, falling back to
        // defaultImage.
        return def.images.value(t->column(field).int64At(entry), def.defaultImage);
    }
    case CheckStateRole2:
        if (def.presentation != Presentation::CheckBox)
            return QVariant();
        // The box is checked when the cell matches checkedValue through sameValue.
        return int(readable && sameValue(t->value(entry, field), def.checkedValue) ? Qt::Checked
                                                                                   : Qt::Unchecked);
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size())
        return QVariant();
    return m_columns.at(section).shownCaption();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell, group rows included, can be selected but not edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace zelvora::grid
