#pragma once

// State of one visit of the order screen, shared by the files that implement OrderEntry.

#include <optional>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "data/db.h"
#include "service/order_entry.h"
#include "settings/terminal_settings.h"

namespace ostrima {

// A line as the order screen is about to write it: what the person chose, priced.
struct PendingLine {
    QString code, name, group;
    double quantity = 0;
    double unitPrice = 0;     // with features, before the portion and the first-line rule
    double cost = 0;          // `MALIYET` per unit
    QString ozellik;          // features text of the line
    QString waiter;           // W
    bool complimentary = false;
    bool held = false;        // "Marş": a `Q_mars` row in the same transaction
    QList<FeatureRow> featureLines; // ticked rows with a stock code
    std::optional<double> stockCounter; // `BGNSAT` when the terminal counts it
};

struct OrderEntry::Impl {
    Impl(OrderEntry& owner, const Terminal& t);

    OrderEntry& owner; // its hooks (features dialog, scale)

    Db& db;
    Session& session;
    Interaction& ui;
    const Clock& clock;
    FeaturesState features;
    FeaturesEditor editor;

    TerminalSettings terminal;
    int groupColumns = 1, productColumns = 1;
    QString caption;
    QList<GroupTile> groups;
    QList<ProductTile> products;
    QList<FeatureRow> featureRows;
    QList<QueueRow> recent;
    bool featuresInFront = false;

    QString quantity = QStringLiteral("0");
    Portion portion = Portion::T;
    QString product, group, price = QStringLiteral("0");
    QString productCode; // of the chosen tile, for the features dialog
    double priceValue = 0;

    // Taken at show, used by every add of this visit.
    QString checkWaiter, secondWaiter, arrival;

    void readRecent();
    void setProduct(const QString& name);
    void lookUpPrice();
    void resetAfterAdd();
    // False, after the "Ürün Seçiniz " message, when no product is selected.
    bool productChosen();
    // The main add; false when it stopped.
    bool add(bool held);
    // Writes one priced line in one transaction, or nothing when refused.
    enum class Refusal { None, Stock, Credit };
    Refusal write(PendingLine line);
    void tellStop(const QString& instruction, const QString& content, const QString& detail);
};

// The serial-port scale: 9600 8N1, no flow control, up to 15 characters within 4 s.
QString readSerialScale(const QString& port);

} // namespace ostrima
