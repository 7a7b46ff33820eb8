#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

namespace ostrima {

class Clock;
class Db;
class ReadAhead;
class Interaction;
class OrderSender;
struct SendResult;
struct Session;
struct Terminal;

// The order screen's reads for the session's table, sent to the server with the next request
// while the guard lives: the screen about to open then reads them from there.
std::unique_ptr<ReadAhead> orderScreenReadAhead(Db& db, const Session& session);

// Portion of the next line: normal, double, one and a half, small.
enum class Portion { T, D, OneAndHalf, A };
QString portionText(Portion p); // "T", "D", "1.5", "A"

struct GroupTile {
    QString GRUP;
    int articel_id = 0;
};

struct ProductTile {
    QString KODU, ADI, GRUP;
    double SFIYAT = 0, MALIYET = 0, sfiyat2 = 0, sfiyat3 = 0, sfiyat4 = 0;
    int SIRA = 0;
    bool terazi = false; // weighed on the scale (only when the terminal has one)
    double price = 0;    // what the current hall charges: its price level (`fiyattipi`)
};

// A row of the "Ürün Extra" list: the product's own features, then the group's shared ones.
// The screen ticks "Seç" and edits "Adet"; a row with a stock code adds a feature line.
struct FeatureRow {
    QString detay;
    double fiyat = 0;
    bool sec = false;
    QString adet = QStringLiteral("1");
    QString kodu;
    bool shared = false;   // the group's shared feature (else the product's own)
    bool hasPrice = false; // `FIYAT` is set
};

// A row of the "Son Eklenenler" list: the table's kitchen-queue rows.
struct QueueRow {
    qint64 QT_ID = 0;
    QString ReceteAdi;
    QString ozellik;
    double adet = 0;
    bool iade = false;
};

// What the features dialog and the order screen share between one add and the next.
struct FeaturesState {
    QString result = QStringLiteral("0"); // "0": no features for this add
    QString text;
    double total = 0;
    bool ikram = false; // "Ikram Işle" passed: the line is complimentary (unit price 0)
};

// A shared feature of the product's group (`Q_ITEMS_ORTAK`) or one of the product's own
// (`Q_ITEMS_DETAYX`), as the features dialog lists them.
struct FeatureCard {
    QString text;   // `OZELLIK` or `DETAY`
    double fiyat = 0;
    bool hasPrice = false;
};

// The features dialog (`oz_ekle_frm`) without its window.
class FeaturesEditor {
public:
    FeaturesEditor(const Terminal& terminal, FeaturesState& state);

    // On show: text emptied, total 0, the cards of the group and of the product read, or taken
    // from `known` (the product's features list, read when its tile was touched).
    void show(const QString& group, const QString& productCode, const QString& productName,
              const QString& quantity, const QString& price,
              const QList<FeatureRow>* known = nullptr);
    const QList<FeatureCard>& shared() const { return m_shared; }
    const QList<FeatureCard>& own() const { return m_own; }
    void pickShared(int index); // double click: " - text - " appended, price added
    void pickOwn(int index);
    QString text() const { return m_state.text; }
    void setText(const QString& text); // free typing
    double total() const { return m_state.total; }
    void clear();   // "Temizle"
    void ok();      // "Tamam": the result becomes the text
    // "Ikram Işle": the prompt in mode 1111; when passed the line will be complimentary and
    // an audit row "Urun Ikram" is written. True when the dialog is to close.
    bool ikram();

private:
    Db& m_db;
    Session& m_session;
    Interaction& m_ui;
    const Clock& m_clock;
    FeaturesState& m_state;
    QList<FeatureCard> m_shared, m_own;
    QString m_productName, m_quantity, m_price;
};

// What a key in the code box did.
struct CodeKeyResult {
    bool added = false;   // one or more lines were added
    QString box;          // the box's text to show before the key takes effect
    bool swallowKey = false; // the key itself is not to be typed into the box
};

// The order screen (`ekle_frm`) without its window: the state of one visit and every
// action of its buttons. Each add is one transaction: the line, its feature lines, its
// queue row, the header, the audit row and the kitchen-display row are written together or
// not at all. Messages and questions go through the Interaction.
class OrderEntry {
public:
    // Characters the code box (`h_kod`) holds: ten weighed-item codes of one scan.
    static constexpr int kCodeLimit = 130;

