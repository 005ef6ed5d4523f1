/*
 * Tests the Turkish message dialog path, where MesajGoster and MesajIstegiHazirla turn a text, a
 * kind number, a button bitmask and a default button into a MesajIstegi, and TMesajForm shows that
 * request. init creates a fresh ScriptedSeams for each test, which records dialogs, sounds, plain
 * messages and their threads and answers with dialogAnswer; cleanup drops it. Tests that need a
 * real modal loop post a zero-delay timer before entering it, so that a callback can act on the
 * active modal widget. Later tests install MasaustuSeams or set realDialogs, use KutuCevaplayici
 * to observe the boxes, and check placement, focus and that the main window regains focus.
 */
#include "kutucevaplayici.h"
#include "scriptedseams.h"

#include "service/errorhandler.h"
#include "ui/mesajgoster.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace zelvora;

namespace {

// Keeps the order of the list, so comparing against an expected caption list also checks the order
// of the buttons.
QStringList texts(const QList<QPushButton *> &buttons)
{
    QStringList result;
    for (const QPushButton *b : buttons)
        result << b->text();
    return result;
}

// Runs the real modal dialog; `act` gets the dialog once it is up.
int runModal(const MesajIstegi &request, std::function<void(TMesajForm *)> act)
{
    // The zero-delay timer fires only after MesajFormuCalistir has entered its modal event loop,
    // so activeModalWidget is the dialog by then; if no TMesajForm is up, act is not called.
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        auto *form = qobject_cast<TMesajForm *>(QApplication::activeModalWidget());
        if (!form) {
            qWarning("no message dialog is up");
            return;
        }
        act(form);
    });
    // Blocks until the dialog closes and returns its modal result, which the tests compare.
    return MesajFormuCalistir(request);
}

} // namespace

class TestMesajGoster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionAndSoundByKind_data();
    void captionAndSoundByKind();
    void buttonSets_data();
    void buttonSets();
    void questionWithNoAsDefault();
    void formFocusesTheDefaultButton();
    void formShowsTextAsPlainText();
    void eachButtonGivesItsResult_data();
    void eachButtonGivesItsResult();
    void escapeAndCloseBox();
    void helpDoesNotClose();
    void centredOnItsOwner();
    void fromAWorkerShownOnTheUiThread();
    void plainMessageFromAWorker();
    void realBoxesShowTextAsPlainText_data();
    void realBoxesShowTextAsPlainText();
    void realSeamRunsTheTurkishDialog();
    void plainBoxFromAWorkerComesToTheFront();
    void windowActiveAgainAfterTheBox_data();
    void windowActiveAgainAfterTheBox();

private:
    // init recreates this object for every test, so recorded dialogs, sounds and answers do not
    // carry over; several tests reset it early to run the real boxes instead.
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestMesajGoster::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestMesajGoster::cleanup()
{
    m_seams.reset();
}

void TestMesajGoster::captionAndSoundByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<SystemSound>("sound");
    QTest::newRow("0 warning") << 0 << QStringLiteral("Uyarı") << SystemSound::Exclamation;
    QTest::newRow("1 error") << 1 << QStringLiteral("Hata") << SystemSound::Error;
    QTest::newRow("2 information") << 2 << QStringLiteral("Bilgi") << SystemSound::Information;
    QTest::newRow("3 question") << 3 << QStringLiteral("Soru") << SystemSound::Question;
}

void TestMesajGoster::captionAndSoundByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(SystemSound, sound);

    // Buttons 4 with default 2 give a single Tamam button, so the scripted seam answers mrOk;
    // every kind must record exactly one dialog and one sound.
    QCOMPARE(MesajGoster(QStringLiteral("Metin"), kind, 4, 2), int(mrOk));
    QCOMPARE(m_seams->dialogs().size(), 1);
    const MesajIstegi request = m_seams->dialogs().constFirst();
    QCOMPARE(request.caption, caption);
    QCOMPARE(request.text, QStringLiteral("Metin"));
    QCOMPARE(request.kind, kind);
    QCOMPARE(m_seams->sounds(), QList<SystemSound>{sound});

    // Builds the form from the recorded request without showing it, which only checks that the
    // caption reaches the window title.
    const TMesajForm form(request);
    QCOMPARE(form.windowTitle(), caption);
}

