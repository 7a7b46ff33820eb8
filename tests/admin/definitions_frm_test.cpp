#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QComboBox>
#include <QTabBar>
#include <QAbstractItemView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "admin/ayarlar_frm.h"
#include "admin/clayar_frm.h"
#include "admin/definition_panel.h"
#include "admin/urunler_frm.h"
#include "admin/useredit_frm1.h"
#include "demo/demo_restaurant.h"
#include "ui/screen_fit.h"
#include "support/gui_support.h"
#include "support/test_database.h"
#include "ui/style.h"
#include "ui/touch_entry.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Answers the next message box `handle` takes (it returns false for one it leaves).
// Stops when `*done` is set (the box never came).
void answerBox(std::function<bool(QMessageBox*)> handle,
               std::shared_ptr<bool> done = std::make_shared<bool>(false))
{
    QTimer::singleShot(20, [handle, done] {
        if (*done)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !handle(box))
            answerBox(handle, done);
        else
            *done = true;
    });
}

// Touches the fourth swatch of the colour dialog the next touch opens.
void answerBoxDialog()
{
    QTimer::singleShot(50, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box->objectName() != QStringLiteral("renk_sec")) {
            answerBoxDialog();
            return;
        }
        box->findChild<QPushButton*>(QStringLiteral("renk3"))->click();
    });
}

class AdminScreensTest : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        applyTouchStyle(*qApp);
        loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
    }

    // Types into a text box, or picks from a drop-down what it offers (an editable one takes
    // a value it does not offer as typed).
    static void type(DefinitionPanel& panel, const char* column, const char* text)
    {
        if (auto* combo = qobject_cast<QComboBox*>(panel.editor(s(column)))) {
            int at = combo->findData(s(text));
            if (at < 0)
                at = combo->findText(s(text));
            if (combo->isEditable() && at < 0) {
                combo->setEditText(s(text));
                return;
            }
            ASSERT_GE(at, 0) << column << " does not offer " << text;
            combo->setCurrentIndex(at);
            return;
        }
        auto* edit = qobject_cast<QLineEdit*>(panel.editor(s(column)));
        ASSERT_NE(edit, nullptr) << column;
        edit->setText(s(text));
    }

    // Taps a button of the panel; a message it shows is read and closed.
    static QString tapAndRead(DefinitionPanel& panel, const char* button)
    {
        QString message;
        auto done = std::make_shared<bool>(false);
        answerBox(
            [&](QMessageBox* box) {
                message = box->text();
                box->accept();
                return true;
            },
            done);
        tap(panel, s(button));
        *done = true;
        return message;
    }

    qint64 count(const char* sql) { return m_db->scalar(s(sql)).toLongLong(); }

    static QLineEdit* box(DefinitionPanel& panel, const char* column)
    {
        return qobject_cast<QLineEdit*>(panel.editor(s(column)));
    }

    // Touches a field's text box and enters `text` on the dialog it opens, key by key (the
    // back key over what the box held, the shift for small letters), then "OK" or "İptal".
    // Returns the name of the dialog that opened ("" when none did).
    static QString touchAndEnter(QLineEdit* target, const QString& text, bool ok = true)
    {
        QString opened;
        whenModal([&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            opened = dialog->objectName();
            // Its caption strip closes it with a box a finger finds.
            if (auto* close = dialog->findChild<QPushButton*>(s("btnCaptionClose"))) {
                EXPECT_GE(close->height(), screenfit::kCloseBoxHeight);
                EXPECT_GE(close->width(), screenfit::kCloseBoxWidth);
            }
            for (int i = 0; i < 20; ++i) // what the box held goes first
                tap(*dialog, s("keyBack"));
            for (const QChar ch : text) {
                auto* shift = dialog->findChild<QPushButton*>(s("keyShift"));
                if (ch.isLetter() && shift && shift->isChecked() != ch.isLower())
                    shift->click();
                if (ch == u' ')
                    tap(*dialog, s("keySpace"));
                else
                    typeOn(*dialog, QString(ch));
            }
            tap(*dialog, ok ? s("btnOK") : s("btnIptal"));
        });
        QTest::mouseClick(target, Qt::LeftButton);
        QApplication::processEvents();
        return opened;
    }
};

