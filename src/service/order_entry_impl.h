#pragma once

// State of one visit of the order screen, shared by the files that implement OrderEntry.

#include <optional>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "data/db.h"
#include "service/check_lines.h"
#include "service/order_entry.h"
#include "settings/terminal_settings.h"

namespace ostrima {

struct OrderEntry::Impl {
    Impl(OrderEntry& owner, const Terminal& t);

    OrderEntry& owner; // its hooks (features dialog, scale)

    Db& db;
    Session& session;
    Interaction& ui;
    const Clock& clock;
    CheckLineWriter lines;
    FeaturesState features;
    FeaturesEditor editor;

    TerminalSettings terminal;
    int groupColumns = 1, productColumns = 1;
    QString caption;
    QString visitCaption; // the table's caption; a chosen product shows its name instead
    QList<GroupTile> groups;
    QList<ProductTile> products;
    QList<FeatureRow> featureRows;
    // The group and product code the features list was read for at the touch.
    std::pair<QString, QString> featureRowsKey;
    QList<QueueRow> recent;
    bool featuresInFront = false;

    QString quantity = QStringLiteral("0");
    // The code box holds what followed a code taken by its length (a key arrived, not Enter):
    // an Enter before it makes up a whole code ends that scan instead of reading its tail as
    // a code of its own.
    bool codeTail = false;
    Portion portion = Portion::T;
    QString product, group, price = QStringLiteral("0");
    QString productCode; // of the chosen tile, for the features dialog
    double priceValue = 0;
    // The product row read when the product was touched, for its add.
    struct TouchedProduct {
        QString group, product;
        QString code;
        double cost = 0;
        double counter = 0; // `BGNSAT`; the writer takes it down under its lock
        bool secenek = false;
        bool fixmenu = false;
    };
    std::optional<TouchedProduct> touched;
    // The row of `q` (KODU, MALIYET, BGNSAT, secenek, fixmenu) for `group` and `product`.
    static TouchedProduct touchedFrom(const Query& q, const QString& group,
                                      const QString& product);

    // Taken at show, used by every add of this visit.
    QString checkWaiter, secondWaiter, arrival;
    // A line was taken back on this visit: leaving the screen frees the table if that left
    // it holding nothing.
    bool tookBack = false;

    void readRecent();
    ReadWithCommit recentWithCommit();
    void setProduct(const QString& name);
    void lookUpPrice();
    void resetAfterAdd();
    // False, after the "Ürün Seçiniz " message, when no product is selected.
    bool productChosen();
    // The main add; false when it stopped.
    bool add(bool held);
    void tellStop(const QString& instruction, const QString& content, const QString& detail);
    // Leaving the screen: the table freed when this visit's removals emptied it.
    void leave();
};

// The serial-port scale: 9600 8N1, no flow control, up to 15 characters within 4 s.
QString readSerialScale(const QString& port);

} // namespace ostrima