void TestMesajGoster::buttonSets_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("focus");
    // buttons is a bitmask where bit n stands for button index n (1 << mbOK is 4), and focus is
    // the index that becomes the default; for example 4 | 8 sets bits 2 and 3, giving Tamam and
    // Vazgeç.
    QTest::newRow("4: OK only") << 4 << 2 << QStringList{QStringLiteral("Tamam")} << 2;
    QTest::newRow("3: yes and no, default yes")
        << 3 << 0 << QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")} << 0;
    QTest::newRow("3: yes and no, default no")
        << 3 << 1 << QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")} << 1;
    QTest::newRow("OK and cancel") << (4 | 8) << 3
                                   << QStringList{QStringLiteral("Tamam"), QStringLiteral("Vazgeç")} << 3;
    // 0x7FF sets bits 0 to 10, so all eleven buttons appear in index order, ending with Yardım.
    QTest::newRow("every button")
        << 0x7FF << 9
        << QStringList{QStringLiteral("Evet"),        QStringLiteral("Hayır"), QStringLiteral("Tamam"),
                       QStringLiteral("Vazgeç"),      QStringLiteral("İptal"), QStringLiteral("Tekrar"),
                       QStringLiteral("Atla"),        QStringLiteral("Tümü"),  QStringLiteral("Tümüne Hayır"),
                       QStringLiteral("Tümüne Evet"), QStringLiteral("Yardım")}
        << 9;
    // Default 0 (Evet) is not in the mask 4 | 8, so the focus falls back to 2, Tamam.
    QTest::newRow("default not in the set: OK")
        << (4 | 8) << 0 << QStringList{QStringLiteral("Tamam"), QStringLiteral("Vazgeç")} << 2;
    // Bits 4, 5 and 6 give İptal, Tekrar and Atla; neither default 7 nor OK is in the set, and the
    // expected focus is 5, Tekrar.
    QTest::newRow("abort, retry, ignore")
        << (16 | 32 | 64) << 7
        << QStringList{QStringLiteral("İptal"), QStringLiteral("Tekrar"), QStringLiteral("Atla")} << 5;
    // An empty mask still yields a Tamam button with focus 2, so the dialog has a button to close
    // it.
    QTest::newRow("empty set still closable") << 0 << 0 << QStringList{QStringLiteral("Tamam")} << 2;
}

void TestMesajGoster::buttonSets()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QStringList, captions);
    QFETCH(int, focus);

    const MesajIstegi request = MesajIstegiHazirla(QStringLiteral("Metin"), 2, buttons, defaultButton);
    QCOMPARE(request.buttonCaptions(), captions);
    QCOMPARE(request.focusButton, focus);

    const TMesajForm form(request);
    QCOMPARE(texts(form.buttons()), captions);
    // form.button takes the button index, not a position in buttons(); that button must exist and
    // be the default push button.
    QVERIFY(form.button(focus));
    QVERIFY(form.button(focus)->isDefault());
}

