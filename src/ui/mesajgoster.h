#pragma once

#include "service/mesajistegi.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>

class QPushButton;

namespace zelvora {

// The message dialog itself. Building it does not show it: exec() is the
// caller's (MesajFormuCalistir), which lets tests look at it first.
class TMesajForm final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMesajForm)

public:
    explicit TMesajForm(const MesajIstegi &request, QWidget *parent = nullptr);
    ~TMesajForm() override;

    QPushButton *button(int number) const;
    QList<QPushButton *> buttons() const { return m_buttons; }

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QPushButton *> m_buttons;
    QList<int> m_numbers; // beside m_buttons
    QPushButton *m_escapeButton = nullptr;
};

// The real modal run behind Seams::execMessageDialog. UI thread only.
int MesajFormuCalistir(const MesajIstegi &request);

// The window a message box belongs in front of: the modal window that is up
// (another box, a dialog), else the active window, else the program's
// visible main window. Null while no window shows. UI thread only.
QWidget *OndekiPencere();

// Kept for the length of one modal box: it finds the window the box belongs
// in front of and, when the box has gone, activates that window again.
// Neither Qt nor every window manager does that when a box goes, and then
// the next key the user types reaches no window of the program.
class OdakKoruyucu final
{
    Q_DISABLE_COPY_MOVE(OdakKoruyucu)

public:
    OdakKoruyucu();
    ~OdakKoruyucu();

    QWidget *pencere() const { return m_pencere; }

private:
    QPointer<QWidget> m_pencere;
};

// The plain message box (the text and "Tamam"). It is application-modal,
// since a worker's box is shown on the UI thread for it; it stays in front of
// the window it belongs to (its parent), opens centred on that window's
// screen, and is raised and activated once it shows, so the next box of a
// retry series is always the one the user sees and answers.
class TDuzMesajKutusu final : public QMessageBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDuzMesajKutusu)

public:
    explicit TDuzMesajKutusu(const QString &text, QWidget *parent = nullptr);
    ~TDuzMesajKutusu() override;

protected:
    void showEvent(QShowEvent *event) override;
};

// Puts `pencere` in front and gives it the keyboard.
void OneGetir(QWidget *pencere);

} // namespace zelvora
