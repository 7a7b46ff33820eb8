#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "admin/admin_access.h"
#include "service/hall_map.h"
#include "core/terminal.h"
#include "service/main_screen.h"

class QBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class ekle_frm;
class mars_frm;
class hizlihesap_frm;
class hesapbol_frm;
class hesap_frm;
class harcama_frm;
class kasaislem_frm;
class carisec_frm;
class yenimusteri_frm;
class cariislemdetay_frm;
class yenimasa_frm;

namespace ostrima {
class AlertWindow;
class Db;
class CheckPanelView;
class SessionBarView;
class DashboardPanel;
class HallMapView;
class TileGrid;
class WidgetInteraction;
struct Session;
struct Terminal;
} // namespace ostrima

// The main screen ("®"): the hall list, the live table map, the selected table and the
// function buttons. It shows the Session in controls of the same names (`pos_ed`,
// `masano`, `cash_ed`, `lblpcadi`, ...) and stays up, modal, from the login to "Çıkış".
// What a touch leads to is the MainScreen model's; the screen builds and paints the widgets,
// forwards touches and opens the dialogs the model asks for.
class anamenu_frm : public QDialog, private ostrima::MainScreenNavigator {
    Q_OBJECT
public:
    // `ui` is the terminal's own interaction, which the screen also gives its window to.
    anamenu_frm(const ostrima::Terminal& terminal, ostrima::WidgetInteraction& ui,
                const QString& siteDir, QWidget* parent = nullptr);
    ~anamenu_frm() override;

    ostrima::MainScreen& model() { return m_model; }
    ostrima::TableService& tables() { return m_model.tables(); }
    ostrima::HallMapView* grid() const { return m_grid; }
    // The notice of the last send or fire while it shows ("" when none shows).
    QString notice() const;
    QTimer* refreshTimer() const { return m_timer; }
    // The screens whose captions "Custom.ini" exports, in creation order (btn20).
    void setCaptionScreens(std::function<QList<QWidget*>()> screens);
    // The new-table screen, created once with the other screens.
    void setNewTableScreen(yenimasa_frm* screen) { m_newTableScreen = screen; }
    // The order screen and the fire screen, created once with the other screens.
    void setOrderScreens(ekle_frm* order, mars_frm* mars);
    void setQuickCloseScreen(hizlihesap_frm* screen) { m_quickCloseScreen = screen; }
    void setSplitScreen(hesapbol_frm* screen) { m_splitScreen = screen; }
    void setPaymentScreen(hesap_frm* screen) { m_paymentScreen = screen; }
    // The account screens: "Cari Seç", "Yeni Cari " and "Cari Işlem" (made at their first
    // use when not given).
    void setAccountScreens(carisec_frm* select, yenimusteri_frm* customer,
                           cariislemdetay_frm* movements)
    {
        m_accountSelect = select;
        m_newCustomer = customer;
        m_accountMovements = movements;
    }
    // The cash desk: "Masraf Girisi" and "Kasa Işlemleri" (made at their first use when
    // not given).
    void setCashScreens(harcama_frm* expense, kasaislem_frm* list)
    {
        m_expenseScreen = expense;
        m_cashList = list;
    }
    // Whether the master code was typed at the third Enter of this run.
    bool masterCodeGiven() const { return m_model.masterCodeGiven(); }
    // Whether "Çıkış" was confirmed (the main screen then closes for good).
    bool exitConfirmed() const { return m_exit; }

    // Main-screen operations other screens use.
    void sayfa();       // map rebuild
    void masa_yenile(); // selected table and map

