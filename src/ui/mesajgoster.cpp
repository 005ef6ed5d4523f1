#include "ui/mesajgoster.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvora {

namespace {

constexpr int ButtonWidth = 75;
constexpr int TextWrapWidth = 480;

QStyle::StandardPixmap iconOf(int kind)
{
    switch (kind) {
    case mtUyari:
        return QStyle::SP_MessageBoxWarning;
    case mtHata:
        return QStyle::SP_MessageBoxCritical;
    case mtBilgi:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

} // namespace

TMesajForm::TMesajForm(const MesajIstegi &request, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(request.caption);
    setModal(true);

    auto *icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(iconOf(request.kind), nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    if (MesajBasligi(request.kind).isEmpty())
        icon->hide();

    // Server and error texts arrive here; they are never read as markup.
    auto *label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label->setText(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QFontMetrics metrics(label->font());
    if (metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), 0, text).width() >
        TextWrapWidth) {
        label->setWordWrap(true);
        label->setFixedWidth(TextWrapWidth);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(label, 1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *focused = nullptr;
    for (const MesajDugmesiBilgisi &b : request.buttons) {
        auto *button = new QPushButton(b.caption, this);
        button->setMinimumWidth(ButtonWidth);
        button->setAutoDefault(true);
        const int result = b.result;
        if (result != mrNone)
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(button);
        m_buttons.append(button);
        m_numbers.append(b.number);
        if (b.number == request.focusButton)
            focused = button;
        if (b.number == request.escapeButton)
            m_escapeButton = button;
    }
    row->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The default button comes first in the tab order, so it has the focus
    // when the dialog opens; the others follow in their visual order.
    if (focused) {
        focused->setDefault(true);
        QWidget *previous = focused;
        for (QPushButton *button : std::as_const(m_buttons)) {
            if (button == focused)
                continue;
            setTabOrder(previous, button);
            previous = button;
        }
        focused->setFocus(Qt::OtherFocusReason);
    }
}

TMesajForm::~TMesajForm() = default;

QPushButton *TMesajForm::button(int number) const
{
    const qsizetype i = m_numbers.indexOf(number);
    return i < 0 ? nullptr : m_buttons[i];
}

void TMesajForm::keyPressEvent(QKeyEvent *event)
{
    // Escape presses the cancelling button; the window's close box answers
    // "cancel" whatever the buttons, as the toolkit's dialog did.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_escapeButton) {
        m_escapeButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMesajForm::reject()
{
    done(mrCancel);
}

int MesajFormuCalistir(const MesajIstegi &request)
{
    OdakKoruyucu odak;
    QWidget *sahip = qobject_cast<QWidget *>(request.owner.data());
    QWidget *owner = sahip ? sahip->window() : odak.pencere();
    // The owner may close while the dialog is up and take its children with it.
    QPointer<TMesajForm> form = new TMesajForm(request, owner);
    QTimer::singleShot(0, form, [form] { OneGetir(form); });
    const int result = form->exec();
    if (!form)
        return mrNone;
    delete form;
    return result;
}

QWidget *OndekiPencere()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *etkin = QApplication::activeWindow())
        return etkin;
    // A worker's box may come while no window of ours is active (the user is
    // in another program): it still belongs in front of the main window.
    const QWidgetList pencereler = QApplication::topLevelWidgets();
    for (QWidget *pencere : pencereler) {
        if (qobject_cast<QMainWindow *>(pencere) && pencere->isVisible() && !pencere->isMinimized())
            return pencere;
    }
    return nullptr;
}

OdakKoruyucu::OdakKoruyucu() : m_pencere(OndekiPencere()) {}

OdakKoruyucu::~OdakKoruyucu()
{
    // A box another worker put up meanwhile is the one to answer next.
    QWidget *hedef = QApplication::activeModalWidget();
    if (!hedef)
        hedef = m_pencere;
    if (!hedef || !hedef->isVisible() || hedef->isMinimized())
        return;
    // The user may already be somewhere else of ours; only a program left
    // without an active window is given one.
    QWidget *etkin = QApplication::activeWindow();
    if (etkin && etkin != hedef && etkin->isVisible())
        return;
    hedef->activateWindow();
}

void OneGetir(QWidget *pencere)
{
    if (!pencere || !pencere->isVisible())
        return;
    // Headless runs have no stacking to change, and Qt says so on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        pencere->raise();
    pencere->activateWindow();
}

TDuzMesajKutusu::TDuzMesajKutusu(const QString &text, QWidget *parent) : QMessageBox(parent)
{
    setIcon(QMessageBox::NoIcon);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // Error texts come from the server and the network; never read them as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    setWindowModality(Qt::ApplicationModal);
}

TDuzMesajKutusu::~TDuzMesajKutusu() = default;

void TDuzMesajKutusu::showEvent(QShowEvent *event)
{
    // QMessageBox sizes itself here and centres on its parent; the box is
    // centred on the screen instead. Moving now, before the window is mapped,
    // puts it there from the first frame.
    QMessageBox::showEvent(event);
    if (const QScreen *ekran = parentWidget() ? parentWidget()->screen() : screen()) {
        QRect yer(QPoint(), size());
        yer.moveCenter(ekran->availableGeometry().center());
        move(yer.topLeft());
    }
    QTimer::singleShot(0, this, [this] { OneGetir(this); });
}

} // namespace zelvora
