/*
 * Implements the customer-choosing dialog: a board of count buttons, a search box, the customer
 * grid with the focused customer's card beside it, a right-click report menu, and Seç and Vazgeç.
 * Each server call runs on a worker through ArkadaCalistir with a clone of bag and a copy of
 * bilgim, and its result is applied on the UI thread in Await. Searches and status buttons go
 * through Private::listele, which replaces CARILER and rebinds the grid; focus changes then refill
 * the card. Seç writes the focused customer into bilgim and accepts the dialog.
 */
#include "representative/seccari.h"

#include "ui/ekranyardimcilari.h"

#include "account/bakiyesiparisler.h"
#include "grid/grid.h"
#include "representative/caribilgileri.h"
#include "representative/raporindir.h"
#include "representative/tarihsec.h"
#include "service/arkada.h"
#include "service/connection.h"
#include "service/seams.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "table/tablereader.h"
#include "ui/mesajgoster.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace zelvora {

namespace {

// A board button: its caption is the count, drawn large in red, with a small
// title under it so the board reads without hovering for the hint. A button
// without a count (all customers, an empty basket list) shows a list mark.
class SayacDugmesi final : public QPushButton
{
public:
    SayacDugmesi(const QString &title, const QString &hint, QWidget *parent)
        : QPushButton(parent), m_title(title)
    {
        // The hints are written with CR-LF breaks, which are reduced to plain LF before they
        // become the tooltip.
        QString tip = hint;
        tip.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        setToolTip(tip);
        setMinimumSize(104, 60);
        // The width may grow from 104 to 155 pixels with the row, while the height stays at 60.
        setMaximumSize(155, 60);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setAutoDefault(false);
        // WA_Hover makes the widget repaint when the mouse enters or leaves, which the red hover
        // frame below depends on.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel antialiased frame on whole pixels inside the
        // widget.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(0, 0, 0, height());
        // A pressed button gets a darker grey gradient instead of the white-to-grey one it has at
        // rest.
        fill.setColorAt(0.0, isDown() ? QColor(226, 230, 236) : QColor(255, 255, 255));
        fill.setColorAt(1.0, isDown() ? QColor(214, 219, 226) : QColor(234, 238, 243));
        // Hover and keyboard focus both turn the frame red.
        const bool hot = underMouse() || hasFocus();
        p.setPen(QPen(hot ? QColor(226, 10, 23) : QColor(190, 198, 209), 1));
        p.setBrush(fill);
        p.drawRoundedRect(frame, 4, 4);

        // At the fixed 60-pixel height, inner spans y 2 to 54, 53 pixels. top drops its lower 16
        // pixels, leaving 37 for the count or the mark, and the title sits at the bottom of inner.
        const QRect inner = rect().adjusted(4, 2, -4, -5);
        const QRect top = inner.adjusted(0, 0, 0, -16);
        // An empty caption means no count: SepetSayisiYaz clears it below 1, and sBitBtn2 never
        // gets one.
        if (text().isEmpty()) {
            // Three lines of a list.
            p.setPen(QPen(QColor(150, 158, 170), 3, Qt::SolidLine, Qt::RoundCap));
            const QPoint c = top.center();
            // Three 22-pixel strokes, 7 pixels apart, centred in the count area.
            for (int i = -1; i <= 1; ++i)
                p.drawLine(c.x() - 11, c.y() + i * 7, c.x() + 11, c.y() + i * 7);
        } else {
            p.setFont(tahoma(27, true));
            p.setPen(QColor(226, 10, 23));
            p.drawText(top, Qt::AlignCenter, text());
        }
        p.setFont(tahoma(11, false));
        p.setPen(QColor(67, 76, 88));
        p.drawText(inner, Qt::AlignHCenter | Qt::AlignBottom, m_title);
    }

private:
    QString m_title;
};

// Builds all 37 columns from `all`, and only the 11 also named in `shown` are visible. qstrcmp
// compares the names by content, so the two arrays need not share pointers.
QList<grid::ColumnDef> cariKolonlari()
{
    // Order and visibility as the list has always shown them; the headers are the field names.
    static const char *const shown[] = {"CARIKOD", "CARIADI",    "SATICISI",         "TLBAKIYE",
                                        "DURUM",   "SEPET",      "ALINDI",           "ONAYLANDI",
                                        "GORULDU", "HAZIRLANDI", "PARCALIHAZIRLANDI"};
    static const char *const all[] = {"CARINO",
                                      "CARIKOD",
                                      "CARIADI",
                                      "SATICISI",
                                      "TLBAKIYE",
                                      "DURUM",
                                      "OZELKOD",
                                      "KOD1",
                                      "KOD2",
                                      "KOD3",
                                      "KOD4",
                                      "KOD5",
                                      "TEL1",
                                      "TEL2",
                                      "ILCE",
                                      "IL",
                                      "GSM",
                                      "SEPET",
                                      "YETKILI",
                                      "INDIRIM",
                                      "VADE",
                                      "VADEKONTROLGUN",
                                      "VADEKONTROLAY",
                                      "VERGIDAIRESI",
                                      "VERGINO",
                                      "ADRES1",
                                      "ADRES2",
                                      "ANAGRUP",
                                      "ALTGRUP",
                                      "FAX1",
                                      "FAX2",
                                      "EMAIL",
                                      "ALINDI",
                                      "ONAYLANDI",
                                      "GORULDU",
                                      "HAZIRLANDI",
                                      "PARCALIHAZIRLANDI"};
    QList<grid::ColumnDef> columns;
    for (const char *name : all) {
        grid::ColumnDef c;
        c.field = QString::fromLatin1(name);
        c.visible = std::any_of(std::begin(shown), std::end(shown),
                                [name](const char *s) { return qstrcmp(s, name) == 0; });
        c.wordWrap = false;
        // The customer code's footer counts the rows listed.
        if (c.field == QLatin1String("CARIKOD"))
            c.footer = grid::Summary::Count;
        columns << c;
    }
    return columns;
}

// The focused customer's representative, as the customer reports print him.
QString saticisi(const Table &cariler, qsizetype satir)
{
    // Gives an empty string when the loaded rows have no SATICISI field.
    const int kolon = cariler.indexOf(QStringLiteral("SATICISI"));
    return kolon < 0 ? QString() : cariler.value(satir, kolon).toString();
}

} // namespace

