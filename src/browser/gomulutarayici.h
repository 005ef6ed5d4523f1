#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace zelvora {

// The embedded browser for the wholesaler's pages. Qt WebEngine is loaded,
// as the module libzelvora_tarayici.so beside the program, only when the
// first page is shown: it costs more at start-up than the rest of the
// program, and most sessions never open a page.

// Whether pages can be shown inside the program: the module loads and the
// browser's helper process is there beside the Qt libraries.
bool GomuluTarayiciVar();

// A browser view (a QWebEngineView named "sitem"). With the server's
// certificate given (PEM), a page whose server presents exactly that
// certificate is shown although no authority the browser knows signed it;
// any other certificate fault is refused. Nothing when the browser is not
// available here.
QWidget *GomuluTarayici(const QString &sunucuSertifikasi, QWidget *parent);

// Shows `adres` in a view made by GomuluTarayici.
void TarayiciyaGit(QWidget *tarayici, const QUrl &adres);

} // namespace zelvora