void TestMesajGoster::questionWithNoAsDefault()
{
    // With dialogAnswer set, the scripted seam returns it whatever button has the focus.
    m_seams->dialogAnswer = mrYes;
    QCOMPARE(MesajGoster(QStringLiteral("Sepetteki satır silinsin mi?"), 3, 3, 1), int(mrYes));
    const MesajIstegi request = m_seams->dialogs().constFirst();
    QCOMPARE(request.caption, QStringLiteral("Soru"));
    QCOMPARE(request.buttonCaptions(), (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    // The arguments 3, 3, 1 mean kind 3 (Soru), mask 3 (Evet and Hayır) and default 1, which is
    // mbNo.
    QCOMPARE(request.focusButton, int(mbNo));
    QCOMPARE(request.button(request.focusButton)->caption, QStringLiteral("Hayır"));

    m_seams->dialogAnswer = mrNone; // the focused button answers
    QCOMPARE(MesajGoster(QStringLiteral("Sepetteki satır silinsin mi?"), 3, 3, 1), int(mrNo));
}

void TestMesajGoster::formFocusesTheDefaultButton()
{
    TMesajForm form(MesajIstegiHazirla(QStringLiteral("Sepetteki satır silinsin mi?"), 3, 3, 1));
    form.show();
    // Focus checks are only meaningful after the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Soru"));
    QCOMPARE(texts(form.buttons()), (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    // Focus starts on the default Hayır button, even though Evet comes first in the row.
    QCOMPARE(QApplication::focusWidget(), form.button(mbNo));
    QCOMPARE(form.button(mbNo)->text(), QStringLiteral("Hayır"));
    // "Hayır" leads the tab order; "Evet" follows it.
    QTest::keyClick(&form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.button(mbYes));
}

void TestMesajGoster::formShowsTextAsPlainText()
{
    // The tags, the ampersand and the CRLF test that the label interprets no HTML and drops the
    // carriage return.
    const QString text = QStringLiteral("<b>Sunucu</b> & <i>cevap</i>\r\nikinci satır");
    const TMesajForm form(MesajIstegiHazirla(text, 1, 4, 2));
    bool found = false;
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        // The form holds other labels, so the message label is found by its prefix; found makes
        // the test fail when no label matches.
        if (label->text().startsWith(QStringLiteral("<b>"))) {
            found = true;
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), QStringLiteral("<b>Sunucu</b> & <i>cevap</i>\nikinci satır"));
        }
    }
    QVERIFY(found);
}

void TestMesajGoster::eachButtonGivesItsResult_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Evet") << int(mbYes) << int(mrYes);
    QTest::newRow("Hayır") << int(mbNo) << int(mrNo);
    QTest::newRow("Tamam") << int(mbOK) << int(mrOk);
    QTest::newRow("Vazgeç") << int(mbCancel) << int(mrCancel);
    QTest::newRow("İptal") << int(mbAbort) << int(mrAbort);
    QTest::newRow("Tekrar") << int(mbRetry) << int(mrRetry);
    QTest::newRow("Atla") << int(mbIgnore) << int(mrIgnore);
    QTest::newRow("Tümü") << int(mbAll) << int(mrAll);
    QTest::newRow("Tümüne Hayır") << int(mbNoToAll) << int(mrNoToAll);
    QTest::newRow("Tümüne Evet") << int(mbYesToAll) << int(mrYesToAll);
}

void TestMesajGoster::eachButtonGivesItsResult()
{
    QFETCH(int, button);
    QFETCH(int, result);
    // Mask 0x7FF shows every button, so each row's button exists; kind 3 and default 0 do not
    // affect the click result.
    const MesajIstegi request = MesajIstegiHazirla(QStringLiteral("Metin"), 3, 0x7FF, 0);
    // Clicking inside the running modal loop makes MesajFormuCalistir return the result of that
    // button.
    QCOMPARE(runModal(request, [button](TMesajForm *form) { form->button(button)->click(); }), result);
}

void TestMesajGoster::escapeAndCloseBox()
{
    const MesajIstegi question = MesajIstegiHazirla(QStringLiteral("Çıkmak istiyor musunuz?"), 3, 3, 0);
    // With only Evet and Hayır, Escape gives mrNo while closing the window gives mrCancel, so the
    // two are handled apart.
    QCOMPARE(runModal(question, [](TMesajForm *form) { QTest::keyClick(form, Qt::Key_Escape); }), int(mrNo));
    QCOMPARE(runModal(question, [](TMesajForm *form) { form->close(); }), int(mrCancel));

    // Mask 1 | 2 | 8 adds Vazgeç, and with a cancel button present Escape gives mrCancel.
    const MesajIstegi withCancel = MesajIstegiHazirla(QStringLiteral("Metin"), 3, 1 | 2 | 8, 0);
    QCOMPARE(runModal(withCancel, [](TMesajForm *form) { QTest::keyClick(form, Qt::Key_Escape); }),
             int(mrCancel));

    const MesajIstegi okOnly = MesajIstegiHazirla(QStringLiteral("Metin"), 0, 4, 2);
    // Return activates the default Tamam button.
    QCOMPARE(runModal(okOnly, [](TMesajForm *form) { QTest::keyClick(form, Qt::Key_Return); }), int(mrOk));
}

void TestMesajGoster::helpDoesNotClose()
{
    // Mask 4 | 1024 gives Tamam and Yardım (bit 10); the Yardım click must leave the dialog up
    // until Tamam ends it.
    const MesajIstegi request = MesajIstegiHazirla(QStringLiteral("Metin"), 2, 4 | 1024, 2);
    const int result = runModal(request, [](TMesajForm *form) {
        form->button(mbHelp)->click();
        QVERIFY(form->isVisible());
        form->button(mbOK)->click();
    });
    QCOMPARE(result, int(mrOk));
}

