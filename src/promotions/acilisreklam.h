#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace zelvora {

class Connection;
class MesgulGostergesi;
class TSonucBilgisi;
struct SayfaBaglami;

// The opening advertisements, offered once after the login: one at a time,
// with previous / next, its title, picture and position, and its link
// followed by a click on the picture.
class Tacilisreklam final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tacilisreklam)

public:
    // `_c` and `_b` are copied: the window fetches over a connection and
    // with a login record of its own. `adet` is the count the caller knows;
    // every fetch brings the server's own. The first advertisement starts
    // loading at once.
    Tacilisreklam(QWidget *AOwner, const Connection &_c, const TSonucBilgisi &_b, int adet);
    ~Tacilisreklam() override;

    // The number of the advertisement the window stands on, from 1.
    int sirasi() const { return m_sirasi; }
    int adet() const { return m_adet; }
    // The link of the advertisement shown.
    QString arama() const { return m_arama; }
    bool yukleniyor() const { return m_yukleniyor; }

    void Button1Click();    // previous
    void Button2Click();    // next
    void Button1xxxClick(); // "Kapat"
    void cxImage1Click();

Q_SIGNALS:
    // A fetch has ended, whether it brought an advertisement or not.
    void reklamYuklendi();

protected:
    void keyPressEvent(QKeyEvent *event) override; // FormKeyDown
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Sonuc;

    void REsimGoster(int i);
    void ReklamGeldi(int i, const Sonuc &sonuc);
    void konumuYaz();

    std::shared_ptr<Connection> con;
    std::shared_ptr<const TSonucBilgisi> Bilgim;
    int m_adet = 0;
    int m_sirasi = 1;
    // The number of the advertisement on screen, 0 before the first one
    // came; a fetch that brings nothing goes back to it.
    int m_gosterilen = 0;
    QString m_arama;
    bool m_yukleniyor = false;

    QLabel *Label1 = nullptr;
    QLabel *cxImage1 = nullptr;
    QToolButton *Button1 = nullptr;
    QToolButton *Button2 = nullptr;
    MesgulGostergesi *gifstokara = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Button1xxx = nullptr;
};

// What the main window does once after its start-up: with advertisements
// (`adet` above 0) the window is shown modally over `owner`; when it closes
// by a click on an advertisement with a link, the window is freed and
// `baglantiyaGit` gets the link ("#KAMPANYA#", "#YENİ#" or a search text).
void AcilisReklamlariGoster(SayfaBaglami &baglam, int adet, QWidget *owner,
                            const std::function<void(const QString &arama)> &baglantiyaGit = {});

} // namespace zelvora
