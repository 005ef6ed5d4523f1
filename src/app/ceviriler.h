#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

namespace zelvora {

// Qt's own texts in Turkish: the file and colour dialogs, the standard
// buttons, the context menu of edit boxes. Installs Qt's Turkish catalogue
// from folder on app; false when folder holds none, and those texts then stay
// in English rather than the program failing.
bool QtCevirileriniYukle(QCoreApplication *app,
                         const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace zelvora
