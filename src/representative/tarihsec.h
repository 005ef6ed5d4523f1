#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace zelvora {

// "Tarih Seç": the day or the two days a printed report covers. "Seç" closes
// it with Accepted; closing it otherwise is a cancel. A caller that wants one
// day calls ikinciTarihiGizle() before showing it and reads the first picker.
class Ttarihsec final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ttarihsec)

public:
    explicit Ttarihsec(QWidget *owner = nullptr);
    ~Ttarihsec() override;

    // Hides `Label2` and `DateTimePicker2`; the window shrinks to the one day.
    void ikinciTarihiGizle();
    bool ikinciTarihGorunur() const;

    // The picked days; the pickers' time of day is not part of them.
    QDate tarih1() const;
    QDate tarih2() const;

    void Button1Click(); // "Seç"

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QDateTimeEdit *DateTimePicker1 = nullptr;
    QDateTimeEdit *DateTimePicker2 = nullptr;
    QPushButton *Button1 = nullptr;

private:
    void FormCreate();
};

struct SecilenTarihler
{
    QDate tarih1;
    QDate tarih2; // the first day again when only one was asked for
};

// Shows "Tarih Seç" modally over `owner`, with the second day or without it;
// the picked days after "Seç", nothing when the user closed the window.
std::optional<SecilenTarihler> TarihSor(QWidget *owner, bool ikiTarih);

} // namespace zelvora
