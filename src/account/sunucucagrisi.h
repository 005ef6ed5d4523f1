#pragma once

#include <functional>

namespace zelvora {

class Connection;
class Table;
class TableReader;
class TServerMethods1Client;

// How a call over a copy of the main connection ended.
enum class CagriSonucu
{
    Acilamadi, // the connection could not be opened; BaglantiAc has said so
    HataVerdi, // the call raised an error
    Bos,       // the server had nothing to give
    Tamam,
};

// Opens a copy of `bagc` with BaglantiAc in `mode`, runs `cagri` with a
// service client over it and closes it; `cagri` returns false when the
// answer held nothing to keep. In the loud form (1) an error of the call goes
// to the general error box, so it is for the UI thread; in the quiet form
// (0) the caller says what went wrong, and a worker may use it.
CagriSonucu KopyadaCagir(const Connection &bagc, int mode,
                         const std::function<bool(TServerMethods1Client &)> &cagri);

// The reader's rows as the whole content of `hedef`, with the display format
// on the floating-point columns when `bicimle`. They are read into a table
// of our own first: a reply that breaks off half way leaves `hedef` as it
// was. False for a null reader, which leaves `hedef` alone too.
bool TabloyaAl(TableReader *okuyucu, Table &hedef, bool bicimle);

} // namespace zelvora
