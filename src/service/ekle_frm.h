#pragma once

#include <memory>
#include <utility>

#include <QDialog>
#include <QList>

#include "service/order_entry.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class oz_ekle_frm;

namespace ostrima {
class Clock;
class Db;
class Interaction;
class OrderSender;
class Printer;
class TileGrid;
class TouchKeypad;
struct Session;
struct Terminal;
} // namespace ostrima

// The order screen ("Ürün Ekle"): group and product tiles, the quantity keypad, the portion,
// the code box, the product's features and the lines added so far on the current table.
// Every action goes to OrderEntry; the screen shows its state after each one. Created once
// and shown modally per visit with visit().
class ekle_frm : public QDialog {
    Q_OBJECT
public:
    explicit ekle_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);
    ~ekle_frm() override;

    // The features dialog the "E&xtra" button and products with options open.
    void setFeaturesScreen(oz_ekle_frm* screen);
    // One visit on the current table, modal; false when the screen could not open (the
    // reason was shown).
    bool visit();

    ostrima::OrderEntry& entry() { return *m_entry; }
    // What the last visit's "Gönder" sent where, once ("" when nothing); the main screen
    // shows it.
    QString takeNotice() { return std::exchange(m_notice, QString()); }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSide();
    QWidget* buildFooter();
    QPushButton* button(const QString& name, const QString& caption);
    void arrangeFooter();

    void showGroups();
    void showProducts();
    void showState(bool pageFromEntry);
    void showFeatures();
    void showRecent();

    void chooseGroup(int index);
    void chooseProduct(int index);
    void doubleTapProduct(int index);
    void featureTapped(int row, int column);
    void add(bool (ostrima::OrderEntry::*action)());
    void leave(void (ostrima::OrderEntry::*action)());
    void gonder();
    void masaNotu();
    // A double touch on "Son Eklenenler" (whole), "Seçili Ürünü Sil" (part).
    void removeQueued(int row, bool whole);
    void zayi();
    bool codeKey(QKeyEvent* event);
    template <typename Action>
    bool guarded(Action action);

    ostrima::Interaction& m_ui;
    ostrima::Db& m_db;
    const ostrima::Session& m_session;
    std::unique_ptr<ostrima::OrderEntry> m_entry;
    std::unique_ptr<ostrima::OrderSender> m_sender;
    oz_ekle_frm* m_features = nullptr;
    QList<ostrima::ProductTile> m_products;
    bool m_leaving = false;
    bool m_compact = false;
    QString m_notice;
    QWidget* m_footer = nullptr;
    QList<QPushButton*> m_footerButtons;

    QLabel* m_caption = nullptr;
    QLineEdit* m_code = nullptr;
    ostrima::TileGrid* m_groups = nullptr;
    ostrima::TileGrid* m_productGrid = nullptr;
    QPushButton* m_quantity = nullptr;
    QButtonGroup* m_portions = nullptr;
    ostrima::TouchKeypad* m_keypad = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_featureGrid = nullptr;
    QTableWidget* m_recentGrid = nullptr;
    QLineEdit* m_edtUrun = nullptr;
    QLineEdit* m_edtGrup = nullptr;
    QLineEdit* m_fiy = nullptr;
    QLineEdit* m_hAdet = nullptr;
};
