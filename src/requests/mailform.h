#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zelvora {

class Connection;
class TSonucBilgisi;
struct SayfaBaglami;

// "Mail Gönder": a subject and a free message to the wholesaler; the server
// adds the firm's details from its own card of this workstation's customer.
// The send runs on a worker, one at a time; while it runs the window cannot
// be closed by any means.
class Tmailform final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tmailform)

public:
    Tmailform(QWidget *AOwner, const Connection &_c, const TSonucBilgisi &_b);
    ~Tmailform() override;

    void Button2Click(); // "Gönder"
    void Button1Click(); // "Kapat"

    bool gonderiliyor() const;

    QLineEdit *baslik = nullptr;
    QPlainTextEdit *konu = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

Q_SIGNALS:
    // A send has ended and its message has been shown.
    void gonderimBitti(bool hata);

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Gonderi;

    bool MailKontrol();
    // True when the send failed. Runs on a worker with values taken from the
    // window beforehand.
    static bool MailGonder(Connection &con, const Gonderi &gonderi);

    // Shared with the running send, which must not depend on the window.
    std::shared_ptr<Connection> con;
    std::unique_ptr<TSonucBilgisi> Bilgim;
};

// The general menu's "Mail Gönder": the window over `owner`, modal, freed
// when closed.
void MailFormuGoster(SayfaBaglami &baglam, QWidget *owner);

} // namespace zelvora