void TestMesajGoster::centredOnItsOwner()
{
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // The request names a child widget rather than the window, and the test expects the dialog's
    // parent to be the top-level owner.
    auto *inner = new QWidget(&owner);

    QPoint ownerCentre = owner.frameGeometry().center();
    QPoint dialogCentre;
    QWidget *parent = nullptr;
    const int result =
        runModal(MesajIstegiHazirla(QStringLiteral("Metin"), 2, 4, 2, inner), [&](TMesajForm *form) {
            parent = form->parentWidget();
            dialogCentre = form->frameGeometry().center();
            form->button(mbOK)->click();
        });
    QCOMPARE(result, int(mrOk));
    QCOMPARE(parent, &owner);
    // Allows 4 pixels of Manhattan distance between the two frame centres.
    QVERIFY2((dialogCentre - ownerCentre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("dialog centre %1,%2; owner centre %3,%4")
                            .arg(dialogCentre.x())
                            .arg(dialogCentre.y())
                            .arg(ownerCentre.x())
                            .arg(ownerCentre.y())));
}

void TestMesajGoster::fromAWorkerShownOnTheUiThread()
{
    m_seams->dialogAnswer = mrYes;
    // -1 means no answer yet; QTRY keeps the event loop running so that the UI thread can show the
    // dialog the worker waits on.
    std::atomic<int> answer = -1;
    std::thread worker([&answer] { answer = MesajGoster(QStringLiteral("Devam edilsin mi?"), 3, 3, 0); });
    QTRY_VERIFY_WITH_TIMEOUT(answer != -1, 10000);
    // Joining only after the answer arrives keeps the main thread processing events while the
    // worker waits for the dialog.
    worker.join();
    QCOMPARE(answer.load(), int(mrYes));
    // Exactly one dialog, run on the application's thread rather than on the worker.
    QCOMPARE(m_seams->dialogThreads(), QList<QThread *>{qApp->thread()});
}

