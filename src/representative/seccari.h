#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class QShowEvent;

namespace zelvora {

class Connection;
class TSonucBilgisi;

// "Cari Seçimi": a representative picks the customer account to act for.
// The pick is written into `bilgim` (CARINO, carikod, CariAdi); the window
// closes with Accepted. "Vazgeç" ends the program. The list's menu offers
// the printed reports and the open balances of the focused customer.
class Tseccari final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tseccari)

public:
    explicit Tseccari(QWidget *owner = nullptr);
    ~Tseccari() override;

    Connection *bag = nullptr;       // the opener's connection (not a copy)
    TSonucBilgisi *bilgim = nullptr; // the opener's login record (not a copy)

    void SepetSayisiYaz(); // the basket button's count
    void TusSonuclari();   // the status board's counters

Q_SIGNALS:
    // A report asked for from the menu has been fetched or given up; true
    // when its file was written and handed to the desktop.
    void raporIndirildi(bool yazildi);

private:
    struct Private;
    std::unique_ptr<Private> d;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override; // FormShow

    void CarileriAra();
    void DurumaGoreListele(int durum);
    void CariSec();
    void Button2Click();
    // Fills the details panel from the focused row; hides it without one.
    void cxGrid1DBTableView1FocusedRecordChanged(qsizetype satir);
    void C1Click();                       // "Cari Özeti Göster"
    void B1Click();                       // "Bakiyelerini Göster"
    void CariAlSatTablosuSatcl1Click();   // "Cari Alış Satış Tablosu (Satıcılı)"
    void CariTopluAlacakVadeleri1Click(); // "Cari Toplu Alacak Vadeleri"
    void RaporIndir(int raporno, int carino, QDate tarih1, QDate tarih2, const QString &saticiadi);
    // The focused row's table row, -1 without one.
    qsizetype odaktakiSatir() const;
    int odaktakiCariNo() const; // 0 without a focused row
};

} // namespace zelvora
