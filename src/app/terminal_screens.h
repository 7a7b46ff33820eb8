#pragma once

#include <memory>

#include <QList>
#include <QString>

class QWidget;
class anamenu_frm;
class ekle_frm;
class login_frm;
class mars_frm;
class hizlihesap_frm;
class hesap_frm;
class hesapbol_frm;
class indt_frm;
class carisec_frm;
class yenimusteri_frm;
class cariislemdetay_frm;
class harcama_frm;
class kasagiris_frm;
class kasagiris1_frm;
class kasaislem_frm;
class oz_ekle_frm;
class odenmez_detay_frm;
class sifresor_frm;
class yenimasa_frm;

namespace ostrima {

class Clock;
class Db;
class Printer;
class WidgetInteraction;
struct Session;
struct Terminal;

// The screens of a terminal, created once, in their fixed order, for the whole run: the
// main screen first (the application's main window), then the prompt, the new-table screen,
// the order screen with its features dialog, the fire screen and the login. The program runs
// them; the caption export lists them. The terminal's printer outputs are set up once here.
class TerminalScreens {
public:
    TerminalScreens(Db& db, Session& session, WidgetInteraction& ui, const Clock& clock,
                    const QString& siteDir, const QString& clientId);
    ~TerminalScreens();

    anamenu_frm& anamenu() { return *m_anamenu; }
    sifresor_frm& sifresor() { return *m_sifresor; }
    indt_frm& indt() { return *m_indt; }
    yenimasa_frm& yenimasa() { return *m_yenimasa; }
    ekle_frm& ekle() { return *m_ekle; }
    oz_ekle_frm& ozEkle() { return *m_ozEkle; }
    mars_frm& mars() { return *m_mars; }
    login_frm& login() { return *m_login; }

    // In creation order, for "Custom.ini".
    QList<QWidget*> inCreationOrder() const;

private:
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<anamenu_frm> m_anamenu;
    std::unique_ptr<sifresor_frm> m_sifresor;
    std::unique_ptr<indt_frm> m_indt;
    std::unique_ptr<yenimasa_frm> m_yenimasa;
    std::unique_ptr<ekle_frm> m_ekle;
    std::unique_ptr<oz_ekle_frm> m_ozEkle;
    std::unique_ptr<mars_frm> m_mars;
    std::unique_ptr<hizlihesap_frm> m_hizlihesap;
    std::unique_ptr<harcama_frm> m_harcama;
    std::unique_ptr<kasagiris_frm> m_kasagiris;
    std::unique_ptr<kasaislem_frm> m_kasaislem;
    std::unique_ptr<kasagiris1_frm> m_kasagiris1;
    std::unique_ptr<hesap_frm> m_hesap;
    std::unique_ptr<carisec_frm> m_carisec;
    std::unique_ptr<yenimusteri_frm> m_yenimusteri;
    std::unique_ptr<cariislemdetay_frm> m_cariislemdetay;
    std::unique_ptr<odenmez_detay_frm> m_odenmezDetay;
    std::unique_ptr<hesapbol_frm> m_hesapbol;
    std::unique_ptr<login_frm> m_login;
};

} // namespace ostrima
