/*
 * Tests BelgeYolunuHazirla and BelgeyiYazVeAc. The first picks a path in the documents folder for
 * a file name, and the second writes bytes there and hands the file to the desktop to open. init
 * points HOME at a fresh temporary folder, so the documents folder the code finds is one the test
 * controls, and cleanup puts HOME back. ScriptedSeams records open requests and dialogs in place
 * of performing them, and acilanlar filters its events down to the opened URLs.
 */
#include "scriptedseams.h"
#include "service/belgekaydet.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvora;

namespace {

// What was handed to the desktop, in order.
QStringList acilanlar(const ScriptedSeams &seams)
{
    QStringList acilan;
    for (const QString &olay : seams.events()) {
        // Open events read "open:" followed by the URL; mid(5) drops that five-character prefix.
        if (olay.startsWith(QLatin1String("open:")))
            acilan << olay.mid(5);
    }
    return acilan;
}

} // namespace

class TestBelgeKaydet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void writesAndOpens();
    void oldFileGoesEvenWhenNothingArrives();
    void missingDocumentsFolderIsMade();
    void noDocumentsFolder();

private:
    std::unique_ptr<ScriptedSeams> m_seams;
    std::unique_ptr<QTemporaryDir> m_ev;
    // HOME as it was before the test, put back in cleanup.
    QByteArray m_eskiEv;
};

void TestBelgeKaydet::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
    m_ev = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ev->isValid());
    m_eskiEv = qgetenv("HOME");
    // The documents folder is the XDG one under the home folder.
    qputenv("HOME", m_ev->path().toUtf8());
    // Made so the normal case finds the folder; missingDocumentsFolderIsMade removes it again.
    QVERIFY(QDir(m_ev->path()).mkpath(QStringLiteral("Documents")));
}

void TestBelgeKaydet::cleanup()
{
    qputenv("HOME", m_eskiEv);
    m_seams.reset();
    // Reset last, deleting the temporary folder and every file written under it.
    m_ev.reset();
}

void TestBelgeKaydet::writesAndOpens()
{
    const QString yol = BelgeYolunuHazirla(QStringLiteral("sanalposodeme7.pdf"));
    QVERIFY(!yol.isEmpty());
    QVERIFY(yol.startsWith(m_ev->path()));
    const QByteArray pdf(1024, 'x'); // exactly one chunk
    QVERIFY(BelgeyiYazVeAc(yol, pdf));
    QFile dosya(yol);
    QVERIFY(dosya.open(QIODevice::ReadOnly));
    QCOMPARE(dosya.readAll(), pdf);
    // What the desktop gets is the file URL of the written path.
    QCOMPARE(acilanlar(*m_seams), QStringList{QUrl::fromLocalFile(yol).toString()});
    QVERIFY(m_seams->messages().isEmpty() && m_seams->dialogs().isEmpty());
}

void TestBelgeKaydet::oldFileGoesEvenWhenNothingArrives()
{
    const QString ilk = BelgeYolunuHazirla(QStringLiteral("rapor.pdf"));
    QVERIFY(BelgeyiYazVeAc(ilk, QByteArray("eski")));
    // Asking again for the same name gives the same path and has already removed the earlier file.
    // With std::nullopt, meaning no data, nothing is written and nothing opened.
    const QString yol = BelgeYolunuHazirla(QStringLiteral("rapor.pdf"));
    QCOMPARE(yol, ilk);
    QVERIFY(!QFile::exists(yol));
    QVERIFY(!BelgeyiYazVeAc(yol, std::nullopt));
    QVERIFY(!QFile::exists(yol));
    QCOMPARE(acilanlar(*m_seams).size(), 1); // only the first one was opened
}

void TestBelgeKaydet::missingDocumentsFolderIsMade()
{
    QVERIFY(QDir(m_ev->path()).rmdir(QStringLiteral("Documents")));
    const QString yol = BelgeYolunuHazirla(QStringLiteral("rapor6_1.pdf"));
    // The path is still HOME/Documents/name when the folder had to be created first.
    QCOMPARE(yol, QDir(m_ev->path()).filePath(QStringLiteral("Documents/rapor6_1.pdf")));
    QVERIFY(BelgeyiYazVeAc(yol, QByteArray("%PDF")));
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestBelgeKaydet::noDocumentsFolder()
{
    // A home under a plain file: no folder can be made there, not even by root.
    QFile engel(m_ev->filePath(QStringLiteral("dosya")));
    QVERIFY(engel.open(QIODevice::WriteOnly));
    engel.close();
    // Under a regular file, so no Documents folder can be made there.
    qputenv("HOME", m_ev->filePath(QStringLiteral("dosya/ev")).toUtf8());
    const QString yol = BelgeYolunuHazirla(QStringLiteral("sanalposodeme9.pdf"));
    QVERIFY(yol.isEmpty());
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().constFirst().text,
             QStringLiteral("Belgeler klasörü bulunamadı; belge kaydedilemedi."));
    // The empty path from the failed preparation makes the write fail without opening anything.
    QVERIFY(!BelgeyiYazVeAc(yol, QByteArray("x")));
    QVERIFY(acilanlar(*m_seams).isEmpty());
}

QTEST_MAIN(TestBelgeKaydet)
#include "tst_belgekaydet.moc"