// A touch-only terminal fills a definition screen with the on-screen keyboard and keypad:
// what they enter is stored as typed text is, and what is refused is refused in the same
// words, with nothing stored. A physical keyboard still types into the boxes.
TEST_F(AdminScreensTest, FieldsAreEnteredOnTheScreenKeyboardAndCheckedAsTyped)
{
    urunler_frm products(*m_db, {AdminScreen::Products, {}, true});
    products.resize(1024, 768);
    products.show();
    DefinitionPanel& items = *products.page(s("Urunler"));
    products.findChild<QTabWidget*>()->setCurrentWidget(&items);
    const qint64 before = count("SELECT COUNT(*) FROM Q_ITEMS");

    tap(items, s("btnYeni"));
    EXPECT_EQ(touchAndEnter(box(items, "ADI"), s("Sütlaç Işıl")), s("textInput"));
    EXPECT_EQ(box(items, "ADI")->text(), s("Sütlaç Işıl"));
    type(items, "GRUP", "ÇORBALAR");
    EXPECT_EQ(touchAndEnter(box(items, "SFIYAT"), s("72,5")), s("numberInput"));
    // "İptal" leaves the box as it was.
    EXPECT_EQ(touchAndEnter(box(items, "sfiyat2"), s("99"), false), s("numberInput"));
    EXPECT_EQ(box(items, "sfiyat2")->text(), QString());
    EXPECT_TRUE(tapAndRead(items, "btnKaydet").isEmpty());
    EXPECT_EQ(m_db->scalar(s("SELECT SFIYAT FROM Q_ITEMS WHERE ADI = :a"), {{s("a"), s("Sütlaç Işıl")}})
                  .toDouble(),
              72.5);

    // A refused value: the same message whether touched in or typed, nothing stored.
    struct Case {
        const char* column;
        const char* entered;
        const char* says;
    };
    const Case cases[] = {
        {"KDV", "150", "Kdv 0 ile 100 arasında olmalı"},
        {"SFIYAT", "-5", "Fiyat1 eksi olamaz"},
        {"sfiyat2", "1,2,3", "Fiyat2 bir sayı olmalı"},
        {"SATNO", "12345678901234", "Hızlı Satış Nosu 0 ile"},
        {"ADI", "", "Ürün Adı boş bırakılamaz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        QString said[2];
        for (const bool touched : {true, false}) {
            tap(items, s("btnYeni"));
            type(items, "ADI", "Revani");
            type(items, "GRUP", "ÇORBALAR");
            if (touched)
                EXPECT_FALSE(touchAndEnter(box(items, c.column), s(c.entered)).isEmpty());
            else
                box(items, c.column)->setText(s(c.entered));
            EXPECT_EQ(box(items, c.column)->text(), s(c.entered));
            said[touched] = tapAndRead(items, "btnKaydet");
        }
        EXPECT_TRUE(said[1].contains(s(c.says))) << qPrintable(said[1]);
        EXPECT_EQ(said[1], said[0]);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_ITEMS"), before + 1);

    // A physical keyboard types into the box; no dialog opens for it.
    tap(items, s("btnYeni"));
    box(items, "ADI")->setFocus();
    QTest::keyClicks(box(items, "ADI"), s("Baklava"));
    EXPECT_EQ(box(items, "ADI")->text(), s("Baklava"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A masked code stays masked on the keyboard; a read-only box opens nothing.
    useredit_frm1 users(*m_db, {AdminScreen::Users, {}, true});
    users.resize(1024, 768);
    users.show();
    DefinitionPanel& list = *users.users();
    tap(list, s("btnYeni"));
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModal([&] {
        auto* edit = QApplication::activeModalWidget()->findChild<QLineEdit*>(s("textInputEdit"));
        echo = edit->echoMode();
        tap(*QApplication::activeModalWidget(), s("btnIptal"));
    });
    QTest::mouseClick(box(list, "pwd"), Qt::LeftButton);
    EXPECT_EQ(echo, QLineEdit::Password);

    ayarlar_frm screen(*m_db, {AdminScreen::Settings, {}, true});
    screen.resize(1024, 768);
    screen.show();
    DefinitionPanel& hits = *screen.page(s("Hit"));
    screen.findChild<QTabWidget*>(s("pgc"))->setCurrentWidget(&hits);
    hits.list()->setCurrentCell(0, 0);
    const QString name = box(hits, "ADI")->text();
    EXPECT_EQ(touchAndEnter(box(hits, "ADI"), s("X")), QString());
    EXPECT_EQ(box(hits, "ADI")->text(), name);
}

// The drop-downs: rows a finger hits, the hall's printer by its model's name, the day's rate
// for a currency the payment screen knows.
TEST_F(AdminScreensTest, DropDownsOfferModelsAndCurrencies)
{
    ayarlar_frm screen(*m_db, {AdminScreen::Settings, {}, true});
    screen.resize(1024, 768);
    screen.show();
    for (auto* combo : screen.findChildren<QComboBox*>()) {
        SCOPED_TRACE(combo->objectName().toStdString());
        ASSERT_GT(combo->count(), 0);
        EXPECT_GE(combo->view()->sizeHintForRow(combo->count() - 1), touch::targetSize);
        EXPECT_GE(combo->height(), touch::targetSize);
    }

    DefinitionPanel& halls = *screen.page(s("Pos"));
    halls.select({s("SALON")});
    auto* model = qobject_cast<QComboBox*>(halls.editor(s("which_prnt")));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->count(), 10); // none and the nine models
    EXPECT_TRUE(model->itemText(model->findData(s("2"))).contains(s("starsp298")));
    type(halls, "which_prnt", "2");
    EXPECT_EQ(halls.typed(s("which_prnt")), s("2"));
    EXPECT_TRUE(tapAndRead(halls, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT which_prnt FROM Q_Admin WHERE hall_name = 'SALON'"), 2);
    EXPECT_TRUE(model->currentText().contains(s("starsp298"))) << qPrintable(model->currentText());

    DefinitionPanel& rates = *screen.page(s("Kur"));
    screen.findChild<QTabWidget*>(s("pgc"))->setCurrentWidget(&rates);
    auto* currency = qobject_cast<QComboBox*>(rates.editor(s("kisa")));
    ASSERT_NE(currency, nullptr);
    const int euro = currency->findData(s("EUR"));
    ASSERT_GE(euro, 0);
    EXPECT_EQ(currency->itemText(euro), s("EUR · Euro"));
    tap(rates, s("btnYeni"));
    type(rates, "kurdate", "11.12.2026");
    type(rates, "kisa", "EUR");
    type(rates, "tlsat", "36,75");
    EXPECT_TRUE(tapAndRead(rates, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM kur WHERE kisa = 'EUR' AND tlsat = 36.75"), 1);
    // A code typed on the screen keyboard is taken as it is (another currency's rate).
    tap(rates, s("btnYeni"));
    type(rates, "kurdate", "11.12.2026");
    EXPECT_EQ(touchAndEnter(currency->lineEdit(), s("CHF")), s("textInput"));
    type(rates, "tlsat", "39");
    EXPECT_TRUE(tapAndRead(rates, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM kur WHERE kisa = 'CHF' AND tlsat = 39"), 1);
}

TEST_F(AdminScreensTest, AyarlarAddsAHallWithTablesAndRefusesBadValues)
{
    ayarlar_frm screen(*m_db, {AdminScreen::Settings, {}, true});
    screen.resize(1024, 768);
    screen.show();
    DefinitionPanel* halls = screen.page(s("Pos"));
    ASSERT_NE(halls, nullptr);
    screenshot(screen, s("ayarlar_pos.png"));

    tap(*halls, s("btnYeni"));
    type(*halls, "hall_name", "Bahçe Teras");
    type(*halls, "kuverfiyat", "-10");
    EXPECT_TRUE(tapAndRead(*halls, "btnKaydet").contains(s("Kuver Fiyatı eksi olamaz")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Admin"), 5);
    type(*halls, "kuverfiyat", "15");
    EXPECT_TRUE(tapAndRead(*halls, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Admin WHERE kuverfiyat = 15"), 1);

    // The table generator on the hall shown.
    halls->select({s("Bahçe Teras")});
    screen.findChild<QSpinBox*>(s("edtMasaSayisi"))->setValue(4);
    QString told;
    answerBox([&](QMessageBox* box) {
        told = box->text();
        box->accept();
        return true;
    });
    tap(screen, s("btnMasaEkle"));
    EXPECT_TRUE(told.contains(s("Masalar Eklendi"))) << qPrintable(told);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = 'Bahçe Teras'"), 4);

    auto* tabs = screen.findChild<QTabWidget*>(s("pgc"));
    DefinitionPanel* routes = screen.page(s("Siparis"));
    tabs->setCurrentWidget(routes);
    tap(*routes, s("btnYeni"));
    type(*routes, "hall_name", "Bahçe Teras");
    type(*routes, "DEPARTMENT", "MUTFAK");
    type(*routes, "PRNT_PATH", "tcp://192.168.1.40");
    EXPECT_TRUE(tapAndRead(*routes, "btnKaydet").contains(s("tcp://adres:port")));
    type(*routes, "PRNT_PATH", "tcp://192.168.1.40:9100");
    EXPECT_TRUE(tapAndRead(*routes, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Admin_Details WHERE PRNT_PATH = "
                    "'tcp://192.168.1.40:9100'"),
              1);
    screenshot(screen, s("ayarlar_yazicilar.png"));
    tabs->setCurrentWidget(screen.page(s("Masalar")));
    screenshot(screen, s("ayarlar_masalar.png"));
    tabs->setCurrentWidget(screen.page(s("Odeme")));
    screenshot(screen, s("ayarlar_odeme.png"));

    // A hall with an open check is not deleted; the message names what uses it.
    m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali' WHERE hall_name = 'Bahçe Teras' AND "
                 "Masa = 'X2'"));
    tabs->setCurrentIndex(0);
    halls->select({s("Bahçe Teras")});
    QString refused;
    answerBox([](QMessageBox* box) {
        if (box->icon() != QMessageBox::Question)
            return false;
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    answerBox([&](QMessageBox* box) {
        if (box->icon() != QMessageBox::Warning)
            return false;
        refused = box->text();
        box->accept();
        return true;
    });
    tap(*halls, s("btnSil"));
    EXPECT_TRUE(refused.contains(s("1 açık masa"))) << qPrintable(refused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Admin WHERE hall_name = 'Bahçe Teras'"), 1);
}

TEST_F(AdminScreensTest, UsersProductsAndClientSetup)
{
    useredit_frm1 users(*m_db, {AdminScreen::Users, {}, true});
    users.resize(1024, 768);
    users.show();
    DefinitionPanel& list = *users.users();
    tap(list, s("btnYeni"));
    type(list, "username", "Deniz");
    type(list, "pwd", "3333"); // Ali's code
    type(list, "bolum", "Garson");
    EXPECT_TRUE(tapAndRead(list, "btnKaydet").contains(s("Kullanıcı Kodu Zaten Mevcut")));
    type(list, "pwd", "6060");
    EXPECT_TRUE(tapAndRead(list, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_userkontrol WHERE username = 'Deniz'"), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(list.editor(s("pwd")))->echoMode(), QLineEdit::Password);
    screenshot(users, s("kullanici_tanimlama.png"));

    urunler_frm products(*m_db, {AdminScreen::Products, {}, true});
    products.resize(1024, 768);
    products.show();
    DefinitionPanel& items = *products.page(s("Urunler"));
    products.findChild<QTabWidget*>()->setCurrentWidget(&items);
    tap(items, s("btnYeni"));
    type(items, "ADI", "Tavuk Çorbası");
    type(items, "GRUP", "ÇORBALAR");
    type(items, "SFIYAT", "75");
    type(items, "sfiyat2", "80");
    EXPECT_TRUE(tapAndRead(items, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_ITEMS WHERE ADI = 'Tavuk Çorbası' AND sfiyat2 = 80"), 1);
    screenshot(products, s("urun_grup_listesi.png"));
    // A feature and a recipe line of the product selected on "Ürünler".
    const QString code = m_db->scalar(s("SELECT KODU FROM Q_ITEMS WHERE ADI = 'Tavuk Çorbası'")).toString();
    items.select({code});
    auto* tabs = products.findChild<QTabWidget*>();
    DefinitionPanel& features = *products.page(s("Ozellikler"));
    tabs->setCurrentWidget(&features);
    tap(features, s("btnYeni"));
    type(features, "DETAY", "Limonlu");
    type(features, "FIYAT", "-3");
    EXPECT_TRUE(tapAndRead(features, "btnKaydet").contains(s("FIYAT eksi olamaz")));
    type(features, "FIYAT", "3");
    EXPECT_TRUE(tapAndRead(features, "btnKaydet").isEmpty());
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_ITEMS_DETAYX WHERE receno = :k AND "
                             "DETAY = 'Limonlu'"),
                           {{s("k"), code}})
                  .toInt(),
              1);
    DefinitionPanel& recipe = *products.page(s("Recete"));
    tabs->setCurrentWidget(&recipe);
    tap(recipe, s("btnYeni"));
    type(recipe, "StokKodu", "HM003");
    type(recipe, "Miktar", "0,1");
    EXPECT_TRUE(tapAndRead(recipe, "btnKaydet").isEmpty());
    EXPECT_EQ(m_db->scalar(s("SELECT StokAdi FROM Q_ITEMS_DETAY WHERE ReceteKodu = :k"),
                           {{s("k"), code}})
                  .toString(),
              s("Tavuk Göğsü"));
    screenshot(products, s("urun_recete.png"));

    clayar_frm client(*m_db, {AdminScreen::ClientSetup, {}, true}, s("KASA-9"));
    client.resize(1024, 768);
    client.show();
    DefinitionPanel& rows = *client.terminals();
    EXPECT_EQ(rows.typed(s("clnum")), s("KASA-9")); // a new row for this terminal
    type(rows, "dpos", "SALON");
    type(rows, "kolon", "8");
    EXPECT_TRUE(tapAndRead(rows, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM q_admin_c WHERE clnum = 'KASA-9' AND kolon = 8"), 1);
    screenshot(client, s("client_setup.png"));
}

// The later pages of "Ayarlar": every page one touch away, rates refused and stored, the
// favourites page only edits, a table's colour picked from the swatches; the service staff.
// "Döviz Tanımları": a currency is added on the screen keyboard, a duplicate code is refused,
// and a currency the day's rates use is not deleted; each refusal names why.
TEST_F(AdminScreensTest, CurrencyPage)
{
    ayarlar_frm screen(*m_db, {AdminScreen::Settings, {}, true});
    screen.resize(1024, 768);
    screen.show();
    DefinitionPanel& currencies = *screen.page(s("Doviz"));
    screen.findChild<QTabWidget*>(s("pgc"))->setCurrentWidget(&currencies);
    const qint64 before = count("SELECT COUNT(*) FROM kurtanim");
    EXPECT_EQ(currencies.list()->rowCount(), before);
    struct Case {
        const char* kisa;
        const char* ad;
        const char* says; // "": stored
    };
    const Case cases[] = {
        {"usd", "Dolar", "\"USD\" dövizi zaten var"},
        {"", "Adsız", "Döviz Kodu boş bırakılamaz"},
        {"JPY", "Japon Yeni", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kisa);
        tap(currencies, s("btnYeni"));
        if (*c.kisa)
            EXPECT_EQ(touchAndEnter(box(currencies, "kisa"), s(c.kisa)), s("textInput"));
        type(currencies, "ad", c.ad);
        const QString said = tapAndRead(currencies, "btnKaydet");
        EXPECT_TRUE(said.contains(s(c.says))) << qPrintable(said);
        EXPECT_EQ(said.isEmpty(), !*c.says);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM kurtanim"), before + 1);
    EXPECT_EQ(currencies.list()->rowCount(), before + 1);

    // The new currency is offered for its rates at once.
    auto* offered = qobject_cast<QComboBox*>(screen.page(s("Kur"))->editor(s("kisa")));
    ASSERT_NE(offered, nullptr);
    EXPECT_GE(offered->findData(s("JPY")), 0);

    // USD has today's rate: it stays, and the message says so.
    currencies.select({s("USD")});
    QString refused;
    answerBox([](QMessageBox* box) {
        if (box->icon() != QMessageBox::Question)
            return false;
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    answerBox([&](QMessageBox* box) {
        if (box->icon() != QMessageBox::Warning)
            return false;
        refused = box->text();
        box->accept();
        return true;
    });
    tap(currencies, s("btnSil"));
    EXPECT_TRUE(refused.contains(s("kur"))) << qPrintable(refused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM kurtanim WHERE kisa = 'USD'"), 1);
}

TEST_F(AdminScreensTest, AyarlarPagesRatesColoursAndServiceStaff)
{
    ayarlar_frm screen(*m_db, {AdminScreen::Settings, {}, true});
    screen.resize(1024, 768);
    screen.show();
    auto* tabs = screen.findChild<QTabWidget*>(s("pgc"));
    ASSERT_FALSE(tabs->tabBar()->isVisible());
    for (int i = tabs->count() - 1; i >= 0; --i) {
        tap(screen, QStringLiteral("btnPage%1").arg(i));
        EXPECT_EQ(tabs->currentIndex(), i);
    }
    DefinitionPanel& rates = *screen.page(s("Kur"));
    tabs->setCurrentWidget(&rates);
    const qint64 ratesBefore = count("SELECT COUNT(*) FROM kur"); // the demo's rates of today
    tap(rates, s("btnYeni"));
    EXPECT_FALSE(rates.typed(s("kurdate")).isEmpty()); // today
    type(rates, "kurdate", "12.12.2026");
    type(rates, "kisa", "EUR");
    type(rates, "tlsat", "0");
    EXPECT_TRUE(tapAndRead(rates, "btnKaydet").contains(s("Satış Fiyatı sıfırdan büyük")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM kur"), ratesBefore);
    type(rates, "tlsat", "37,25");
    EXPECT_TRUE(tapAndRead(rates, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM kur WHERE kisa = 'EUR' AND tlsat = 37.25"), 1);

    DefinitionPanel& hits = *screen.page(s("Hit"));
    EXPECT_TRUE(hits.findChild<QPushButton*>(s("btnYeni"))->isHidden());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(hits.editor(s("ADI")))->isReadOnly());

    DefinitionPanel& tables = *screen.page(s("Masalar"));
    tabs->setCurrentWidget(&tables);
    tables.select({s("SALON"), s("1")});
    answerBoxDialog();
    tap(tables, s("RNK"));
    EXPECT_EQ(tables.typed(s("RNK")), s("9869055")); // the fourth swatch: 255, 150, 150
    EXPECT_TRUE(tapAndRead(tables, "btnKaydet").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = 'SALON' AND "
                    "Masa = '1' AND RNK = '9869055'"),
              1);
    screenshot(screen, s("ayarlar_masa_renk.png"));

    useredit_frm1 users(*m_db, {AdminScreen::Users, {}, true});
    users.resize(1024, 768);
    users.show();
    DefinitionPanel& staff = *users.findChild<DefinitionPanel*>(s("Servis"));
    tap(staff, s("btnYeni"));
    type(staff, "ARACNO", "Kurye Ali");
    EXPECT_TRUE(tapAndRead(staff, "btnKaydet").isEmpty());
    tap(staff, s("btnYeni"));
    type(staff, "ARACNO", "KURYE ALİ");
    EXPECT_TRUE(tapAndRead(staff, "btnKaydet").contains(s("zaten var")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_U_Arac"), 1);
}

} // namespace
