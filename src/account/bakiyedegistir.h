#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace zelvora {

// A quantity as the balance dialog writes it: the shortest general form of
// the user's locale, without thousands separators ("2", "2,5", "1250").
QString BakiyeSayisi(double deger);

// "Bakiye Değiştir": the line of an open balance and the new balance the
// user wants for it, a whole number from 1 to 1000. A balance is closed only
// through "Bakiyeyi Sil", never by typing 0 here.
class Tbakiyedegistir final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tbakiyedegistir)

public:
    explicit Tbakiyedegistir(QWidget *owner = nullptr);
    ~Tbakiyedegistir() override;

    // The stock at hand is for those who may see it; dealers (kind 0) do not.
    void elimizdeGoster(bool goster);
    // The new balance after OK.
    int yeniBakiye() const;

    QLabel *barkod = nullptr;
    QLabel *adi = nullptr;
    QLabel *finishkod = nullptr;
    QLabel *marka = nullptr;
    QLabel *model = nullptr;
    QLabel *alinansiparis = nullptr;
    QLabel *teslimedilen = nullptr;
    QLabel *elimizde = nullptr;
    QLabel *eskibakiye = nullptr;
    QSpinBox *adet = nullptr;
    QPushButton *Button1 = nullptr; // "Değiştir"
    QPushButton *Button2 = nullptr; // "Vazgeç"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enter in the quantity box: OK when the box reads a number above 0.
    void adetEnter();

    QLabel *m_elimizdeBasligi = nullptr;
};

} // namespace zelvora
