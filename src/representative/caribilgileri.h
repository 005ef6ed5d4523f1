#pragma once

#include <QGroupBox>

class QLabel;

namespace zelvora {

class Table;

// "Cari Bilgileri": the focused customer's card beside the customer list.
// Each value label carries the name the list's field feeds it under.
class TCariBilgileri final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCariBilgileri)

public:
    explicit TCariBilgileri(QWidget *parent = nullptr);
    ~TCariBilgileri() override;

    // Every label from row `satir` of the customer list.
    void doldur(const Table &cariler, qsizetype satir);

    QLabel *carikod = nullptr;
    QLabel *cariadi = nullptr;
    QLabel *yetkili = nullptr;
    QLabel *ozelkod = nullptr;
    QLabel *anagrup = nullptr;
    QLabel *altgrup = nullptr;
    QLabel *adres1 = nullptr;
    QLabel *adres2 = nullptr;
    QLabel *ilce = nullptr; // ILCE / IL
    QLabel *telefon1 = nullptr;
    QLabel *telefon2 = nullptr;
    QLabel *fax1 = nullptr;
    QLabel *fax2 = nullptr;
    QLabel *gsm = nullptr;
    QLabel *vergi = nullptr; // VERGIDAIRESI / VERGINO
    QLabel *email = nullptr;
    QLabel *bakiye = nullptr; // the amount and the side it is on
    QLabel *indirim = nullptr;
    QLabel *vade = nullptr;
};

} // namespace zelvora
