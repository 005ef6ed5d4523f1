#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace zelvora {

struct SepetToplamlari;
class TSiparisDipAyrinti;

// The lower part that the order detail and the order balances share: the
// order's status, delivery and cargo ("Sipariş Bilgileri"), the notes of
// both sides, and the totals ("Tutar").
class TSiparisOzeti final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSiparisOzeti)

public:
    explicit TSiparisOzeti(QWidget *parent = nullptr);
    ~TSiparisOzeti() override;

    // Money as "#,###,##0.00"; the grand total as "#,###,##00.00", so a
    // total under 10 keeps two integer digits (05,50).
    void toplamlariYaz(const SepetToplamlari &t);
    // The footer record into the labels and memos. With `saticiNotuEkle`
    // a seller note that is not blank follows the wholesaler's note under a
    // line of 22 hyphens and "Satıcı Notu:".
    void bilgileriYaz(const TSiparisDipAyrinti &dip, bool saticiNotuEkle);

    QLabel *_sipdurun = nullptr;
    QLabel *_teslimcinsi = nullptr;
    QLabel *_kargocinsi = nullptr;
    QLabel *_kargo = nullptr;
    QLabel *_veren = nullptr;
    QPlainTextEdit *_sizin = nullptr;
    QPlainTextEdit *_bizim = nullptr;
    QLabel *aratoplaml = nullptr;
    QLabel *indiriml = nullptr;
    QLabel *nettutarl = nullptr;
    QLabel *vergil = nullptr;
    QLabel *geneltoplaml = nullptr;
};

} // namespace zelvora
