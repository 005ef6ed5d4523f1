#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace zelvora {

// The "Değiştir" / "Vazgeç" row of the two change dialogs, at the right:
// "Değiştir" accepts, "Vazgeç" cancels. Neither is a default button, so Enter
// is left to the dialog's own boxes.
QHBoxLayout *DegistirVazgecTuslari(QDialog *dialog, QPushButton **degistir, QPushButton **vazgec);

} // namespace zelvora
