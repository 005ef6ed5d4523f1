#pragma once

#include <QString>

class QWebEngineView;
class QWidget;

namespace zelvora {

// A browser view for the wholesaler's pages, named "sitem". With the
// server's certificate given (PEM), a page whose server presents exactly that
// certificate is shown although no authority the browser knows signed it;
// any other certificate fault is refused, as the browser would refuse it.
QWebEngineView *GomuluTarayici(const QString &sunucuSertifikasi, QWidget *parent);

} // namespace zelvora
