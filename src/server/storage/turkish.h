#pragma once

#include <QStringView>

namespace zelvora::server {

// Orders two texts the way a Turkish reader expects a list of names:
// A B C Ç D E F G Ğ H I İ J K L M N O Ö P (Q) R S Ş T U Ü V (W X) Y Z, upper
// and lower case alike (ı goes with I, i with İ), a circumflexed vowel with
// its plain one. Blanks come first, then punctuation, then digits, then
// letters; letters of other alphabets after ours. Texts that differ only in
// case or accents are then told apart by their code units, so the order is
// total and never depends on the machine's locale or ICU data.
// Negative, 0 or positive like strcmp.
int compareTurkish(QStringView a, QStringView b);

} // namespace zelvora::server
