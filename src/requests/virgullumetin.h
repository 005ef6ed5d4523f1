#pragma once

#include <QString>
#include <QStringList>

namespace zelvora {

// The lines of a multi-line box, as the box hands them out: a text ending in
// a line break has no empty line after it, an empty text has no line.
QStringList SatirlaraBol(const QString &metin);

// Lines in comma-text form, the way the server reads a message body: joined
// by ",", a line holding a blank, a control character, a comma or a double
// quote in double quotes with its double quotes doubled, an empty line an
// empty item.
QString VirgulluMetin(const QStringList &satirlar);

} // namespace zelvora
