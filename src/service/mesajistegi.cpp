/*
 * Turns a message call's text, kind and button bit set into a MesajIstegi and shows it through the
 * seams on the UI thread. The button table gives each number its caption, its result and its place
 * from left to right. MesajIstegiHazirla keeps the table's entries whose bits are set, then picks
 * the focused and Escape buttons from fixed preference lists. MesajGoster builds the request,
 * plays the kind's sound and hands the request to Seams::execMessageDialog, all inside
 * runOnUiThread.
 */
#include "service/mesajistegi.h"

#include "service/seams.h"
#include "service/uithread.h"

#include <QGuiApplication>

namespace zelvora {

namespace {

struct ButtonDef
{
    int number;
    const char *caption; // UTF-8
    int result;
};

// In the order the dialog lays them out. Help never closes the dialog: there
// is no help file behind the help context.
constexpr ButtonDef ButtonDefs[] = {
    {mbYes, "Evet", mrYes},
    {mbNo, "Hayır", mrNo},
    {mbOK, "Tamam", mrOk},
    {mbCancel, "Vazgeç", mrCancel},
    {mbAbort, "İptal", mrAbort},
    {mbRetry, "Tekrar", mrRetry},
    {mbIgnore, "Atla", mrIgnore},
    {mbAll, "Tümü", mrAll},
    {mbNoToAll, "Tümüne Hayır", mrNoToAll},
    {mbYesToAll, "Tümüne Evet", mrYesToAll},
    {mbHelp, "Yardım", mrNone},
};

bool hasButton(int buttons, int number)
{
    // The range check keeps 1 << number inside an int; a number outside it is never in the set.
    return number >= 0 && number < 31 && (buttons & (1 << number)) != 0;
}

} // namespace

// The pointer points into buttons, so it stays valid only while the list is unchanged; null when
// the number is not in the set.
const MesajDugmesiBilgisi *MesajIstegi::button(int number) const
{
    for (const MesajDugmesiBilgisi &b : buttons) {
        if (b.number == number)
            return &b;
    }
    return nullptr;
}

QStringList MesajIstegi::buttonCaptions() const
{
    QStringList captions;
    for (const MesajDugmesiBilgisi &b : buttons)
        captions << b.caption;
    return captions;
}

QString MesajBasligi(int kind)
{
    switch (kind) {
    case mtUyari:
        return QStringLiteral("Uyarı");
    case mtHata:
        return QStringLiteral("Hata");
    case mtBilgi:
        return QStringLiteral("Bilgi");
    case mtSoru:
        return QStringLiteral("Soru");
    default:
        return QString();
    }
}

QString DugmeBasligi(int number)
{
    for (const ButtonDef &tanim : ButtonDefs) {
        if (tanim.number == number)
            return QString::fromUtf8(tanim.caption);
    }
    return QString();
}

MesajIstegi MesajIstegiHazirla(const QString &text, int kind, int buttons, int defaultButton, QObject *owner)
{
    MesajIstegi request;
    request.kind = kind;
    request.text = text;
    request.caption = MesajBasligi(kind);
    // A kind outside 0..3 gets the application's display name as its caption.
    if (request.caption.isEmpty())
        request.caption = QGuiApplication::applicationDisplayName();
    request.owner = owner;

    // A dialog without a button could not be closed; it gets "Tamam".
    bool any = false;
    for (const ButtonDef &tanim : ButtonDefs)
        any = any || hasButton(buttons, tanim.number);
    // Bits only above mbHelp also count as none: buttons = 1 << 12 shows "Tamam" alone.
    if (!any)
        buttons = 1 << mbOK;
    for (const ButtonDef &tanim : ButtonDefs) {
        if (hasButton(buttons, tanim.number))
            request.buttons.append({tanim.number, QString::fromUtf8(tanim.caption), tanim.result});
    }

    // The toolkit's own choices when the asked-for default is not in the set.
    for (int candidate : {defaultButton, int(mbOK), int(mbYes), int(mbRetry)}) {
        // With buttons 3 (Evet, Hayır) and default mbOK, mbOK is missing and mbYes is present, so
        // Evet gets the focus.
        if (request.button(candidate)) {
            request.focusButton = candidate;
            break;
        }
    }
    if (request.focusButton < 0)
        request.focusButton = request.buttons.first().number;
    // For buttons 3, mbCancel is missing and mbNo is present, so Escape presses Hayır; with Evet
    // alone, escapeButton stays -1.
    for (int candidate : {int(mbCancel), int(mbNo), int(mbOK)}) {
        if (request.button(candidate)) {
            request.escapeButton = candidate;
            break;
        }
    }
    return request;
}

int MesajGoster(const QString &text, int kind, int buttons, int defaultButton, int helpContext,
                QObject *owner)
{
    Q_UNUSED(helpContext)
    return runOnUiThread([&]() -> int {
        // The request is built on the UI thread as well; the lambda takes the arguments by
        // reference, because the caller waits for the answer.
        const MesajIstegi request = MesajIstegiHazirla(text, kind, buttons, defaultButton, owner);
        switch (kind) {
        case mtUyari:
            Seams::current().playSound(SystemSound::Exclamation);
            break;
        case mtHata:
            Seams::current().playSound(SystemSound::Error);
            break;
        case mtBilgi:
            Seams::current().playSound(SystemSound::Information);
            break;
        case mtSoru:
            Seams::current().playSound(SystemSound::Question);
            break;
        // A kind outside 0..3 plays no sound.
        default:
            break;
        }
        return Seams::current().execMessageDialog(request);
    });
}

void ShowMessage(const QString &text)
{
    runOnUiThread([&text] { Seams::current().showMessage(text); });
}

} // namespace zelvora
