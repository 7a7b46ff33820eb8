/*
 * Builds a modal, full-screen touch form for entering a new customer card and stores it through
 * CustomerAccounts. run() resets the fields, fills the group list and blocks in exec().
 * btnEkleClick() gathers the widgets into a NewCustomer; on success it keeps the returned account
 * number in m_added and accepts, so run() returns that number. An on-screen TurkishKeyboard types
 * into whichever line edit of this dialog last took focus, and the Ekle and Kapat buttons sit in
 * the keyboard's bottom row.
 */
#include "accounts/yenimusteri_frm.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/customer_accounts.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/turkish_keyboard.h"

using namespace ostrima;

yenimusteri_frm::yenimusteri_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent), m_t(terminal)
{
    setObjectName(QStringLiteral("yenimusteri_frm"));
    setWindowTitle(QStringLiteral("Yeni Müşteri Kaydı"));
    setModal(true);
    // Each number is the QLineEdit's maximum length, so typing beyond it is cut off at entry.
    m_kod = field("kod", 20);
    m_unv = field("unv", 40);
    m_tel = field("tel", 15);
    m_fax = field("fax", 15);
    m_ad1 = field("ad1", 240);
    m_verd = field("verd", 19);
    m_vno = field("vno", 19);
    m_grp = new QComboBox(this);
    m_grp->setObjectName(QStringLiteral("grp"));
    // Editable so a group not yet in the list can be typed; btnEkleClick reads currentText(), not
    // an index.
    m_grp->setEditable(true);
    m_grp->setMinimumHeight(touch::targetSize);
    m_chk1 = new QCheckBox(QStringLiteral("Cari Kodu"), this);
    m_chk1->setObjectName(QStringLiteral("chk1"));
    m_chk1->setMinimumHeight(touch::targetSize);
    m_chk1->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; }"));

    auto* form = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> rows = {
        {QStringLiteral("Hesap Kodu"), m_kod}, {QStringLiteral("Müsteri Adı"), m_unv},
        {QStringLiteral("Telefon"), m_tel},    {QStringLiteral("Fax"), m_fax},
        {QStringLiteral("V.Dairesi"), m_verd}, {QStringLiteral("V.Nosu"), m_vno},
        {QStringLiteral("Grup"), m_grp},       {QString(), m_chk1}};
    // Fields pair up two to a grid row: item i goes to row i/2, with its label in column (i%2)*2
    // and its widget just right of it. V.Nosu (i=5) lands at row 2, columns 2 and 3, and the eight
    // items fill rows 0 to 3.
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(new QLabel(rows[i].first, this), i / 2, (i % 2) * 2);
        form->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // The address takes the free row 4 and spans the three columns after its label.
    form->addWidget(new QLabel(QStringLiteral("Adres"), this), 4, 0);
    form->addWidget(m_ad1, 4, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    m_keyboard = new TurkishKeyboard(this);
    m_keyboard->setObjectName(QStringLiteral("klavye"));
    // Twelve keys a row share the screen's width, and the keys leave the list its room.
    const int edge = std::min(touch::keySize - 8, screenfit::keyEdge(12, 48));
    m_keyboard->setStyleSheet(
        QStringLiteral("QPushButton[role=\"key\"] { min-width: %1px; min-height: %1px; }")
            .arg(edge));
    // The name field is the first target, matching the focus run() gives it.
    m_keyboard->setTarget(m_unv);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only line edits inside this dialog retarget the keyboard; focus moving to another window
        // leaves the current target alone.
        if (auto* box = qobject_cast<QLineEdit*>(now); box && box->window() == this)
            m_keyboard->setTarget(box);
    });

    auto* ekle = new QPushButton(QStringLiteral("Ekle"), this);
    ekle->setObjectName(QStringLiteral("btnEkle"));
    setButtonRole(ekle, ButtonRole::Primary);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("btnKapat"));
    for (QPushButton* b : {ekle, kapat}) {
        // With no auto-default, Enter in a field does not press Ekle. With no focus, a tap on a
        // button does not take focus from the field the keyboard types into.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(180, touch::targetSize + 8);
    }
    connect(ekle, &QPushButton::clicked, this, &yenimusteri_frm::btnEkleClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    // "Ekle" and "Kapat" beside the space bar, so the form and the keyboard fit the height.
    m_keyboard->bottomRow()->addWidget(ekle);
    m_keyboard->bottomRow()->addWidget(kapat);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    form->setVerticalSpacing(6);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(m_keyboard);
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
}

QLineEdit* yenimusteri_frm::field(const char* name, int maxLength)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setMinimumHeight(touch::targetSize);
    return box;
}

QString yenimusteri_frm::run()
{
    // Cleared first so that Kapat, or closing the window, makes run() return an empty string.
    m_added.clear();
    // The tax office, the tax number and the Cari Kodu box are not reset here and keep their
    // values from the previous run.
    for (QLineEdit* box : {m_kod, m_unv, m_tel, m_fax, m_ad1})
        box->clear();
    try {
        const QStringList groups = CustomerAccounts(m_t).groups();
        m_grp->clear();
        m_grp->addItems(groups);
        // New customers go to the customers' group where the site has one.
        int initial = groups.indexOf(QStringLiteral("MUSTERI"));
        if (initial < 0)
            initial = groups.indexOf(QStringLiteral("Müşteri"));
        if (initial >= 0)
            m_grp->setCurrentIndex(initial);
        else
            m_grp->setEditText(QStringLiteral("MUSTERI"));
    } catch (const Error& e) {
        // A failed group load is only reported; the form still opens with the combo box as it was.
        m_t.ui.tell(e.text());
    }
    m_unv->setFocus();
    // Blocks until btnEkleClick accepts or Kapat rejects.
    exec();
    return m_added;
}

void yenimusteri_frm::btnEkleClick()
{
    NewCustomer c;
    c.kod = m_kod->text();
    c.unv = m_unv->text();
    c.tel = m_tel->text();
    c.fax = m_fax->text();
    c.ad1 = m_ad1->text();
    c.verd = m_verd->text();
    c.vno = m_vno->text();
    c.grp = m_grp->currentText();
    c.chk1 = m_chk1->isChecked();
    try {
        // On success m_added holds the new card's account number, which run() returns.
        m_added = CustomerAccounts(m_t).addCustomer(c);
    } catch (const Error& e) {
        // On failure the dialog stays open with the typed values so the user can correct them.
        m_t.ui.tell(e.text());
        m_unv->setFocus();
        return;
    }
    for (QLineEdit* box : {m_kod, m_unv, m_fax, m_ad1})
        box->clear();
    // accept() ends exec(), so run() returns m_added.
    accept();
}
