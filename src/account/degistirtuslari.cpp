/*
 * Builds the right-aligned "Değiştir"/"Vazgeç" row, hands both buttons back through the
 * out-pointers, and wires them to the dialog's accept and reject.
 */
#include "account/degistirtuslari.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace zelvora {

QHBoxLayout *DegistirVazgecTuslari(QDialog *dialog, QPushButton **degistir, QPushButton **vazgec)
{
    // The row has no parent; the caller must add it to one of the dialog's layouts.
    auto *tuslar = new QHBoxLayout;
    tuslar->addStretch();
    *degistir = new QPushButton(QStringLiteral("Değiştir"), dialog);
    (*degistir)->setObjectName(QStringLiteral("Button1"));
    *vazgec = new QPushButton(QStringLiteral("Vazgeç"), dialog);
    (*vazgec)->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {*degistir, *vazgec}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumSize(110, 32);
        tuslar->addWidget(b);
    }
    QObject::connect(*degistir, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(*vazgec, &QPushButton::clicked, dialog, &QDialog::reject);
    return tuslar;
}

} // namespace zelvora