struct Tseccari::Private
{
    QLineEdit *NEdit1 = nullptr;
    grid::Grid *cxGrid1 = nullptr;
    Table CARILER;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *sBitBtn2 = nullptr;
    QPushButton *sepettus = nullptr;
    QPushButton *alinditus = nullptr;
    QPushButton *onaylanditus = nullptr;
    QPushButton *goruldutus = nullptr;
    QPushButton *parcalihazirlandi = nullptr;
    QPushButton *hazirlanditus = nullptr;
    QPushButton *sevktus = nullptr;
    TCariBilgileri *cariBilgileri = nullptr;
    QMenu *PopupMenu1 = nullptr;
    // Lets showEvent size and place the window only on its first show.
    bool shown = false;
    // Only the newest list reaches the grid when the user searches again
    // before an earlier answer has arrived.
    int sonIstek = 0;

    // Runs `call` on a worker with its own connection and a copy of the login
    // record; the rows replace CARILER on the UI thread. A failure leaves the
    // list as it was, and the general error handler shows why.
    void listele(Tseccari *q,
                 std::function<TableReader *(TServerMethods1Client &, std::unique_ptr<TSonucBilgisi>)> call,
                 bool focusSearch);
};

void Tseccari::Private::listele(
    Tseccari *q, std::function<TableReader *(TServerMethods1Client &, std::unique_ptr<TSonucBilgisi>)> call,
    bool focusSearch)
{
    // Without a connection or login record the list stays as it is.
    if (!q->bag || !q->bilgim)
        return;
    // The worker gets its own connection clone and login copy, so it never touches the UI thread's
    // bag or bilgim.
    std::shared_ptr<Connection> baglanti = q->bag->clone();
    auto bil = std::make_shared<TSonucBilgisi>();
    bil->Kopyala(*q->bilgim);
    // rows and ok are shared by both lambdas: the worker fills them, and the Await callback reads
    // them.
    auto rows = std::make_shared<Table>();
    auto ok = std::make_shared<bool>(false);
    // Example: search A takes ticket 1 and search B ticket 2. A's answer then meets sonIstek 2, so
    // it is dropped whenever it arrives.
    const int istek = ++sonIstek;
    ArkadaCalistir([baglanti, bil, rows, ok, call = std::move(call)] {
        baglanti->open();
        TServerMethods1Client client(baglanti.get());
        TableReader *reader = call(client, GirisKopyasi(*bil));
        // A null reader leaves rows empty and ok false, so the callback changes nothing.
        if (reader)
            LoadFromReader(*reader, *rows);
        baglanti->close();
        *ok = reader != nullptr;
    })->Await(q, [this, rows, ok, istek, focusSearch] {
        if (!*ok || istek != sonIstek)
            return;
        // The grid is unbound while CARILER is replaced, so it never reads a table that is being
        // moved.
        cxGrid1->setTable(nullptr);
        CARILER = std::move(*rows);
        SayiFormatla(CARILER);
        cxGrid1->setTable(&CARILER);
        cxGrid1->bestFit();
        // An empty list gets no focused row.
        if (CARILER.recordCount() > 0)
            cxGrid1->focusTableRow(0);
        // The search text is selected so the next typing replaces it; CarileriAra and the basket
        // status ask for this.
        if (focusSearch) {
            NEdit1->selectAll();
            NEdit1->setFocus(Qt::OtherFocusReason);
        }
    });
}

