/*
 * QtCevirileriniYukle is checked to turn Qt's own English texts into Turkish: dialog titles,
 * standard buttons and the edit box's context menu. It is also checked to leave them in English
 * and return false when pointed at a folder with no catalogue. cleanup removes and deletes every
 * translator parented to the application, so each test starts from Qt's English. Each data row
 * pairs a translation context and English source text with the Turkish text expected once the
 * catalogues are loaded.
 */
#include "app/ceviriler.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace zelvora;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

class TestCeviriler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void qtTextsInTurkish_data();
    void qtTextsInTurkish();
    void standardButtonsAndEditMenu();
    void noCatalogueKeepsEnglish();
};

void TestCeviriler::cleanup()
{
    // Every test starts from Qt's English texts.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        // The translator is removed from the application before deletion, so lookups never reach a
        // deleted object.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestCeviriler::qtTextsInTurkish_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("turkish");

    QTest::newRow("save dialog title") << s("QFileDialog") << s("Save As") << s("Farklı Kaydet");
    QTest::newRow("save dialog button") << s("QFileDialog") << s("&Save") << s("&Kaydet");
    QTest::newRow("colour dialog") << s("QColorDialog") << s("Select Color") << s("Renk Seç");
    QTest::newRow("standard OK") << s("QPlatformTheme") << s("OK") << s("Tamam");
    QTest::newRow("standard Cancel") << s("QPlatformTheme") << s("Cancel") << s("İptal");
    QTest::newRow("edit box undo") << s("QLineEdit") << s("&Undo") << s("&Geri al");
    QTest::newRow("edit box paste") << s("QLineEdit") << s("&Paste") << s("Ya&pıştır");
    QTest::newRow("text box copy") << s("QWidgetTextControl") << s("&Copy") << s("&Kopyala");
    // Missing from Qt's catalogue; the program brings it.
    QTest::newRow("file dialog's folder kind")
        << s("QAbstractFileIconProvider") << s("Folder") << s("Klasör");
}

void TestCeviriler::qtTextsInTurkish()
{
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, turkish);
    // translate takes C strings, so the context is passed as Latin-1 and the source text as UTF-8
    // to match how the catalogue keys are looked up.
    const QByteArray c = context.toLatin1();
    const QByteArray e = english.toUtf8();
    // The text must still be English before the load, which shows that the Turkish comes from
    // QtCevirileriniYukle itself.
    QCOMPARE(QCoreApplication::translate(c.constData(), e.constData()), english);
    QVERIFY2(QtCevirileriniYukle(qApp), "Qt's Turkish catalogue is missing: run scripts/setup");
    QCOMPARE(QCoreApplication::translate(c.constData(), e.constData()), turkish);
}

void TestCeviriler::standardButtonsAndEditMenu()
{
    QVERIFY(QtCevirileriniYukle(qApp));

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), s("Tamam"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), s("İptal"));

    QLineEdit edit;
    // createStandardContextMenu hands the caller a new menu, so the unique_ptr deletes it at the
    // end of the test.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    }
    QCOMPARE(texts, (QStringList{s("&Geri al"), s("&Yinele"), s("Ke&s"), s("&Kopyala"), s("Ya&pıştır"),
                                 s("Sil"), s("Tümünü Seç")}));
}

void TestCeviriler::noCatalogueKeepsEnglish()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // The second argument names the folder to load from. An empty folder makes the call return
    // false and leaves no translator under the application.
    QVERIFY(!QtCevirileriniYukle(qApp, empty.path()));
    QVERIFY(qApp->findChildren<QTranslator *>().isEmpty());
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), s("Save As"));
}

QTEST_MAIN(TestCeviriler)
#include "tst_ceviriler.moc"
