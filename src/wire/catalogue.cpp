/*
 * Describes every operation the server offers as data: its name, its parameters with their kinds
 * and directions, the form and kind of its answer, the type name the server declares, a meaning
 * text and, for table answers, the columns. The columns are written as "NAME Type" items joined by
 * commas. The small builders fix the form, kind and type name for each answer shape, so each entry
 * only gives its name, parameters, meaning and columns. build() fills the list once, on the first
 * call to catalogue(). findOperation searches that list by name, with or without the server-class
 * prefix, and command() puts the prefix back on.
 */
#include "wire/catalogue.h"

#include <QString>

#include <string>

namespace zelvora::wire {

namespace {

// The type name of the login record. Both the login() parameters and the operations that answer
// the record itself use this one name, so the two can never disagree.
constexpr const char *Login = "baglantiu.TSonucBilgisi";

// One-letter makers for input parameters of text, 32-bit integer and floating kind. The fields the
// braces leave out take their defaults.
Param s(const char *name)
{
    return {name, Kind::Text};
}
Param i(const char *name)
{
    return {name, Kind::Int32};
}
Param d(const char *name)
{
    return {name, Kind::Double};
}
// A login record passed as an object parameter. The false in the braces keeps it an input, and
// Login names its type.
Param login(const char *name)
{
    return {name, Kind::Object, false, Login};
}
// An output parameter of 64-bit kind, the counterpart of the true that inputCount looks for. Every
// stream operation here uses it for the byte count of its answer and puts it last.
Param outSize(const char *name)
{
    return {name, Kind::Int64, true};
}

// reader and packet both answer tables and are the only builders that carry a column list. They
// differ only in the result form and the type name the server declares: TDBXReader for one,
// OleVariant for the other.
Operation reader(const char *name, std::vector<Param> p, const char *meaning, const char *columns)
{
    return {name, std::move(p), ResultForm::Reader, Kind::Table, "TDBXReader", meaning, columns};
}
Operation packet(const char *name, std::vector<Param> p, const char *meaning, const char *columns)
{
    return {name, std::move(p), ResultForm::Packet, Kind::Table, "OleVariant", meaning, columns};
}
// The remaining builders give no columns. Their type name is the server's name for the answer
// type, fixed per builder.
Operation stream(const char *name, std::vector<Param> p, const char *meaning)
{
    return {name, std::move(p), ResultForm::Stream, Kind::Stream, "TStream", meaning};
}
// object takes its type name from the caller, because object answers come in several record types:
// the login record, the order notes, the announcements and the mobile customer card.
Operation object(const char *name, std::vector<Param> p, const char *type, const char *meaning)
{
    return {name, std::move(p), ResultForm::Object, Kind::Object, type, meaning};
}
Operation integer(const char *name, std::vector<Param> p, const char *meaning)
{
    return {name, std::move(p), ResultForm::Scalar, Kind::Int32, "Integer", meaning};
}
Operation text(const char *name, std::vector<Param> p, const char *meaning)
{
    return {name, std::move(p), ResultForm::Scalar, Kind::Text, "string", meaning};
}
Operation boolean(const char *name, std::vector<Param> p, const char *meaning)
{
    return {name, std::move(p), ResultForm::Scalar, Kind::Bool, "Boolean", meaning};
}
// An operation with no answer gets the Null kind and a null type name rather than an empty one.
Operation none(const char *name, std::vector<Param> p, const char *meaning)
{
    return {name, std::move(p), ResultForm::None, Kind::Null, nullptr, meaning};
}

// Sixteen text parameters in the order the server reads them. MailGonserCari takes exactly these,
// and MailGonserCariNormal adds its text after them. Changing this list therefore changes both
// operations, while `konu` stays last.
std::vector<Param> mailParams()
{
    return {s("idsi"),         s("baslik"),  s("firmaadi"), s("adres1"),    s("adres2"), s("ilce"),
            s("sehir"),        s("telefon"), s("fax"),      s("vd"),        s("vn"),     s("yetkili"),
            s("kullaniciadi"), s("sifre"),   s("mail"),     s("kargoambar")};
}

// Seven parameters shared by BakiyeDuzenle and BakiyeDegistir. BakiyeFiyatDegistir appends two
// more, so its price and rate become the eighth and ninth inputs.
std::vector<Param> balanceParams()
{
    return {login("k"), i("stokno"), i("sepetsirano"), i("siparissirano"),
            d("Adet"),  d("Bakiye"), s("barkod")};
}

// ---------------------------------------------------------------- columns
// What the server's handlers answer; tests/wire/tst_protokolbelgesi.cpp asks
// a real server and compares, so these cannot drift from it unnoticed.

constexpr const char *StockColumns =
    "STOK_STOKNO Integer, DURUM Integer, OEM1 Text(50), OEM2 Text(50), OEM3 Text(50), OEM4 Text(50), "
    "BARKOD Text(50), ADI Text(100), FINISHKOD Text(50), URETICIKODU Text(50), RESIM Integer, "
    "BARKOD_BARKODNO Integer, DIGERADI Text(100), DPKOD Text(50), OEMNO Text(50), BIRIM Text(10), "
    "MARKA Text(50), MODEL Text(50), ANAGRUP Text(50), OZELKOD Text(50), KALAN Float, PKOD Text(50), "
    "KDV Float, ALINANSIPARIS Float, VERILENSIPARIS Float, LISTEFIYAT1 Float, KAMPFIYAT Float, "
    "FIYAT Float, Y Integer, K Integer, INDIRIMYAZI Text(50), NETFIYAT Float, KDVDAHIL Float, "
    "IND1 Float, IND2 Float, IND3 Float, IND4 Float";
// YenilerVer2's columns are those of StokAraGetir without `DURUM`, `RESIM` and `Y`, plus `INDIRIM`
// for the total discount rate. The order is the server's, not the stock list's.
constexpr const char *NewItemColumns =
    "STOK_STOKNO Integer, OEM1 Text(50), OEM2 Text(50), OEM3 Text(50), OEM4 Text(50), BARKOD Text(50), "
    "ADI Text(100), FINISHKOD Text(50), URETICIKODU Text(50), BARKOD_BARKODNO Integer, "
    "DIGERADI Text(100), DPKOD Text(50), OEMNO Text(50), BIRIM Text(10), MARKA Text(50), MODEL Text(50), "
    "ANAGRUP Text(50), OZELKOD Text(50), KALAN Float, PKOD Text(50), KDV Float, ALINANSIPARIS Float, "
    "VERILENSIPARIS Float, LISTEFIYAT1 Float, KAMPFIYAT Float, FIYAT Float, K Integer, "
    "INDIRIMYAZI Text(50), INDIRIM Float, NETFIYAT Float, KDVDAHIL Float, IND1 Float, IND2 Float, "
    "IND3 Float, IND4 Float";
// KampanyaliVer2's table starts at `OEM1` instead of the item number. It has `ESKIFIYAT` beside
// `FIYAT` where the stock list has `LISTEFIYAT1` and `KAMPFIYAT`, and places `DURUM` near the end.
constexpr const char *CampaignColumns =
    "OEM1 Text(50), OEM2 Text(50), OEM3 Text(50), OEM4 Text(50), BARKOD Text(50), ADI Text(100), "
    "STOK_STOKNO Integer, RESIM Integer, FINISHKOD Text(50), URETICIKODU Text(50), "
    "BARKOD_BARKODNO Integer, DIGERADI Text(100), DPKOD Text(50), OEMNO Text(50), BIRIM Text(10), "
    "MARKA Text(50), MODEL Text(50), ANAGRUP Text(50), OZELKOD Text(50), KALAN Float, PKOD Text(50), "
    "KDV Float, ALINANSIPARIS Float, VERILENSIPARIS Float, ESKIFIYAT Float, FIYAT Float, Y Integer, "
    "K Integer, INDIRIM Float, INDIRIMYAZI Text(50), NETFIYAT Float, KDVDAHIL Float, DURUM Integer, "
    "IND1 Float, IND2 Float, IND3 Float, IND4 Float";
// StokHareketVer's rows carry no item number, since every row belongs to the one `stokno` asked
// for.
constexpr const char *MovementColumns =
    "BARKOD Text(50), TARIH DateTime, TURU Text(30), EVRAKSERI Text(10), EVRAKSIRA Integer, "
    "MIKTAR Float, TLBIRIMFIYAT Float, TLVERGI Float, TLTUTAR Float, INDIRIM1 Float, INDIRIM2 Float, "
    "INDIRIM3 Float, INDIRIM4 Float, INDIRIM5 Float, INDIRIM6 Float, INDIRIM7 Float, INDIRIM8 Float, "
    "TOPLAMINDIRIM Float, MASRAF1 Float, MASRAF2 Float, TOPLAMMASRAF Float, NETBIRIMFIYAT Float, "
    "NETTLTUTAR Float, VADE Integer, STOKCARIKOD Text(25), KDVDAHILBIRIMFIYAT Float, "
    "KDVDAHILTUTAR Float, SATICI Text(50)";
// SepetVer2's lines. `SEC` comes first and is the mark SiparisKaydet acts on. Both `STOKNO` and
// `STOK_STOKNO` are present.
constexpr const char *BasketColumns =
    "SEC Integer, SIRANO Integer, STOKNO Integer, BARKOD Text(50), STOKADI Text(100), MARKA Text(50), "
    "FINISHKOD Text(50), MODEL Text(50), MIKTAR Float, BIRIMFIYAT Float, NETBIRIMFIYAT Float, KDV Float, "
    "INDIRIMORANI1 Float, INDIRIMORANI2 Float, INDIRIMORANI3 Float, INDIRIMORANI4 Float, TUTAR Float, "
    "INDIRIMTUTAR Float, VERGITUTARI Float, VERILISTARIHI DateTime, OEMNO Text(50), "
    "INDIRIMYAZI Text(50), NETTUTAR Float, VEREN Text(50), DURUM Integer, KALAN Float, "
    "SIPARISNO Integer, TARIH DateTime, KUR Text(5), SAAT Text(10), ACIKLAMA Integer, OEM1 Text(50), "
    "OEM2 Text(50), OEM3 Text(50), OEM4 Text(50), DIGERADI Text(100), DPKOD Text(50), ANAGRUP Text(50), "
    "OZELKOD Text(50), PKOD Text(50), CARINO Integer, AKTAR Integer, KURTL Float, VERENIDNO Integer, "
    "TESLIMID Integer, KARGOID Integer, IDNO Integer, VERENSIRANO Integer, CARIKOD Text(25), "
    "CARIADI Text(100), STOK_STOKNO Integer, URETICIKODU Text(50)";
// The three small lookup tables of the order confirmation: delivery kinds, cargo kinds, and cargo
// firms. Only the firms carry a warning text.
constexpr const char *DeliveryColumns = "TESLIMID Integer, ADI Text(50)";
constexpr const char *CargoColumns = "KARGOID Integer, ADI Text(50)";
constexpr const char *CargoFirmColumns = "SIRANO Integer, ADI Text(50), UYARI Text(250)";
// OncekiSiparisler's headers. Here `DURUM` is status text, 100 wide, unlike the integer
// availability `DURUM` of the item tables.
constexpr const char *OrderColumns =
    "IDNO Integer, CARINO Integer, TARIH DateTime, KUR Text(5), KURTL Float, VERENIDNO Integer, "
    "KARGO Text(50), TESLIM Text(50), VEREN Text(50), CARIKOD Text(25), CARIADI Text(100), VERGI Float, "
    "NETTUTAR Float, TUTAR Float, DURUM Text(100), KARGOADI Text(50), VERENINNOTU Memo, ALANNOTU Memo";
// SiparisAyrintisi2's lines. This list is also the first part of the wider list that BakiyelerVer2
// and TumSiparislerVer answer.
constexpr const char *OrderLineColumns =
    "VERILISTARIHI DateTime, BARKOD Text(50), FINISHKOD Text(50), OEMNO Text(50), STOKADI Text(100), "
    "MIKTAR Float, BIRIMFIYAT Float, TUTAR Float, INDIRIMYAZI Text(50), NETBIRIMFIYAT Float, KDV Float, "
    "VERGITUTARI Float, NETTUTAR Float, VEREN Text(50), TESLIMEDILEN Float, KALAN Float, SIRANO Integer, "
    "SIPARISNO Integer, CARINO Integer, TARIH DateTime, AKTAR Integer, STOKNO Integer, "
    "INDIRIMORANI1 Float, INDIRIMORANI2 Float, INDIRIMORANI3 Float, INDIRIMORANI4 Float, "
    "INDIRIMTUTAR Float, KUR Text(5), KURTL Float, VERENIDNO Integer, SAAT Text(10), TESLIMID Integer, "
    "KARGOID Integer, ACIKLAMA Text(100), IDNO Integer, VERENSIRANO Integer, CARIKOD Text(25), "
    "CARIADI Text(100), OEM1 Text(50), OEM2 Text(50), OEM3 Text(50), OEM4 Text(50), STOK_STOKNO Integer, "
    "URETICIKODU Text(50), DIGERADI Text(100), DPKOD Text(50), MARKA Text(50), MODEL Text(50), "
    "ANAGRUP Text(50), OZELKOD Text(50), PKOD Text(50), TESLIM Text(50), KARGO Text(50)";
// The balances add the open-balance columns to the detail's.
const char *wideOrderLineColumns()
{
    // The string is built once on the first call and never changes, so the pointer from c_str()
    // stays valid for the rest of the run. Both operations that use it share the same text. It
    // adds six columns, among them `STOKHAR_NO`, the line number BakiyeDuzenle takes.
    static const std::string columns = std::string(OrderLineColumns) + ", " +
                                       "ILKFIYAT Float, STOKHAR_NO Integer, ELDEKI Float, DURUM Integer, "
                                       "ALINANSIPARIS Float, VERILENSIPARIS Float";
    return columns.c_str();
}
// CariEkstreVer's rows. `D` is one character wide, room for the side of the balance the client
// works out.
constexpr const char *StatementColumns =
    "CARINO Integer, TARIH DateTime, TURADI Text(50), EVRAK Text(50), BORC Float, ALACAK Float, "
    "KUR Text(5), BAKIYE Float, D Text(1), IDNO Integer, ACIKLAMA Text(200)";
// FaturaGetir's rows. Most columns are the invoice line's own (`STOKHAR_`), and the header fields
// repeat on each row.
constexpr const char *InvoiceColumns =
    "STOKHAR_HAREKETTARIHI DateTime, STOKHAR_HAREKETTIPI2 Text(50), SATICIADI Text(50), "
    "EVRAKNO Text(25), STOKHAR_VADE Integer, OEMNO Text(50), STOKADI Text(100), FINISHKOD Text(50), "
    "MARKA Text(50), MODEL Text(50), ANAGRUP Text(50), BIRIM Text(10), STOKHAR_MIKTAR Float, "
    "STOKHAR_TLBIRIMFIYATI Float, STOKHAR_TLTUTAR Float, STOKHAR_INDIRIM1 Float, STOKHAR_INDIRIM2 Float, "
    "KDV Float, STOKHAR_TOPLAMINDIRIM Float, STOKHAR_TOPLAMMASRAF Float, STOKHAR_NETTLBIRIMFIYATI Float, "
    "STOKHAR_NETTLTUTAR Float, OZELKOD Text(50), BARKOD Text(50), STOKHAR_TLVERGI Float, "
    "IRSALIYEEVRAKNO Text(25), STOKHAR_IRSTARIHI DateTime, SATIRACIKLMASI Text(200), "
    "STOKHAR_SAAT Text(10), SIPARISEVRAKNO Text(25), SIPARISTARIHI DateTime, IRSALIYETIP2 Text(50), "
    "STOKHAR_INDIRIM3 Float, STOKHAR_INDIRIM4 Float, STOKHAR_INDIRIM5 Float, STOKHAR_INDIRIM6 Float, "
    "STOKHAR_INDIRIM7 Float, STOKHAR_INDIRIM8 Float, STOKHAR_DOVIZBIRIMFIYATI Float, "
    "STOKHAR_DOVIZVERGI Float, STOKHAR_DOVIZTUTAR Float, STOKHAR_PARTI Text(25), STOKHAR_BEDEN Text(25), "
    "STOKHAR_RENK Text(25), STOKHAR_MASRAF1 Float, STOKHAR_MASRAF2 Float, "
    "STOKHAR_DOVIZTOPLAMINDIRIM Float, STOKHAR_DOVIZTOPLAMMASRAF Float, "
    "STOKHAR_NETDOVIZBIRIMFIYATI Float, STOKHAR_NETDOVIZTUTAR Float, STOKHAR_KURTL Float, "
    "SIPARISTIPI Text(25), IRSALIYETIPINO Integer, STOKCARIKOD Text(25), SUBE_NO Integer, "
    "STOKHAR_CARINO Integer, KUR_KURSIMGE Text(5), URETICIKODU Text(50), DPKOD Text(50), "
    "ENADI Text(100), PKOD Text(50), BELGENO Text(25), IDNO Integer";
// FaturaAltGetir always answers exactly one row of these five totals.
constexpr const char *InvoiceTotalColumns =
    "TOPLAM Float, TOPLAMINDIRIM Float, MATRAH Float, KDVTUTAR Float, KDVDAHIL Float";
// Tahsilat's columns are named like the grid's headers. They include Turkish letters and, in
// "Döviz Tutar", a blank inside a name; the type is always the last word of each comma-separated
// item.
constexpr const char *CollectionColumns =
    "Tarih DateTime, Türü Text(50), Cins Text(50), Vade DateTime, Tutar Float, Açıklama Text(200), "
    "EvrakNo Text(25), Ref Text(50), Saat Text(10), Kur Text(5), KurTL Float, Döviz Tutar Float";
// CariAra and CariSepetVer answer the same columns. The five integers at the end count orders per
// status, in the order their names give.
constexpr const char *CustomerColumns =
    "CARINO Integer, CARIKOD Text(25), CARIADI Text(100), SATICISI Text(50), TLBAKIYE Float, "
    "DURUM Text(10), OZELKOD Text(50), KOD1 Text(50), KOD2 Text(50), KOD3 Text(50), KOD4 Text(50), "
    "KOD5 Text(50), TEL1 Text(30), TEL2 Text(30), ILCE Text(50), IL Text(50), GSM Text(30), "
    "SEPET Integer, YETKILI Text(100), INDIRIM Float, VADE Integer, VADEKONTROLGUN Integer, "
    "VADEKONTROLAY Integer, VERGIDAIRESI Text(50), VERGINO Text(30), ADRES1 Text(100), ADRES2 Text(100), "
    "ANAGRUP Text(50), ALTGRUP Text(50), FAX1 Text(30), FAX2 Text(30), EMAIL Text(100), ALINDI Integer, "
    "ONAYLANDI Integer, GORULDU Integer, HAZIRLANDI Integer, PARCALIHAZIRLANDI Integer";
// BalonGetir's single row of tab badge counts.
constexpr const char *BadgeColumns =
    "SEPET Float, YENI Integer, KAMPANYA Integer, DUYURU Integer, BAKIYE Float";
// RaporAlinanSiparisler's rows. `SATICIADI` comes first because the report is grouped by it.
constexpr const char *OrderReportColumns =
    "SATICIADI Text(50), IDNO Float, CARINO Integer, TARIH DateTime, KUR Text(5), KURTL Float, "
    "VERENIDNO Integer, KARGO Text(50), TESLIM Text(50), VEREN Text(50), CARIKOD Text(25), "
    "CARIADI Text(100), DURUM Text(100), KARGOADI Text(50), VERGI Float, NETTUTAR Float, TUTAR Float";
// RaporEnCokSatilanStoklar's rows, one per item.
constexpr const char *BestSellerColumns =
    "BARKOD Text(50), KOD Text(50), ADI Text(100), DEPARTMAN Text(50), MIKTAR Float, NETTUTAR Float, "
    "TLVERGI Float, TUTAR Float";

// ---------------------------------------------------------------- meanings
// Each says what the operation does, what its answer means and what a
// refusal or an unknown id answers. "The scope" is what the session's login
// may act for (docs/protocol.md, "Who may see what").

std::vector<Operation> build()
{
    // Entries keep the order in which they are pushed here. catalogue() lists them in that order,
    // and findOperation returns the first whose name matches. Names are compared exactly and
    // case-sensitively, so spellings such as AcilisREklamVer, SAnalPosPdfVer and MailGonserCari
    // must stay as they are.
    std::vector<Operation> ops;
    // One text input and the login record as the answer: inputCount 1, outputCount 0.
    ops.push_back(object(
        "BuyukGetir", {s("idsi")}, Login,
        "The record of the session's own login, as a successful OturumAc answers it: `Varmi` true, `SIFRE` "
        "empty, `Version` the client version to update to, `BILGISAYARID` the `idsi` sent. The id names no "
        "other login: the record is always the caller's own. A representative's record (kind 1 or 2) has "
        "`CARINO` 0 and his own name in `CariAdi`."));
    // The typed name and password are checked by the server, which answers
    // the workstation's record (password empty) and, when they were right, a
    // session key in `oturum` that every later request carries.
    ops.push_back(object(
        "OturumAc", {s("idsi"), s("adi"), s("sifre"), {"oturum", Kind::Text, true}}, Login,
        "The login: workstation id `idsi`, the name and password typed. Needs no session. The record "
        "answered (`SIFRE` always empty, `Version` always the client version to update to) carries the "
        "verdict: `Varmi` false when the workstation is bound to no login (the demo server binds an unknown "
        "one to the demo dealer); `ADI` other than the name typed for a wrong name or password, or for an "
        "attempt turned away unchecked after earlier failures; `AKTIF` 0 for a passive account whose name "
        "and password were right. Otherwise it is the login's whole record and `oturum` holds the session "
        "key that every later request carries in its `password` field; `oturum` is empty unless the login "
        "succeeded."));
    // No parameters at all, and no answer.
    ops.push_back(none("OturumKapat", {},
                       "Ends the session whose key the request carries; the key is refused from then on. "
                       "Needs a valid session itself."));
    // The search text first, then the login record: two inputs. The answer is a packet table with
    // the stock columns.
    ops.push_back(packet(
        "StokAraGetir", {s("kod"), login("bilgi")},
        "The items matching the text `kod`: the item whose code is exactly that text first, then the others "
        "in the catalogue's order (the list is sorted on screen), priced for customer `bilgi.CARINO` (no "
        "other field of the record "
        "is read). `FIYAT` is the price a basket line takes: the campaign price `KAMPFIYAT` when `K` is 1, "
        "else the list price `LISTEFIYAT1`. `IND1`..`IND4` are the discount rates that apply to it (the "
        "customer's own discounts stand in for rates 3 and 4 where the item has none; none apply to a "
        "campaign price), `INDIRIMYAZI` the rates as text (\"30+10\"), `NETFIYAT` the unit price after them "
        "and `KDVDAHIL` with VAT, to the kuruş. `RESIM` 1: ResimVer5 has a picture. Fewer than three "
        "characters after trimming, a customer outside the scope, or a record without a customer answer the "
        "empty table.",
        StockColumns));
    // One input and one output, so inputCount is 1 and outputCount is 1. The bytes come as the
    // stream and their count in `boy`.
    ops.push_back(stream("ResimVer5", {i("stokno"), outSize("boy")},
                         "The picture of item `stokno` as JPEG bytes, `boy` their count. An unknown item or "
                         "one without a picture (`RESIM` 0) answers length 0. Any session may ask for any "
                         "item."));
    // A packet table keyed only by the customer number.
    ops.push_back(packet(
        "SepetVer2", {i("carino")},
        "The basket of customer `carino`, lines in the order they were put in. `SEC` 1 marks a line "
        "SiparisKaydet will order. Amounts are those stored with the line; names, availability (`DURUM`, "
        "`KALAN`) and the other item fields are the catalogue's as it is now. `SIPARISNO`, `ACIKLAMA`, "
        "`AKTAR`, `TESLIMID`, `KARGOID` and `IDNO` are always 0. A customer outside the scope answers the "
        "empty table.",
        BasketColumns));
    // Fourteen inputs, all positional. `k` sits between `verenid` and `ind2`, so the rates are not
    // grouped together and this order must match the server exactly.
    ops.push_back(integer(
        "SepetEkle2",
        {login("bilgim"), i("carino"), i("stokno"), s("barkod"), s("stokadi"), d("miktar"), d("kdv"),
         d("fiyat"), d("ind1"), i("verenid"), i("k"), d("ind2"), d("ind3"), d("ind4")},
        "Puts `miktar` of item `stokno` into the basket of customer `carino`, marked for ordering; 1 when "
        "stored. A dealer's line gets the catalogue's price, rates, VAT and campaign flag for his account "
        "whatever he sends; only a representative's `fiyat`, `kdv`, `ind1`..`ind4` and `k` are taken. Code "
        "and name come from the catalogue, and the line is put in by the session's login whatever `barkod`, "
        "`stokadi` and `verenid` say. `bilgim` must be a login record; it is not read. 0 for a quantity not "
        "above 0 or above 1,000,000, a price below 0 or above 10^9, a rate outside 0..100, a value that is "
        "not a number, an unknown item or customer, or a customer outside the scope."));
    // The same fourteen kinds in the same places as SepetEkle2. Only the eleventh, the line number
    // `_sepetsirano`, takes the place of `k`.
    ops.push_back(integer(
        "SepetGuncelle2",
        {login("bilgim"), i("carino"), i("stokno"), s("barkod"), s("stokadi"), d("miktar"), d("kdv"),
         d("fiyat"), d("ind1"), i("verenid"), i("_sepetsirano"), d("ind2"), d("ind3"), d("ind4")},
        "Sets the quantity of basket line `_sepetsirano` of customer `carino` (a representative also sets "
        "price, rates and VAT; a dealer's line keeps the catalogue's price for his account) and works the "
        "amounts out again; who put the line in stays. 1 when the line changed; 0 when it is not a line of "
        "that customer, the customer is outside the scope, or a value is refused as by SepetEkle2. "
        "`stokno`, `barkod`, `stokadi`, `verenid` and the content of `bilgim` are not read."));
    // Three inputs. The customer is read from the record's `CARINO`, not from a separate number.
    ops.push_back(integer("SepetSatirSil", {login("bilgi"), i("satirno"), s("aciklamam")},
                          "Deletes basket line `satirno` of customer `bilgi.CARINO`: 1 when it went, 0 when "
                          "it is no line of that customer or the customer is outside the scope. `aciklamam` "
                          "is not read."));
    // A single login record; the answer is a count of deleted lines rather than a 0/1 flag.
    ops.push_back(integer("SepetHepsiniSil", {login("bilgi")},
                          "Empties the basket of customer `bilgi.CARINO` and answers how many lines went: 0 "
                          "for an empty basket or a customer outside the scope."));
    // A call with two inputs and no answer, so the caller gets no indication of whether the mark
    // changed.
    ops.push_back(none("SepetSecimGuncelle", {i("sirano"), i("secim")},
                       "Marks basket line `sirano` for ordering (`secim` 1) or unmarks it (any other value). "
                       "An unknown line or one of a customer outside the scope is left alone; the answer is "
                       "the same."));
    // A text scalar whose only input is the customer number.
    ops.push_back(text(
        "CariVadeGunGecmismiBul", {i("carino")},
        "The warning the basket shows when customer `carino` has overdue debt, e.g. \"Vadesi geçmiş 1.234,56 "
        "TL borcunuz bulunmaktadır !\": the debits due before today less all the customer has paid, in the "
        "Turkish number format. Empty text when nothing is overdue and for a customer outside the scope."));
    // A Boolean answer with seven inputs. The three numbers come from TeslimVer, KargoVer and
    // KargolarVer.
    ops.push_back(boolean(
        "SiparisKaydet",
        {login("BB"), i("_carino"), i("_teslim"), i("_kargo"), s("_aciklama"), i("_verenid"),
         i("_kargoyeni")},
        "Turns the marked lines (`SEC` 1) of the basket of customer `_carino` into one order with delivery "
        "kind `_teslim` (TeslimVer), cargo kind `_kargo` (KargoVer), cargo firm `_kargoyeni` (KargolarVer of "
        "that kind) and the note `_aciklama`; the lines leave the basket. True when saved. False, with "
        "nothing changed, when a number is 0 or unknown, the firm is not of that cargo kind, no line is "
        "marked, the customer is outside the scope or the store failed. The order is given by the session's "
        "login whatever `_verenid` says; `BB` must be a login record and is not read."));
    // SiparisKaydet's seven parameters in the same order, with the key appended as the eighth. A
    // caller can switch between the two by adding or dropping the last argument.
    ops.push_back(boolean(
        "SiparisKaydet3",
        {login("BB"), i("_carino"), i("_teslim"), i("_kargo"), s("_aciklama"), i("_verenid"), i("_kargoyeni"),
         s("anahtar")},
        "SiparisKaydet with `anahtar`, a key of at most 64 characters the client makes for this order (a "
        "UUID). Sent again under the same key after a lost answer, an order the customer already has under "
        "that key is not saved twice: the answer is true and nothing changes. An empty key behaves as "
        "SiparisKaydet; a longer one answers false."));
    // Readers without parameters, answering the fixed lists of the confirmation dialog.
    ops.push_back(reader("TeslimVer", {},
                         "The delivery kinds for the order confirmation, in id order (the second row is "
                         "the usual one).",
                         DeliveryColumns));
    ops.push_back(
        reader("KargoVer", {}, "The cargo kinds for the order confirmation, in id order.", CargoColumns));
    // The cargo kind chosen from KargoVer is passed as `gn`.
    ops.push_back(reader("KargolarVer", {i("gn")},
                         "The cargo firms of cargo kind `gn`, in id order; `UYARI` is a warning to show "
                         "when the firm is picked, or empty. An unknown kind answers the empty table.",
                         CargoFirmColumns));
    // A reader with the customer as its single input; rows are order headers with totals.
    ops.push_back(reader(
        "OncekiSiparisler", {i("carino")},
        "The orders of customer `carino`, newest first, totals added up from their lines (`TUTAR` before "
        "discounts, `NETTUTAR` after, `VERGI` the VAT). `DURUM` is the status text (\"Alındı\", "
        "\"Onaylandı\", \"Görüldü\", \"Parçalı Hazırlandı\", \"Hazırlandı\", \"Sevk Edildi\"), `VERENINNOTU` "
        "the orderer's note, `ALANNOTU` the wholesaler's. A customer outside the scope answers the empty "
        "table.",
        OrderColumns));
    // Two inputs: customer, then order number.
    ops.push_back(reader("SiparisAyrintisi2", {i("carino"), i("idnosu")},
                         "The lines of order `idnosu` of customer `carino`, in the order they were "
                         "written. An order of another customer, an unknown one, or a customer outside the "
                         "scope answers the empty table.",
                         OrderLineColumns));
    // An object answer of a type of its own, not the login record. `carino` is kept in the
    // parameter list even though the order number alone decides.
    ops.push_back(object(
        "SiparisAytintisiDip", {i("carino"), i("siranosu")}, "baglantiu.TSiparisDipAyrinti",
        "The notes and choices of order `siranosu`: `SizinMesaj` the orderer's note, `BizimMesaj` the "
        "wholesaler's, `SaticiNotu` the representative's, `Durumu` the status text, `Veren` who gave it, "
        "`Kargo` the cargo firm, `TeslimCinsi` and `KargoCinsi`. `carino` is not read (the client sends 0): "
        "the order number decides. An unknown order or one outside the scope answers the object with every "
        "field empty, never null."));
    // A reader with the customer as its only input, answering the statement columns.
    ops.push_back(
        reader("CariEkstreVer", {i("carino")},
               "The statement of customer `carino`: every movement in date order, `BORC` debit and "
               "`ALACAK` credit; `IDNO` is what FaturaGetir or Tahsilat takes. `BAKIYE` is 0 and `D` "
               "a blank: the client works out the running balance and its side. A customer outside "
               "the scope answers the empty table.",
               StatementColumns));
    // Two inputs, customer then invoice.
    ops.push_back(reader("FaturaGetir", {i("carino"), i("idnosu")},
                         "The lines of invoice `idnosu` of customer `carino`; the header (date, kind, "
                         "representative, document number, `STOKHAR_VADE`) repeats on every line. The "
                         "foreign-currency columns are the TL ones at the invoice's rate `STOKHAR_KURTL`. "
                         "An invoice of another customer, an unknown one or a customer outside the scope "
                         "answers the empty table.",
                         InvoiceColumns));
    // The invoice number is the only input, so the scope is decided without a customer number.
    ops.push_back(reader("FaturaAltGetir", {i("idnosu")},
                         "The totals of invoice `idnosu` in one row: `TOPLAM` before discounts, "
                         "`TOPLAMINDIRIM`, `MATRAH` the net, `KDVTUTAR` the VAT, `KDVDAHIL` with VAT; "
                         "added up from the lines when none are stored. An unknown invoice or one outside "
                         "the scope answers one row of zeros.",
                         InvoiceTotalColumns));
    // A reader of instruments keyed by the collection's `IDNO`.
    ops.push_back(reader("Tahsilat", {i("idnosu")},
                         "The instruments of collection `idnosu` (the `IDNO` of its statement row); the "
                         "column names are the grid's headers. `Vade` is null for an instrument without a "
                         "due date. An unknown collection or one outside the scope answers the empty "
                         "table.",
                         CollectionColumns));
    // An integer answer. Its value is the `sirano` that SAnalPosPdfVer takes next.
    ops.push_back(integer("SanalposSiranoVer", {i("idnosu")},
                          "The card-payment receipt number of collection `idnosu`, for SAnalPosPdfVer; 0 "
                          "when it has none, is unknown or is outside the scope."));
    // One input, then the output byte count: inputCount 1, outputCount 1.
    ops.push_back(stream("SAnalPosPdfVer", {i("sirano"), outSize("boy")},
                         "Card-payment receipt `sirano` as a PDF document, `boy` its length. An unknown "
                         "receipt or one outside the scope answers length 0."));
    // A text scalar formatted for the payment page's address.
    ops.push_back(text(
        "CariDurumVer", {i("carino")},
        "The balance of customer `carino` as the payment page takes it in its address: kuruş-exact, a comma "
        "before the kuruş, no thousands mark, then `B` when the customer owes (\"10411,29B\") or `A` when in "
        "credit (\"250,00A\"); \"0,00\" when settled. Empty text for a customer outside the scope."));
    // wideOrderLineColumns() is called here while the list is built, so the shared static string
    // is created no later than this entry.
    ops.push_back(reader("BakiyelerVer2", {i("carino")},
                         "The open balances of customer `carino`: the order lines with something still to "
                         "deliver (`KALAN` above 0), oldest order first. A customer outside the scope "
                         "answers the empty table.",
                         wideOrderLineColumns()));
    // Built from the seven shared balance parameters.
    ops.push_back(integer(
        "BakiyeDuzenle", balanceParams(),
        "\"Bakiyeyi Sil\": closes what is still to deliver on order line `siparissirano` (its `STOKHAR_NO`) "
        "of customer `k.CARINO`; the line stays in its order with `KALAN` 0. `stokno`, unless 0, must be the "
        "line's item. 1 when closed; 0 when nothing was open, or the line is unknown, of another customer, "
        "of another item or outside the scope. `sepetsirano`, `Adet`, `Bakiye` and `barkod` are not read."));
    // The same seven parameters as BakiyeDuzenle; here `Bakiye` is read.
    ops.push_back(integer(
        "BakiyeDegistir", balanceParams(),
        "\"Bakiye Değiştir\": sets what is still to deliver on order line `siparissirano` of customer "
        "`k.CARINO` to `Bakiye`, which must lie from 0 to the quantity ordered less what was delivered. 1 "
        "when set; 0 when `Bakiye` is out of that range or not a number, or the line is not found as for "
        "BakiyeDuzenle. `sepetsirano`, `Adet` and `barkod` are not read."));
    {
        // The block keeps `p` local to this entry. The two added parameters go after the shared
        // seven, giving nine inputs.
        auto p = balanceParams();
        p.push_back(d("fiyat"));
        p.push_back(d("ind"));
        ops.push_back(integer(
            "BakiyeFiyatDegistir", std::move(p),
            "\"Fiyat Değiştir\": gives order line `siparissirano` of customer `k.CARINO` the unit price "
            "`fiyat` and first discount rate `ind`, keeps the other rates and works the amounts out again "
            "for "
            "the whole quantity ordered. Only the sales manager (kind 2, from the session) may: anyone else "
            "gets 0, as do a price below 0 or above 10^9, a rate outside 0..100 and a line not found as for "
            "BakiyeDuzenle. 1 when changed."));
    }
    // A packet priced like the stock search, with the new-item columns.
    ops.push_back(packet("YenilerVer2", {i("carino")},
                         "The new items in the wholesaler's order, priced for customer `carino` as "
                         "StokAraGetir prices them; `INDIRIM` is the total discount rate. A customer outside "
                         "the scope answers the empty table.",
                         NewItemColumns));
    // Two inputs. The first is named `cario` and must be sent under that name.
    ops.push_back(packet(
        "KampanyaliVer2", {i("cario"), i("satici")},
        "The campaign items in the wholesaler's order for customer `cario`: `FIYAT` the campaign price, "
        "`ESKIFIYAT` the list price it replaces, `INDIRIM` and `INDIRIMYAZI` how far below the list price it "
        "is. `satici` is not read: the user kind is the session's. A customer outside the scope, or a fleet "
        "customer (kind 4, or one with a fleet login), who gets no campaign prices, answers the empty table.",
        CampaignColumns));
    // No parameters, and an object answer of an announcement-list type.
    ops.push_back(object(
        "AcilisEkranlarVer2", {}, "mobilstokunit.TAcilisEkranlariki",
        "Every announcement in display order: `Ekranlar` holds one `mobilstokunit.TAcilisEkran` each, with "
        "`SiraNo`, `Baslik` the title, `Resim` the picture as upper-case hexadecimal text of JPEG bytes "
        "(empty when it has none) and `Arama` what a click opens: \"#KAMPANYA#\" the campaign page, "
        "\"#YENİ#\" the new items, any other text a stock search for it, empty nothing. No announcements: an "
        "empty array, never null."));
    // Two inputs, with the wider order-line columns shared with BakiyelerVer2.
    ops.push_back(reader(
        "TumSiparislerVer", {i("carino"), i("stokno")},
        "The order lines of customer `carino` (only those of item `stokno` unless it is 0), newest order "
        "first. A customer outside the scope answers the empty table.",
        wideOrderLineColumns()));
    // A packet with two inputs: customer, then item.
    ops.push_back(packet("StokHareketVer", {i("carino"), i("stokno")},
                         "The movements of item `stokno` for customer `carino`, newest first, amounts "
                         "rounded to the kuruş; `INDIRIM5`..`INDIRIM8` and the costs are always 0. A "
                         "customer outside the scope answers the empty table.",
                         MovementColumns));
    // The login record and two dates sent as floating OLE values: three inputs.
    ops.push_back(reader(
        "RaporAlinanSiparisler", {login("bilgi"), d("tarih1"), d("tarih2")},
        "The orders of the customers in the scope (a dealer: his own) dated from day `tarih1` to day "
        "`tarih2` (OLE dates, either order, both days whole; a value that is no date counts as 30.12.1899), "
        "grouped by the representative they belong to (`SATICIADI`, Turkish order), then by date. `TUTAR` is "
        "what the customer pays: `NETTUTAR` plus `VERGI`. `bilgi` must be a login record and is not read.",
        OrderReportColumns));
    // The same three inputs as RaporAlinanSiparisler.
    ops.push_back(reader(
        "RaporEnCokSatilanStoklar", {login("bilgi"), d("tarih1"), d("tarih2")},
        "The items invoiced to the customers in the scope between the two days (as RaporAlinanSiparisler "
        "takes them), the largest quantity first; returns (invoice kinds containing \"İade\") count against "
        "the sale. `KOD` is the maker's code, `TUTAR` is `NETTUTAR` plus `TLVERGI`. `bilgi` must be a login "
        "record and is not read.",
        BestSellerColumns));
    // Eight parameters: seven inputs, then the byte count as the only output.
    ops.push_back(stream(
        "RaporGetir",
        {i("raporno"), i("bolum"), i("idno"), i("carino"), s("saticiadi"), d("tarih1"), d("tarih2"),
         outSize("size")},
        "A printed report as a PDF document, `size` its length. `raporno` 6 with a `carino`: the account "
        "summary of that customer up to the later of the two days (the latest 30 movements with the running "
        "balance, then the open debits by due date). 6 with `carino` 0: every customer's open debits as of "
        "that day, past due and not yet due, most overdue first, for the representative `saticiadi` names "
        "(his name or login name; \".\" all). 7 with a `carino`: the customer's sales and returns month by "
        "month between the two days. `idno` must be the session's own login number (`Sirano` of its record): "
        "otherwise the report covers no customer. Length 0 for any other `raporno` and for a customer report "
        "whose customer is outside the scope. `bolum` is not read."));
    // The login record and the search text: two inputs.
    ops.push_back(reader(
        "CariAra", {login("bil"), s("aranan")},
        "The customers in the scope of a representative or the sales manager whose code or name contains "
        "`aranan` (Turkish letters folded, so \"CELIK\" finds \"ÇELİK\"; empty lists all), by name in "
        "Turkish "
        "order. `TLBAKIYE` is the size of the balance and `DURUM` its side (\"Borçlu\", \"Alacaklı\" or "
        "empty), `SEPET` the number of basket lines, `ALINDI`..`PARCALIHAZIRLANDI` the number of orders in "
        "each status. A dealer's session answers the empty table. `bil` must be a login record and is not "
        "read.",
        CustomerColumns));
    // The board button number follows the login record.
    ops.push_back(reader("CariSepetVer", {login("bil"), i("n")},
                         "The customers of the scope for board button `n`, as CariAra lists them: 1 those "
                         "with a basket, 2..7 those with an order in status 1..6 (Alındı, Onaylandı, "
                         "Görüldü, Parçalı Hazırlandı, Hazırlandı, Sevk Edildi). Any other `n`, or a "
                         "dealer's session, answers the empty table.",
                         CustomerColumns));
    // An integer count with the login record as the only input.
    ops.push_back(integer("SepetSayisi", {login("bil")},
                          "How many customers in the scope of a representative or the sales manager have a "
                          "basket; 0 for a dealer's session. `bil` must be a login record and is not read."));
    // An object answer of a counts type, with one input.
    ops.push_back(object("TusSonuclariVer", {login("bil")}, "baglantiu.TTusSonuclari",
                         "The board buttons' counts: how many orders of the customers in the scope of a "
                         "representative or the sales manager are in each status. All zeros for a dealer's "
                         "session. `bil` must be a login record and is not read."));
    // A reader answering exactly one row of badge counts.
    ops.push_back(reader(
        "BalonGetir", {login("bil")},
        "The tab badges in one row, each counting the rows its page loads: `SEPET` the basket lines and "
        "`BAKIYE` the open balance lines of customer `bil.CARINO`, `YENI` the new items, `KAMPANYA` the "
        "campaign items (0 for a fleet customer), `DUYURU` the announcements. For a customer outside the "
        "scope `SEPET` and `BAKIYE` are 0.",
        BadgeColumns));
    // No parameters; the answer is text.
    ops.push_back(
        text("KayanYaziGetir", {},
             "The scrolling news line: the wholesaler's marquee texts joined by \"   ***   \"; empty "
             "when there are none."));
    // Each banner is a stream whose only parameter is its byte count, so inputCount is 0 and
    // outputCount is 1.
    ops.push_back(stream("BannerResimVer", {outSize("size")},
                         "The header banner as an animated GIF, `size` its length; length 0 when none is set "
                         "up."));
    ops.push_back(stream("BannerResimVer2", {outSize("size")},
                         "The wide strip banner as an animated GIF, `size` its length; length 0 when none is "
                         "set up."));
    ops.push_back(stream("BannerResimVer3", {outSize("size")},
                         "The still banner as a BMP picture, `size` its length; length 0 when none is set "
                         "up."));
    // An integer with no parameters. It gives the list length that AcilisREklamVer's position
    // refers to.
    ops.push_back(integer("AcilisReklamAdet", {}, "How many announcements AcilisEkranlarVer2 lists."));
    // One input, the position, and a single announcement as the object answer.
    ops.push_back(object("AcilisREklamVer", {i("sira")}, "mobilstokunit.TAcilisEkran",
                         "The announcement at position `sira` (from 0) of AcilisEkranlarVer2's list, in the "
                         "same form; null for a position that is negative or past the end."));
    // Two inputs, and an object answer of a customer-card type.
    ops.push_back(object(
        "MobilCariBilgisiGetir", {i("sirano"), s("_idsi")}, "mobilstokunit.TMobilCariBilgisi",
        "The card of the session's own login that the request forms are filled with: `KULLANICIADI` and "
        "`MAIL`; for a dealer his customer (`CARINO`, `CARIKOD`, `CARIADI`, address, phones, tax office and "
        "number, groups) with `TLBORC` and `TLALACAK` the total debits and credits and `TLBAKIYE` their "
        "difference; the representative's `SATICIADI`, `SATICITELEFON` and `SATICIMAIL`. A representative's "
        "card has no customer fields. `SIFRE` is always empty, `BILGISAYARID` is `_idsi` as sent and "
        "`sirano` is not read."));
    // The sixteen form fields, all inputs.
    ops.push_back(integer(
        "MailGonserCari", mailParams(),
        "Stores an access request from the form of a workstation nobody is bound to, for the office: the "
        "title, company, address, phones, tax office and number, contact, the user name and password wanted, "
        "mail and cargo depot. 1 when stored; 0 when a field is longer than 4,000 characters. Needs no "
        "session; without one, at most 10 such requests per workstation `idsi` and 200 in all (web-site "
        "requests included) are taken in any hour, and beyond that the answer is 0."));
    {
        // The sixteen fields plus `konu` at the end: seventeen inputs.
        auto p = mailParams();
        p.push_back(s("konu"));
        ops.push_back(integer(
            "MailGonserCariNormal", std::move(p),
            "Stores a message for the office with the same form fields as MailGonserCari and the text "
            "`konu`, sent as comma-text: lines joined by \",\", a line holding a blank, a comma, a double "
            "quote "
            "or a control character put in double quotes with its quotes doubled (an unquoted item also ends "
            "at a blank). 1 when stored; 0 when a field is longer than 4,000 characters or `konu` longer "
            "than "
            "65,536."));
    }
    // The vector is returned by value and becomes the static list in catalogue().
    return ops;
}

} // namespace

// For the entry named SepetVer2, this gives the server class, a dot, then "SepetVer2". Both parts
// are read as Latin-1; the names here are plain ASCII.
QString Operation::command() const
{
    return QLatin1String(ServerClass) + QLatin1Char('.') + QLatin1String(name);
}

int Operation::inputCount() const
{
    // Counts the parameters not marked as outputs. For RaporGetir's eight parameters this is 7.
    int n = 0;
    for (const Param &p : params)
        n += p.out ? 0 : 1;
    return n;
}

int Operation::outputCount() const
{
    // The outputs are whatever inputCount did not count. For RaporGetir that is 8 − 7 = 1, and for
    // OturumAc it is its `oturum`.
    return int(params.size()) - inputCount();
}

const std::vector<Operation> &catalogue()
{
    // A function-local static is initialised once, on the first call, and C++ makes that first
    // initialisation thread-safe. The references and pointers handed out stay valid for the rest
    // of the run because the list is never changed afterwards.
    static const std::vector<Operation> ops = build();
    return ops;
}

const Operation *findOperation(QStringView name)
{
    const QLatin1String prefix(ServerClass);
    // The prefix is cut only when it is followed by a dot and something after it. A name made of
    // just the server class keeps its full text. So the server class followed by ".OturumAc"
    // becomes "OturumAc", and a bare "OturumAc" is compared as it is.
    if (name.startsWith(prefix) && name.size() > prefix.size() && name[prefix.size()] == QLatin1Char('.'))
        name = name.mid(prefix.size() + 1);
    // A linear search over the entries. A name that matches none of them gives nullptr.
    for (const Operation &op : catalogue()) {
        if (name == QLatin1String(op.name))
            return &op;
    }
    return nullptr;
}

const Operation *findOperation(const char *name)
{
    // The temporary QString built from the C string lasts until the end of this full expression,
    // which covers the whole search. The pointer returned points into the catalogue, not into that
    // string.
    return findOperation(QStringView(QString::fromLatin1(name)));
}

} // namespace zelvora::wire
