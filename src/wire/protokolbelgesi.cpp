/*
 * Renders the operation catalogue as the Markdown text of the protocol page's operations section.
 * islemTablosu walks catalogue() in order and writes a block for each operation: a numbered
 * heading, its command, its inputs and outputs through parametreler and parametre, its answer form
 * through cevap, any column list through sutunlar, then its meaning. The other helpers only format
 * text: code wraps text in backticks and turAdi raises a kind name's first letter.
 */
#include "wire/protokolbelgesi.h"

#include "wire/catalogue.h"

#include <QStringList>

namespace zelvora::wire {

namespace {

QString code(const QString &s)
{
    return QLatin1Char('`') + s + QLatin1Char('`');
}

QString code(const char *s)
{
    return code(QString::fromUtf8(s));
}

// The kinds as the page's value table names them.
QString turAdi(Kind kind)
{
    QString ad = kindName(kind);
    // Only the first character changes; the rest of the name stays as kindName gives it.
    ad[0] = ad[0].toUpper();
    return ad;
}

QString parametre(const Param &p)
{
    QString s = code(p.name) + QLatin1Char(' ') + turAdi(p.kind);
    // The object type goes after the kind, and only when the parameter has one.
    if (p.objectType)
        s += QLatin1Char(' ') + code(p.objectType);
    return s;
}

QString parametreler(const Operation &op, bool out)
{
    QStringList list;
    for (const Param &p : op.params) {
        // One call keeps the inputs and the other the outputs, each in the order the operation
        // declares them.
        if (p.out == out)
            list << parametre(p);
    }
    return list.join(QStringLiteral(", "));
}

QString cevap(const Operation &op)
{
    switch (op.form) {
    case ResultForm::None:
        return QStringLiteral("None (no result value)");
    case ResultForm::Scalar:
        return QStringLiteral("Scalar ") + turAdi(op.result);
    case ResultForm::Object:
        return QStringLiteral("Object ") + code(op.resultType);
    case ResultForm::Reader:
        return QStringLiteral("Reader (a table, read row by row)");
    case ResultForm::Packet:
        return QStringLiteral("Packet (a table, assigned whole)");
    case ResultForm::Stream:
        return QStringLiteral("Stream (bytes; the out length comes first)");
    }
    // Reached only for a form outside the cases above, which gives an empty answer text.
    return QString();
}

// "NAME Kind(size), ..." becomes "`NAME` Kind(size), ...": the kind is the
// last word, since a few names hold blanks.
QString sutunlar(const char *columns)
{
    const QStringList parts = QString::fromUtf8(columns).split(QStringLiteral(", "));
    QStringList out;
    for (const QString &part : parts) {
        const qsizetype blank = part.lastIndexOf(QLatin1Char(' '));
        // For "STOK ADI Text(40)", the last blank splits it into `STOK ADI` and " Text(40)"; mid
        // keeps the blank in front of the kind.
        out << code(part.left(blank)) + part.mid(blank);
    }
    return QStringLiteral("%1 columns: ").arg(parts.size()) + out.join(QStringLiteral(", "));
}

} // namespace

QString islemTablosu()
{
    QString md;
    int n = 0;
    for (const Operation &op : catalogue()) {
        // Entries are numbered from 1 in catalogue order.
        md += QStringLiteral("\n### %1. %2\n\n").arg(++n).arg(QLatin1String(op.name));
        md += QStringLiteral("- command: ") + code(op.command()) + QLatin1Char('\n');
        const QString in = parametreler(op, false);
        // The in line is always written, with "none" when there are no inputs; the out line below
        // is left out when there are no outputs.
        md += QStringLiteral("- in: ") + (in.isEmpty() ? QStringLiteral("none") : in) + QLatin1Char('\n');
        if (op.outputCount() > 0)
            md += QStringLiteral("- out: ") + parametreler(op, true) + QLatin1Char('\n');
        md += QStringLiteral("- answer: ") + cevap(op) + QLatin1Char('\n');
        if (op.columns)
            md += QStringLiteral("- ") + sutunlar(op.columns) + QLatin1Char('\n');
        // A null meaning still leaves an empty paragraph, so every entry ends the same way.
        md += QLatin1Char('\n') + QString::fromUtf8(op.meaning ? op.meaning : "") + QLatin1Char('\n');
    }
    return md;
}

} // namespace zelvora::wire
