#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvora {

class Connection;
class TSonucBilgisi;
struct SayfaBaglami;

// "Şifre Değiştirme İsteği": the customer asks the wholesaler for a new
// password or changed account details. The boxes are pre-filled from the
// login record and the server's card of this workstation's customer.
class Tkullanicikayit final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tkullanicikayit)

public:
    // Fills the boxes from the server while the user waits; a connection
    // that cannot be opened leaves the card's boxes empty.
    Tkullanicikayit(QWidget *AOwner, const Connection &_c, const TSonucBilgisi &_b);
    ~Tkullanicikayit() override;

    void Button2Click(); // "Gönder"
    void Button1Click(); // "Kapat"

    QString idsi() const { return _idsi; }

    QLabel *lblid = nullptr;
    QLineEdit *firmaadi = nullptr;
    QLineEdit *adres1 = nullptr;
    QLineEdit *adres2 = nullptr;
    QLineEdit *ilce = nullptr;
    QLineEdit *sehir = nullptr;
    QLineEdit *telefon = nullptr;
    QLineEdit *fax = nullptr;
    QLineEdit *vd = nullptr;
    QLineEdit *vn = nullptr;
    QLineEdit *yetkili = nullptr;
    QLineEdit *kullaniciadi = nullptr;
    QLineEdit *sifre = nullptr;
    QLineEdit *mail = nullptr;
    QLineEdit *kargoambar = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

private:
    void kutulariKur();
    void CariBilgileriniDoldur();
    bool AlanlariKontrolEt();
    void SifreIstegiGonder();

    QString _idsi;
    std::unique_ptr<Connection> con;
    std::unique_ptr<TSonucBilgisi> Bilgim;
};

// The general menu's "Şifre Değiştirme İsteği": the window over `owner`,
// modal, freed when closed.
void SifreIstegiGoster(SayfaBaglami &baglam, QWidget *owner);

} // namespace zelvora
