#pragma once

#include <QDialog>
#include <QDoubleSpinBox>

#include <array>

class QLabel;
class QPushButton;

namespace zelvora {

// A money box that reads ",0.00 TL;-,0.00 TL" ("1.000,00 TL") whether it is
// being edited or not.
class TLKutusu final : public QDoubleSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLKutusu)

public:
    explicit TLKutusu(QWidget *parent = nullptr);

    // The number the box reads as typed so far, kept within its range; 0
    // when the text is no number (emptied, a lone separator).
    double okunanDeger() const;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool okunur(double *deger) const;
};

// "Fiyat Değiştir": a new unit price and first discount rate for an ordered
// line. The result labels show what the server will store for the line: the
// line keeps its second to fourth rates and its own VAT rate.
class Tfiyatdegistir final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tfiyatdegistir)

public:
    explicit Tfiyatdegistir(QWidget *owner = nullptr);
    ~Tfiyatdegistir() override;

    // The focused line's stored rates 2..4 and its VAT rate.
    void satirOranlari(const std::array<double, 3> &digerOranlar, double kdv);

    void NetHesapla();
    void _fiyatKeyUp();
    void _iskontoKeyUp();

    // What is sent after OK: the two boxes as they read.
    double fiyat() const;
    double iskonto() const;

    TLKutusu *_fiyat = nullptr;
    TLKutusu *_iskonto = nullptr;
    QLabel *LBLNET = nullptr;
    QLabel *LABELKDV = nullptr;
    QPushButton *Button1 = nullptr; // "Değiştir"
    QPushButton *Button2 = nullptr; // "Vazgeç"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<double, 3> m_digerOranlar = {0, 0, 0};
    double m_kdv = 0;
};

} // namespace zelvora