    explicit OrderEntry(const Terminal& terminal);
    ~OrderEntry();

    // Shows the features dialog for the editor (already filled by show()) and returns when
    // it is closed. The order screen opens `oz_ekle_frm`; scripts answer in their own way.
    std::function<void(FeaturesEditor&)> openFeatures;
    // Reads the scale on `port`; the default opens the serial port (9600 8N1, 4 s).
    std::function<QString(const QString& port)> readScale;

    // Show: terminal settings, group tiles, header, recent list, caption, waiter and
    // arrival time of this visit; portion "T". Throws UserError when the terminal's tile
    // column counts are not whole numbers.
    void show();
    QString caption() const;
    int groupColumns() const;
    int productColumns() const;
    bool oneClick() const;
    bool scale() const;

    const QList<GroupTile>& groups() const;
    void chooseGroup(const QString& group);
    const QList<ProductTile>& products() const;
    // A product tile: selects it (price lookup, features list) and, with the one-click
    // switch or a weighed product, adds at once.
    void chooseProduct(const ProductTile& tile);
    // Quantity 1 and add.
    bool addAtOnce(const ProductTile& tile);
    // A double tap on a product tile: quantity 1 and add. With one-touch adding the first tap
    // has added already, so the double tap adds once more as a second tap does, rather than a
    // third line.
    // Adds the product at once (true when a line was added), or only chooses it where one
    // touch adds (nullopt).
    std::optional<bool> doubleTap(const ProductTile& tile);

    QList<FeatureRow>& features();
    // A tap on row `row` of the features list, without a keyboard: on "Adet" the feature's
    // quantity counts up (1 to 9, then 1 again) and the row is ticked; anywhere else "Seç"
    // is ticked or unticked. A row that is not there changes nothing.
    void tapFeature(int row, bool onQuantity);
    bool featuresInFront() const; // the features page is in front, else the recent list
    const QList<QueueRow>& recent() const;

    QString quantity() const; // `pnlSonuc`
    void key(const QString& key); // "0".."9", "."
    void clearQuantity();         // a click on the quantity
    Portion portion() const;
    void setPortion(Portion p);
    QString product() const;      // `edt_urun`
    QString group() const;        // `edt_grup`
    QString price() const;        // `fiy`

    bool add();    // "&Ekle"; false when stopped (message shown, nothing written)
    bool extra();  // "E&xtra"
    bool mars();   // "Marş"
    // A key in the code box (`h_kod`), judged on the box's text before the key.
    CodeKeyResult codeKey(const QString& boxBefore, bool enter);

    // Removing a line that still waits to be sent, row `row` of the recent list: `whole`
    // (a double touch) takes its whole quantity; "Seçili Ürünü Sil" takes one of a row of
    // one and asks the quantity ("iade Miktarı ") of a larger one. Then the send where the
    // hall prints at once. False when nothing was removed (the reason told).
    bool removeQueued(int row, bool whole, OrderSender& sender);
    // "ZAYI": the selected product, in the quantity shown (1 when none is keyed), booked as
    // waste once an "Admin" code is given; the check is not touched. False when refused.
    bool zayi();

    // Leaving the screen.
    SendResult gonder(OrderSender& sender); // "Gönder": send, recalculate
    void kaydet();                    // "Kaydet": queue dropped, lines marked sent
    void beklet();                    // "Beklet": recalculate, lines stay waiting
    bool masaNotu();                  // "Masa Notu": the table's `HESADI`

    FeaturesState& featuresState();
    FeaturesEditor& featuresEditor();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ostrima