Tseccari::Tseccari(QWidget *owner) : QDialog(owner), d(std::make_unique<Private>())
{
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto *board = new QHBoxLayout;
    board->setSpacing(6);
    // Creates each board button, stores it in the given Private field and adds it to the board in
    // call order.
    auto dugme = [this, board](QPushButton *&field, const char *name, const QString &title,
                               const QString &hint) {
        field = new SayacDugmesi(title, hint, this);
        field->setObjectName(QString::fromLatin1(name));
        board->addWidget(field);
    };
    dugme(d->sBitBtn2, "sBitBtn2", QStringLiteral("Tüm Cariler"), QStringLiteral("Tüm Carileri Listeler"));
    dugme(d->sepettus, "sepettus", QStringLiteral("Sepeti Dolu Olanlar"),
          QStringLiteral("Sipariş sepetinde \r\nstok olan carileri listeler."));
    dugme(d->alinditus, "alinditus", QStringLiteral("Yeni Alınan"),
          QStringLiteral("Yeni Alınan \r\nSiparişleri Listeler"));
    dugme(d->onaylanditus, "onaylanditus", QStringLiteral("Onaylanan"),
          QStringLiteral("Onaylanan Siparişler"));
    dugme(d->goruldutus, "goruldutus", QStringLiteral("Görülen"), QStringLiteral("Görülen Siparişler"));
    dugme(d->parcalihazirlandi, "parcalihazirlandi", QStringLiteral("Eksik Hazırlanan"),
          QStringLiteral("Eksik Hazırlanan siparişler"));
    dugme(d->hazirlanditus, "hazirlanditus", QStringLiteral("Hazırlanan"),
          QStringLiteral("Hazırlanan Siparişler"));
    dugme(d->sevktus, "sevktus", QStringLiteral("Sevk Edilen"), QStringLiteral("Sevk Edilen Siparişler"));
    // Görülen starts at 0 rather than the list mark; TusSonuclari later sets all six status
    // captions.
    d->goruldutus->setText(QStringLiteral("0"));

    auto *searchLabel = new QLabel(QStringLiteral("Cari Ara:"), this);
    searchLabel->setFont(tahoma(15, true));
    d->NEdit1 = new QLineEdit(this);
    d->NEdit1->setObjectName(QStringLiteral("NEdit1"));
    d->NEdit1->setFont(tahoma(20, false));
    d->NEdit1->setValidator(new BuyukHarf(d->NEdit1));
    d->NEdit1->setPlaceholderText(QStringLiteral("Cari kodu veya adı; tümü için boş bırakıp Enter"));
    d->NEdit1->setStyleSheet(QStringLiteral("QLineEdit { background: #F6F9FB; }"));
    // The filter turns Enter in the search box into a search.
    d->NEdit1->installEventFilter(this);
    auto *search = new QHBoxLayout;
    search->addWidget(searchLabel);
    search->addWidget(d->NEdit1, 1);

    d->cxGrid1 = new grid::Grid(this);
    d->cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    d->cxGrid1->setFont(tahoma(15, false));
    d->cxGrid1->setColumns(cariKolonlari());
    d->cxGrid1->setFooterVisible(true);

    d->cariBilgileri = new TCariBilgileri(this);
    // Stays hidden until a valid row gets the focus.
    d->cariBilgileri->hide();
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be collapsed away, and extra width goes to the grid, stretch 1 against 0.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(d->cxGrid1);
    splitter->addWidget(d->cariBilgileri);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    d->PopupMenu1 = new QMenu(this);
    d->PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto menuOgesi = [this](const char *name, const QString &caption, void (Tseccari::*handler)()) {
        QAction *oge = d->PopupMenu1->addAction(caption);
        oge->setObjectName(QString::fromLatin1(name));
        connect(oge, &QAction::triggered, this, handler);
    };
    menuOgesi("C1", QStringLiteral("Cari Özeti Göster"), &Tseccari::C1Click);
    menuOgesi("B1", QStringLiteral("Bakiyelerini Göster"), &Tseccari::B1Click);
    menuOgesi("CariAlSatTablosuSatcl1", QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"),
              &Tseccari::CariAlSatTablosuSatcl1Click);
    menuOgesi("CariTopluAlacakVadeleri1", QStringLiteral("Cari Toplu Alacak Vadeleri"),
              &Tseccari::CariTopluAlacakVadeleri1Click);
    // The position arrives in viewport coordinates, so it is mapped through the viewport to place
    // the popup.
    QTableView *view = d->cxGrid1->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { d->PopupMenu1->popup(view->viewport()->mapToGlobal(pos)); });

    d->Button1 = new QPushButton(QStringLiteral("Seç"), this);
    d->Button1->setObjectName(QStringLiteral("Button1"));
    d->Button1->setMinimumSize(120, 32);
    d->Button1->setAutoDefault(false);
    d->Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    d->Button2->setObjectName(QStringLiteral("Button2"));
    d->Button2->setMinimumSize(120, 32);
    d->Button2->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(d->Button1);
    bottom->addStretch(1);
    bottom->addWidget(d->Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(board);
    layout->addLayout(search);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    // Seç and a double-click on a row both go through CariSec.
    connect(d->Button1, &QPushButton::clicked, this, [this] { CariSec(); });
    connect(d->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(d->cxGrid1, &grid::Grid::rowDoubleClicked, this, [this](qsizetype) { CariSec(); });
    connect(d->cxGrid1, &grid::Grid::focusedRowChanged, this,
            &Tseccari::cxGrid1DBTableView1FocusedRecordChanged);
    // Tüm Cariler clears the search box first, so CarileriAra sends an empty search, which the
    // placeholder offers as listing all.
    connect(d->sBitBtn2, &QPushButton::clicked, this, [this] {
        d->NEdit1->clear();
        CarileriAra();
    });
    // Status numbers 1 to 7 follow the board order. Only status 1, the basket list, returns the
    // focus to the search box after loading.
    const std::pair<QPushButton *, int> statuses[] = {
        {d->sepettus, 1},          {d->alinditus, 2},     {d->onaylanditus, 3}, {d->goruldutus, 4},
        {d->parcalihazirlandi, 5}, {d->hazirlanditus, 6}, {d->sevktus, 7},
    };
    for (const auto &[button, durum] : statuses)
        connect(button, &QPushButton::clicked, this, [this, durum] { DurumaGoreListele(durum); });

    d->NEdit1->setFocus(Qt::OtherFocusReason);
}

Tseccari::~Tseccari()
{
    // The grid must let go of the table before the table goes.
    d->cxGrid1->setTable(nullptr);
}

void Tseccari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed only once; later shows keep the size and place the user gave the window.
    if (d->shown)
        return;
    d->shown = true;
    // Falls back to the primary screen when the window has none yet. On a 1920x1040 available area
    // the window gets 1820x940, 50 pixels in from the top-left, never less than 640x420.
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.x() + 50, area.y() + 50, qMax(640, area.width() - 100),
                    qMax(420, area.height() - 100));
    }
    d->NEdit1->setFocus(Qt::OtherFocusReason);
}