void TestMesajGoster::plainMessageFromAWorker()
{
    std::atomic<bool> done = false;
    std::thread worker([&done] {
        // ShowMessage is recorded as a plain message and not as a dialog, which the last check
        // confirms.
        ShowMessage(QStringLiteral("Connection refused"));
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    worker.join();
    QCOMPARE(m_seams->messages(), QStringList{QStringLiteral("Connection refused")});
    QCOMPARE(m_seams->messageThreads(), QList<QThread *>{qApp->thread()});
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestMesajGoster::realBoxesShowTextAsPlainText_data()
{
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("plain message box") << false;
    QTest::newRow("standard error box") << true;
}

void TestMesajGoster::realBoxesShowTextAsPlainText()
{
    QFETCH(bool, errorBox);
    // Drops the scripted seams so that the real boxes run; the scope guard uninstalls
    // MasaustuSeams on any exit, including a failed comparison.
    m_seams.reset(); // the real boxes
    MasaustuSeams masaustu;
    Seams::install(&masaustu);
    const auto geriAl = qScopeGuard([] { Seams::install(nullptr); });
    // An image tag and markup would render in a rich-text box, so equal text together with
    // PlainText shows that the text is shown literally.
    const QString text = QStringLiteral("<img src=x> Sunucu & <b>bağlantı</b>");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    // Runs once the box's modal loop is up, reads its text, format and button captions, then
    // clicks the first button to end the loop.
    QTimer::singleShot(0, qApp, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        format = box->textFormat();
        for (const QAbstractButton *b : box->buttons())
            buttons << b->text();
        box->buttons().constFirst()->click();
    });
    if (errorBox)
        GenelHataGoster(std::make_exception_ptr(std::runtime_error(text.toStdString())));
    else
        ShowMessage(text);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(buttons, QStringList{QStringLiteral("Tamam")});
}

void TestMesajGoster::realSeamRunsTheTurkishDialog()
{
    m_seams.reset();
    MasaustuSeams masaustu;
    Seams::install(&masaustu);
    const auto geriAl = qScopeGuard([] { Seams::install(nullptr); });
    QString caption;
    QStringList buttons;
    QTimer::singleShot(0, qApp, [&] {
        auto *form = qobject_cast<TMesajForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        caption = form->windowTitle();
        buttons = texts(form->buttons());
        form->button(mbYes)->click();
    });
    // Under MasaustuSeams, MesajGoster shows TMesajForm rather than a QMessageBox, and the Evet
    // click returns mrYes.
    QCOMPARE(MesajGoster(QStringLiteral("Programdan çıkılsın mı?"), 3, 3, 0), int(mrYes));
    QCOMPARE(caption, QStringLiteral("Soru"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
}

namespace {

// The program's window as the boxes find it: small and in a corner, so that
// centred on the screen and centred on the window are different places.
struct AnaPencere
{
    AnaPencere()
    {
        pencere.setGeometry(10, 10, 320, 200);
        kutu = new QLineEdit(&pencere);
        pencere.setCentralWidget(kutu);
        pencere.show();
        pencere.activateWindow();
        // Focus is placed in the line edit so that later tests can check it returns there after a
        // box closes.
        kutu->setFocus();
    }

    QMainWindow pencere;
    QLineEdit *kutu = nullptr;
};

} // namespace

void TestMesajGoster::plainBoxFromAWorkerComesToTheFront()
{
    // With realDialogs set, boxes are actually shown; kullanici below records each box in
    // kutular().
    m_seams->realDialogs = true;
    AnaPencere ana;
    QVERIFY(QTest::qWaitForWindowActive(&ana.pencere));
    KutuCevaplayici kullanici;
    const QString metin = QStringLiteral("Sunucuya bağlanılamadı: 127.0.0.1:9 bağlantıyı reddetti.");

    // As BaglantiAc does it: from a worker, handed to the UI thread, waiting.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        ShowMessage(metin);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    worker.join();

    // Exactly one box was seen: of class TDuzMesajKutusu, with the text unchanged and
    // application-modal.
    QCOMPARE(kullanici.kutular().size(), 1);
    const KutuCevaplayici::Kutu kutu = kullanici.kutular().constFirst();
    QCOMPARE(kutu.sinif, QStringLiteral("zelvora::TDuzMesajKutusu"));
    QCOMPARE(kutu.metin, metin);
    QCOMPARE(kutu.modalite, Qt::ApplicationModal);
    // In front of the program's window, but centred on the screen, not on it.
    QCOMPARE(kutu.onunde, &ana.pencere);
    QVERIFY2((kutu.merkez - kutu.ekranMerkezi).manhattanLength() <= 4,
             qPrintable(QStringLiteral("box centre %1,%2; screen centre %3,%4")
                            .arg(kutu.merkez.x())
                            .arg(kutu.merkez.y())
                            .arg(kutu.ekranMerkezi.x())
                            .arg(kutu.ekranMerkezi.y())));
    // The box had the focus when it was seen.
    QVERIFY(kutu.odakta);
    QCOMPARE(kullanici.kacirilan(), 0);
}

void TestMesajGoster::windowActiveAgainAfterTheBox_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("plain message box") << 0;
    QTest::newRow("standard error box") << 1;
    QTest::newRow("Turkish message dialog") << 2;
}

void TestMesajGoster::windowActiveAgainAfterTheBox()
{
    QFETCH(int, which);
    m_seams->realDialogs = true;
    AnaPencere ana;
    QVERIFY(QTest::qWaitForWindowActive(&ana.pencere));
    KutuCevaplayici kullanici;

    // Selects the plain message, the standard error box or the Turkish dialog; unlike the worker
    // test, all three are called from the UI thread.
    switch (which) {
    case 0:
        ShowMessage(QStringLiteral("Sunucu ile bağlantı kesildi."));
        break;
    case 1:
        GenelHataGoster(std::make_exception_ptr(std::runtime_error("Sunucu ile bağlantı kesildi.")));
        break;
    default:
        // 1 << mbOK is the OK-only mask, the same value as 4 in buttonSets.
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK);
        break;
    }
    QCOMPARE(kullanici.kutular().size(), 1);
    QVERIFY(kullanici.kutular().constFirst().odakta);

    // The next key the user types goes to the window and the box it worked in.
    QTRY_COMPARE(QApplication::activeWindow(), &ana.pencere);
    QCOMPARE(QApplication::focusWidget(), ana.kutu);
    QVERIFY(QGuiApplication::focusWindow());
    // The keys go to the focus window, as a user's typing would, and must land in the line edit.
    for (const char harf : {'a', 'b', 'c'})
        QTest::keyClick(QGuiApplication::focusWindow(), harf);
    QCOMPARE(ana.kutu->text(), QStringLiteral("abc"));
}

QTEST_MAIN(TestMesajGoster)
#include "tst_mesajgoster.moc"