    // Handlers, public so that tests drive what a finger does.
    void FormShow();
    void lstPosClick(const QString& hall);
    void gridClickCell(const QString& cellText);
    void gridDblClickCell();
    void btnYeniMasaClick();
    void btnKilitClick();
    void btnEkleClick();
    void btnGonderClick();
    void btnIadeClick();
    // The discount, service, cover and price functions on the selected table.
    void adjust(ostrima::Adjustment which);
    void btnMasaTransferClick();
    void btnUrunTransferClick();
    void btnUrunIkramClick();
    void btnMarsClick();
    void btnFisClick();
    void btnresmiadisyonClick();
    void btnCClick();
    void btnGarsonDegistirClick();
    void favouriteDblClick(int index);
    void detayDblClick();
    void btn5Click();
    void btn20Click();
    void refreshTick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    // The navigation port: what the model hands over to the screen.
    void showCheck(const ostrima::CheckView& view) override;
    void refresh() override;
    void openOrderScreen() override;
    QString openNewTableScreen() override;
    void openFireScreen(ostrima::OrderSender& sender) override;
    bool openQuickCloseScreen(ostrima::QuickClose& model) override;
    bool openPaymentScreen(ostrima::Payment& model) override;
    void openSplitScreen(ostrima::SplitBill& model) override;

    void buildScreen();
    // Lays the regions out for the window's shape: the check panel beside the map on a wide
    // screen, under it on a tall one; the buttons in as many rows as the width needs.
    void arrangeRegions();
    // A short notice over the map that goes by itself ("Gönder", "Marş").
    void notify(const QString& text);
    void placeToast();
    QWidget* buildButtonBar();
    void applyTerminalSettings();
    void showSession();
    void showSelectedTable();
    void showCheckView(const ostrima::CheckView& view);
    void showFavourites();
    void showMessages();
    void startTimer();
    // A touch forwarded to the model: no map rebuild while it runs (its prompts and screens
    // are modal); a refusal or failure is told and the table shown anew.
    template <typename Action>
    void touch(Action action);
    template <typename Action>
    bool guarded(Action action);
    // A definition screen behind its button (prompt, screen, settings read again).
    void openDefinitions(ostrima::AdminScreen screen);

    // "Cari Seç" and the account screens of the management page.
    void btnCariSecClick();
    void btnYeniCariClick();
    void btnCariIslemClick();

    ostrima::WidgetInteraction& m_ui;
    ostrima::Terminal m_terminal;
    ostrima::Db& m_db;
    const ostrima::Session& m_session;
    QString m_siteDir;
    ostrima::MainScreen m_model;
    ostrima::HallMap m_map;
    std::function<QList<QWidget*>()> m_captionScreens;
    yenimasa_frm* m_newTableScreen = nullptr;
    ekle_frm* m_orderScreen = nullptr;
    mars_frm* m_marsScreen = nullptr;
    hizlihesap_frm* m_quickCloseScreen = nullptr; // made at its first use when not given
    hesapbol_frm* m_splitScreen = nullptr;        // made at its first use
    hesap_frm* m_paymentScreen = nullptr;
    carisec_frm* m_accountSelect = nullptr;
    yenimusteri_frm* m_newCustomer = nullptr;
    cariislemdetay_frm* m_accountMovements = nullptr;
    harcama_frm* m_expenseScreen = nullptr;
    kasaislem_frm* m_cashList = nullptr;
    QSet<QString> m_shownByLayout; // controls the terminal's settings and this build show
    bool m_exit = false;

    QTimer* m_timer = nullptr;
    QTabWidget* m_nav = nullptr;
    QBoxLayout* m_work = nullptr;
    QWidget* m_buttonBar = nullptr;
    QLabel* m_toast = nullptr;
    QTimer* m_toastTimer = nullptr;
    QListWidget* m_halls = nullptr;
    ostrima::HallMapView* m_grid = nullptr;
    ostrima::CheckPanelView* m_checkView = nullptr;
    ostrima::TileGrid* m_favouriteGrid = nullptr;
    ostrima::DashboardPanel* m_dashboard = nullptr;
    ostrima::AlertWindow* m_alert = nullptr;
    QLabel* m_banner = nullptr;
    ostrima::SessionBarView* m_sessionBar = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    QLabel* m_clientLabel = nullptr;
};
