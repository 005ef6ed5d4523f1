#pragma once

#include "wire/codec.h"

#include <QString>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace zelvora::load {

// What one call of the mix does, as the client's screens make it.
enum class Op
{
    Search, // StokAraGetir with a broad text (a brand, a code prefix)
    Stock,  // StokAraGetir with a longer, narrower text, as a dealer refines the stock list
    Add,    // SepetEkle2 of an item found before
    Read,   // SepetVer2: the basket page filling itself
    Mark,   // SepetSecimGuncelle of a line the dealer saw
    Order,  // SiparisKaydet3 of the marked lines, as the basket page sends it
};
inline constexpr int OpCount = 6;
const char *opName(Op op);

using Mix = std::array<int, OpCount>; // weights, in Op order
Mix defaultMix();
// "search=40,stock=20,…": names not given weigh 0; false with the reason.
bool parseMix(const QString &text, Mix &mix, QString &error);
QString mixText(const Mix &mix);

struct Item
{
    qint32 stokno = 0;
    QString barkod, adi;
    double kdv = 20, fiyat = 0;
};

// A dealer after his login. The basket lines he saw on his last read are
// what his marks pick from, as on the basket page; after an order the page
// shows none of them any more.
struct Dealer
{
    QString user;
    QString key;       // the session key every call carries
    QByteArray record; // his login record, sent back as the client sends its copy
    qint32 carino = 0;
    qint32 sirano = 0;

    std::mutex mutex;
    std::vector<qint32> lines;

    bool seesLines()
    {
        const std::lock_guard lock(mutex);
        return !lines.empty();
    }
};

// What every dealer shares: the texts to search for, the items found with
// them, and the order form's choices.
struct Shared
{
    QStringList searchTexts;
    QStringList stockTexts;
    std::vector<Item> items;
    qint32 teslim = 0; // the delivery kind the order form preselects
    qint32 kargo = 0;  // cargo kind
    qint32 firma = 0;  // a cargo firm of that kind
};

// The request of one call; `pick` chooses the text, the item or the line.
wire::Request makeRequest(Op op, Dealer &dealer, const Shared &shared, quint32 pick);

// How an answer counts.
enum class Verdict
{
    Ok,
    Empty, // the ordinary "nothing" answer: a search without hits, an order with nothing marked
    Wrong, // an answer the operation should not give here
};
// Judges the values of an answer (not an error answer) and learns from it
// (the lines a read shows). `why` gets the reason of a Wrong.
Verdict judgeAnswer(Op op, Dealer &dealer, const wire::Values &values, QString &why);

} // namespace zelvora::load
