#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelvora {

// Where a document the program downloads (a card-payment receipt, a
// report) goes: `dosyaAdi` in the user's documents folder. An older file of
// that name is deleted first, so a failed download never leaves last
// time's document to be taken for this one. A documents folder that does
// not exist yet is created. Empty, after telling the user, when there is no
// documents folder to be had: a path at the root of the file system is
// never made.
QString BelgeYolunuHazirla(const QString &dosyaAdi);

// Writes the downloaded bytes to `yol` and hands the file to the desktop's
// program for it. Nothing is written or opened when `veri` is empty (the
// transfer failed or was short); false then, and when the file could not
// be written.
bool BelgeyiYazVeAc(const QString &yol, const std::optional<QByteArray> &veri);

} // namespace zelvora
