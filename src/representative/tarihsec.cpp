/*
 * Builds the "Tarih Seç" dialog: two labelled day pickers and a default "Seç" button in a grid,
 * with both pickers set to the current moment. TarihSor drives it: it hides the second row for a
 * one-day request, runs the window modally and reads the days only after Accepted.
 */
#include "representative/tarihsec.h"

#include "ui/ekranyardimcilari.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvora {

namespace {

// Makes a picker that shows only the day and has a calendar popup; the name passed in becomes its
// object name.
QDateTimeEdit *tarihKutusu(const QString &ad, QWidget *parent)
{
    auto *kutu = new QDateTimeEdit(parent);
    kutu->setObjectName(ad);
    // The day is what the reports take; the time the picker also holds stays
    // out of sight.
    kutu->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    kutu->setCalendarPopup(true);
    kutu->setMinimumWidth(150);
    return kutu;
}

} // namespace

Ttarihsec::Ttarihsec(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("tarihsec"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    // A tool window with only a title and a close button; CustomizeWindowHint drops the other
    // title-bar buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFont(tahoma(13, true));

    Label1 = new QLabel(QStringLiteral("Tarih 1:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Tarih 2:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateTimePicker1 = tarihKutusu(QStringLiteral("DateTimePicker1"), this);
    DateTimePicker2 = tarihKutusu(QStringLiteral("DateTimePicker2"), this);
    Button1 = new QPushButton(QStringLiteral("Seç"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button, it accepts the dialog when Enter is pressed in a picker.
    Button1->setDefault(true);
    Button1->setMinimumSize(90, 30);

    auto *izgara = new QGridLayout(this);
    izgara->setContentsMargins(12, 12, 12, 12);
    izgara->setHorizontalSpacing(8);
    izgara->setVerticalSpacing(8);
    izgara->addWidget(Label1, 0, 0);
    izgara->addWidget(DateTimePicker1, 0, 1);
    izgara->addWidget(Label2, 1, 0);
    izgara->addWidget(DateTimePicker2, 1, 1);
    izgara->addWidget(Button1, 2, 1, Qt::AlignRight);
    // The window takes the size of what it shows, so it shrinks when the
    // second day is hidden.
    izgara->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &Ttarihsec::Button1Click);
    FormCreate();
}

Ttarihsec::~Ttarihsec() = default;

void Ttarihsec::FormCreate()
{
    // Both pickers start at the same moment, so an untouched dialog returns today as both days.
    const QDateTime simdi = QDateTime::currentDateTime();
    DateTimePicker1->setDateTime(simdi);
    DateTimePicker2->setDateTime(simdi);
}

void Ttarihsec::ikinciTarihiGizle()
{
    Label2->hide();
    DateTimePicker2->hide();
}

bool Ttarihsec::ikinciTarihGorunur() const
{
    // isHidden reflects only the explicit hide done by ikinciTarihiGizle; isVisible would be false
    // for both pickers until the window is shown.
    return !DateTimePicker2->isHidden();
}

QDate Ttarihsec::tarih1() const
{
    return DateTimePicker1->date();
}

QDate Ttarihsec::tarih2() const
{
    return DateTimePicker2->date();
}

void Ttarihsec::Button1Click()
{
    accept();
}

std::optional<SecilenTarihler> TarihSor(QWidget *owner, bool ikiTarih)
{
    Ttarihsec pencere(owner);
    if (!ikiTarih)
        pencere.ikinciTarihiGizle();
    if (pencere.exec() != QDialog::Accepted)
        return std::nullopt;
    const QDate ilk = pencere.tarih1();
    // With one day, the first is repeated: picking day D gives {D, D}, whatever the hidden second
    // picker holds.
    return SecilenTarihler{ilk, ikiTarih ? pencere.tarih2() : ilk};
}

} // namespace zelvora
