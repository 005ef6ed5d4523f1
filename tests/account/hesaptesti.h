#pragma once

// What the account tests share: one real server for a whole test case with
// the main window's context over it, the seams of each test function, and
// how the screens write what the tests compare.

#include "bakiyeortami.h"
#include "scriptedseams.h"
#include "ui/sayfabaglami.h"

#include <QLocale>
#include <QTest>

#include <memory>

inline const QString BaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// The figures as the Turkish screens write them.
inline QString para(double x)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(x, 'f', 2);
}

// A test case inherits this beside QObject and calls the three from its
// initTestCase(), init() and cleanup().
class HesapTesti
{
protected:
    // The Turkish formats, the server started and the context pointed at it.
    void hesabiAc()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QString hata;
        QVERIFY2(m_ortam.baslat(&hata), qPrintable(hata));
        m_baglam.bagc = &m_ortam.bagc;
        m_baglam.sbilgi = &m_ortam.sbilgi;
    }

    void testBasi() { m_seams = std::make_unique<ScriptedSeams>(); }

    // A test that stopped the server has it back for the next one.
    void testSonu()
    {
        m_seams.reset();
        if (!m_ortam.sunucu.running()) {
            QString hata;
            QVERIFY2(m_ortam.sunucu.restart(&hata), qPrintable(hata));
        }
    }

    BakiyeOrtami m_ortam;
    zelvora::SayfaBaglami m_baglam;
    std::unique_ptr<ScriptedSeams> m_seams;
};