bool Tseccari::eventFilter(QObject *watched, QEvent *event)
{
    // Return and keypad Enter both search, and the key is consumed so the dialog does not also
    // handle it.
    if (watched == d->NEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CarileriAra();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tseccari::SepetSayisiYaz()
{
    if (!bag || !bilgim)
        return;
    std::shared_ptr<Connection> baglanti = bag->clone();
    auto bil = std::make_shared<TSonucBilgisi>();
    bil->Kopyala(*bilgim);
    // The -1 stays unless an answer sets it. Any value below 1 clears the caption, which paints
    // the list mark instead of a count.
    auto sayi = std::make_shared<qint32>(-1);
    ArkadaCalistir([baglanti, bil, sayi] {
        baglanti->open();
        TServerMethods1Client client(baglanti.get());
        *sayi = client.SepetSayisi(GirisKopyasi(*bil));
        baglanti->close();
    })->Await(this, [this, sayi] { d->sepettus->setText(*sayi < 1 ? QString() : QString::number(*sayi)); });
}

void Tseccari::TusSonuclari()
{
    if (!bag || !bilgim)
        return;
    std::shared_ptr<Connection> baglanti = bag->clone();
    auto bil = std::make_shared<TSonucBilgisi>();
    bil->Kopyala(*bilgim);
    auto sonuc = std::make_shared<TTusSonuclari>();
    auto ok = std::make_shared<bool>(false);
    ArkadaCalistir([baglanti, bil, sonuc, ok] {
        baglanti->open();
        TServerMethods1Client client(baglanti.get());
        // Kopyala fills sonuc, so the UI callback reads sonuc rather than t. A null answer leaves
        // ok false and the captions as they were.
        if (const TTusSonuclari *t = client.TusSonuclariVer(GirisKopyasi(*bil))) {
            sonuc->Kopyala(*t);
            *ok = true;
        }
        baglanti->close();
    })->Await(this, [this, sonuc, ok] {
        if (!*ok)
            return;
        d->alinditus->setText(QString::number(sonuc->Alindi()));
        d->onaylanditus->setText(QString::number(sonuc->Onaylandi()));
        d->goruldutus->setText(QString::number(sonuc->Goruldu()));
        d->parcalihazirlandi->setText(QString::number(sonuc->ParcaliHazirlandi()));
        d->hazirlanditus->setText(QString::number(sonuc->Hazirlandi()));
        d->sevktus->setText(QString::number(sonuc->SevkEdildi()));
    });
}

void Tseccari::CarileriAra()
{
    QString aranan = d->NEdit1->text();
    // The dotless ı becomes i before trimming, so " ıhlamur " is sent as "ihlamur".
    aranan.replace(QStringLiteral("ı"), QStringLiteral("i"));
    aranan = aranan.trimmed();
    d->listele(
        this,
        [aranan](TServerMethods1Client &client, std::unique_ptr<TSonucBilgisi> bil) {
            return client.CariAra(std::move(bil), aranan);
        },
        true);
}

void Tseccari::DurumaGoreListele(int durum)
{
    // Asks the server for the customers with status durum; only the basket status puts the focus
    // back in the search box.
    d->listele(
        this,
        [durum](TServerMethods1Client &client, std::unique_ptr<TSonucBilgisi> bil) {
            return client.CariSepetVer(std::move(bil), durum);
        },
        durum == 1);
}

void Tseccari::CariSec()
{
    const qsizetype row = d->cxGrid1->focusedTableRow();
    // Needs a focused row and bilgim, and a table without CARINO chooses nothing.
    if (row < 0 || !bilgim)
        return;
    const int carino = d->CARILER.indexOf(QStringLiteral("CARINO"));
    if (carino < 0)
        return;
    // Rows whose CARINO is below 1 cannot be chosen, and the user is told so.
    if (d->CARILER.value(row, carino).toInt() < 1) {
        MesajGoster(QStringLiteral("Bu satırda seçilebilecek bir cari yok !"), mtUyari, 1 << mbOK, mbOK, 0,
                    this);
        return;
    }
    const int carikod = d->CARILER.indexOf(QStringLiteral("CARIKOD"));
    const int cariadi = d->CARILER.indexOf(QStringLiteral("CARIADI"));
    // The choice goes into the login record itself, and then accept closes the dialog. A missing
    // code or name column writes an empty string.
    bilgim->setCARINO(d->CARILER.value(row, carino).toInt());
    bilgim->setcarikod(carikod < 0 ? QString() : d->CARILER.value(row, carikod).toString());
    bilgim->setCariAdi(cariadi < 0 ? QString() : d->CARILER.value(row, cariadi).toString());
    accept();
}

void Tseccari::Button2Click()
{
    // Vazgeç does not reject the dialog: it calls terminate with 0 on Seams::current().
    Seams::current().terminate(0);
}

qsizetype Tseccari::odaktakiSatir() const
{
    const qsizetype satir = d->cxGrid1->focusedTableRow();
    const Table *t = d->cxGrid1->table();
    // Gives -1 when the grid has no table, the table is not active, or the focus lies outside its
    // rows.
    return t && t->active() && satir >= 0 && satir < t->recordCount() ? satir : -1;
}

int Tseccari::odaktakiCariNo() const
{
    const qsizetype satir = odaktakiSatir();
    const int kolon = d->CARILER.indexOf(QStringLiteral("CARINO"));
    // 0 stands for no customer, and the callers treat anything below 1 as nothing to act on.
    return satir < 0 || kolon < 0 ? 0 : d->CARILER.value(satir, kolon).toInt();
}

void Tseccari::cxGrid1DBTableView1FocusedRecordChanged(qsizetype)
{
    const qsizetype satir = odaktakiSatir();
    if (satir < 0) {
        d->cariBilgileri->hide();
        return;
    }
    // Filled from CARILER at a row index that odaktakiSatir has checked against the grid's table.
    d->cariBilgileri->doldur(d->CARILER, satir);
    d->cariBilgileri->show();
}

void Tseccari::C1Click()
{
    const int carino = odaktakiCariNo();
    if (carino < 1)
        return;
    const QString satici = saticisi(d->CARILER, odaktakiSatir());
    // TarihSor is asked with false here, and the one chosen day fills both date slots of report 6.
    if (const std::optional<SecilenTarihler> tarih = TarihSor(this, false))
        RaporIndir(6, carino, tarih->tarih1, tarih->tarih1, satici);
}

void Tseccari::CariAlSatTablosuSatcl1Click()
{
    // The focused row's customer, as the other customer reports take: the
    // login record's customer is the one acted for, 0 right after the login.
    const int carino = odaktakiCariNo();
    if (carino < 1)
        return;
    const QString satici = saticisi(d->CARILER, odaktakiSatir());
    // Asked with true, and report 7 gets the range from tarih1 to tarih2.
    if (const std::optional<SecilenTarihler> tarih = TarihSor(this, true))
        RaporIndir(7, carino, tarih->tarih1, tarih->tarih2, satici);
}

void Tseccari::CariTopluAlacakVadeleri1Click()
{
    if (!bilgim)
        return;
    // A representative sees his own customers' receivables; everyone else all of them.
    const QString satici = bilgim->MusteriTipi() == 1 ? bilgim->ADI() : QStringLiteral(".");
    // Report 6 with customer 0, the whole list the login may see, instead of the focused row.
    if (const std::optional<SecilenTarihler> tarih = TarihSor(this, false))
        RaporIndir(6, 0, tarih->tarih1, tarih->tarih1, satici);
}

void Tseccari::RaporIndir(int raporno, int carino, QDate tarih1, QDate tarih2, const QString &saticiadi)
{
    if (!bag || !bilgim)
        return;
    RaporIstegi istek;
    istek.raporno = raporno;
    istek.carino = carino;
    // idno is the login's Sirano, as RaporIstegi takes it.
    istek.idno = bilgim->Sirano();
    istek.tarih1 = tarih1;
    istek.tarih2 = tarih2;
    istek.saticiadi = saticiadi;
    // The fetch may end after this window is gone; the QPointer is null then, and no signal is
    // sent.
    RaporGetirVeAc(*bag, istek, [pencere = QPointer<Tseccari>(this)](bool yazildi) {
        if (pencere)
            Q_EMIT pencere->raporIndirildi(yazildi);
    });
}

void Tseccari::B1Click()
{
    const qsizetype satir = odaktakiSatir();
    if (satir < 0 || !bag || !bilgim)
        return;
    // The window works for the focused customer through a copy of the login
    // record; the customer acted for stays as it is.
    TSonucBilgisi kopya;
    // kopya lives in this stack frame, and baglam.sbilgi points at it only until this method
    // returns.
    kopya.Kopyala(*bilgim);
    const auto metin = [&](const char *alan) {
        const int kolon = d->CARILER.indexOf(QString::fromLatin1(alan));
        return kolon < 0 ? QString() : d->CARILER.value(satir, kolon).toString();
    };
    kopya.setCARINO(odaktakiCariNo());
    kopya.setcarikod(metin("CARIKOD"));
    kopya.setCariAdi(metin("CARIADI"));
    SayfaBaglami baglam;
    baglam.bagc = bag;
    baglam.sbilgi = &kopya;
    // The customer type comes from the real login, not the copy.
    baglam.MusteriTipi = bilgim->MusteriTipi();
    BakiyeleriGoster(baglam, this);
}

} // namespace zelvora
