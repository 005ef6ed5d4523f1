#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelvora {

// Pictures of announcements and advertisements travel as text, two
// hexadecimal digits per byte. A last single digit stands for a byte of its
// own (its value 0..15). Nothing when a character is not a hexadecimal
// digit: a bad picture is the caller's to handle, never a half decoded one.
// Empty text gives no bytes.
std::optional<QByteArray> HexCoz(const QString &metin);

} // namespace zelvora
