/*
 * The cash-movement entry dialog. build lays out combos for desk, account and payment type,
 * touch-entered fields for date, time, amount and description, and a collection/payment radio
 * pair. openNew and openEdit both reload the three lists from CashDesk and clear the fields before
 * filling them. m_kayitNo carries the edited movement's key from openEdit to btnKaydetClick and
 * btnSilClick, and every clearFields sets it back to 0. Error exceptions from loading, saving or
 * deleting are shown with m_t.ui.tell rather than leaving the slot. kasagiris1_frm reuses the base
 * with fromAccount set and presets its combos by object name.
 */
#include "cashdesk/kasagiris_frm.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cashdesk/cash_desk.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/session.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/touch_entry.h"

using namespace ostrima;

namespace {

// Two-digit day and month and a four-digit year, separated by points. openEdit shows dates in this
// format and btnKaydetClick parses them with it, so a day typed without its leading zero is
// rejected.
const QString kDay = QStringLiteral("dd.MM.yyyy");

} // namespace

// fromAccount is false here, so "Sil" stays in the layout and a save leaves the dialog open.
kasagiris_frm::kasagiris_frm(const Terminal& terminal, QWidget* parent)
    : kasagiris_frm(terminal, false, parent)
{
}

kasagiris_frm::kasagiris_frm(const Terminal& terminal, bool fromAccount, QWidget* parent)
    : QDialog(parent), m_t(terminal), m_fromAccount(fromAccount)
{
    setObjectName(fromAccount ? QStringLiteral("kasagiris1_frm") : QStringLiteral("kasagiris_frm"));
    setWindowTitle(QStringLiteral("Kasa Işlem"));
    setModal(true);
    build();
}

void kasagiris_frm::build()
{
    // Each combo gets the touch height and finger-sized items.
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumHeight(touch::targetSize);
        fingerSizedItems(c);
        return c;
    };
    // Each line edit hands its caption and entry kind to enterByTouch.
    auto box = [this](const char* name, const QString& caption, TouchEntry entry) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(touch::targetSize);
        enterByTouch(e, caption, entry);
        return e;
    };
    m_kasa = combo("cmbKasa");
    m_cari = combo("cmbCari");
    m_odeme = combo("cmbOdemeTipi");
    m_tarih = box("edtTarih", QStringLiteral("İşlem Tarihi"), TouchEntry::Date);
    // An empty field leaves the movement's date as a null QDate in btnKaydetClick.
    m_tarih->setPlaceholderText(QStringLiteral("gg.aa.yyyy (boş: bugün)"));
    m_saat = box("edtSaat", QStringLiteral("Saat"), TouchEntry::Text);
    m_tutar = box("edtTutar", QStringLiteral("Tutar"), TouchEntry::Decimal);
    m_aciklama = box("edtAciklama", QStringLiteral("Açıklama"), TouchEntry::Text);
    m_aciklama->setMaxLength(50);
    m_grup = new QLabel(this);
    m_grup->setObjectName(QStringLiteral("lblGrup"));
    m_hesno = new QLabel(this);
    m_hesno->setObjectName(QStringLiteral("lblHesno"));
    m_tahsilat = new QRadioButton(QStringLiteral("Tahsilat"), this);
    m_tahsilat->setObjectName(QStringLiteral("rbTahsilat"));
    m_tediye = new QRadioButton(QStringLiteral("Tediye"), this);
    m_tediye->setObjectName(QStringLiteral("rbTediye"));
    for (QRadioButton* r : {m_tahsilat, m_tediye})
        r->setMinimumHeight(touch::targetSize);
    // Keeps the GRUP/HESNO labels in step with the chosen account. reloadLists blocks this signal
    // while it refills the combo.
    connect(m_cari, &QComboBox::currentIndexChanged, this, &kasagiris_frm::accountChanged);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kasa"), m_kasa);
    form->addRow(QStringLiteral("CariHesap "), m_cari);
    auto* account = new QHBoxLayout;
    account->addWidget(new QLabel(QStringLiteral("GRUP:"), this));
    account->addWidget(m_grup, 1);
    account->addWidget(new QLabel(QStringLiteral("HESNO:"), this));
    account->addWidget(m_hesno, 1);
    // This row has no label. It holds the account's group and number, which accountChanged fills
    // in.
    form->addRow(QString(), account);
    form->addRow(QStringLiteral("Ödeme Tipi"), m_odeme);
    form->addRow(QStringLiteral("İşlem Tarihi"), m_tarih);
    form->addRow(QStringLiteral("Saat"), m_saat);
    form->addRow(QStringLiteral("Tutar"), m_tutar);
    form->addRow(QStringLiteral("Açıklama"), m_aciklama);
    auto* kind = new QHBoxLayout;
    kind->addWidget(m_tahsilat);
    kind->addWidget(m_tediye);
    kind->addStretch(1);
    form->addRow(QString(), kind);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Auto-default is off, so Enter in a line edit presses no button.
        b->setAutoDefault(false);
        b->setMinimumSize(140, touch::targetSize + 8);
        return b;
    };
    QPushButton* kaydet = button("btnKaydet", QStringLiteral("Kaydet"));
    setButtonRole(kaydet, ButtonRole::Primary);
    m_sil = button("btnSil", QStringLiteral("Sil"));
    setButtonRole(m_sil, ButtonRole::Danger);
    QPushButton* kapat = button("btnKapat", QStringLiteral("Kapat"));
    connect(kaydet, &QPushButton::clicked, this, &kasagiris_frm::btnKaydetClick);
    connect(m_sil, &QPushButton::clicked, this, &kasagiris_frm::btnSilClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    // The account-screen variant hides this button. In the base it stays disabled until openEdit
    // loads a movement.
    m_sil->setVisible(!m_fromAccount);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kaydet);
    buttons->addWidget(m_sil);
    buttons->addStretch(1);
    buttons->addWidget(kapat);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    screenfit::addCaptionBar(this, true);
    screenfit::fitWindow(this, QSize(720, 600));
}

// Each combo starts with an empty item at index 0, which clearFields selects to mean "none
// chosen".
void kasagiris_frm::reloadLists()
{
    CashDesk desk(m_t);
    m_kasa->clear();
    m_kasa->addItem(QString());
    m_kasa->addItems(desk.desks());
    // With signals blocked, accountChanged does not run for each item as it is added. The labels
    // are left stale until clearFields calls it.
    m_cari->blockSignals(true);
    m_cari->clear();
    m_cari->addItem(QString());
    // Each item's data is {hesadi, grup, hesno}, read by position elsewhere. An account "X" with
    // number "120" in group "G1" shows as "X   (120, G1)".
    for (const CashAccount& a : desk.accounts())
        m_cari->addItem(a.hesadi + QStringLiteral("   (") + a.hesno + QStringLiteral(", ")
                            + a.grup + QStringLiteral(")"),
                        QStringList{a.hesadi, a.grup, a.hesno});
    m_cari->blockSignals(false);
    m_odeme->clear();
    m_odeme->addItem(QString());
    m_odeme->addItems(desk.paymentTypes());
}

void kasagiris_frm::clearFields()
{
    m_kasa->setCurrentIndex(0);
    m_cari->setCurrentIndex(0);
    m_odeme->setCurrentIndex(0);
    m_tarih->clear();
    m_saat->setText(QStringLiteral("00:00:00"));
    m_tutar->setText(QStringLiteral("0"));
    m_aciklama->clear();
    // An auto-exclusive radio button cannot be unchecked while it is checked. Exclusivity is
    // switched off to clear both buttons and then switched back on.
    m_tahsilat->setAutoExclusive(false);
    m_tediye->setAutoExclusive(false);
    m_tahsilat->setChecked(false);
    m_tediye->setChecked(false);
    m_tahsilat->setAutoExclusive(true);
    m_tediye->setAutoExclusive(true);
    // Called directly because setCurrentIndex(0) emits nothing when the index is already 0.
    // Without this call, the labels could keep an account from before reloadLists.
    accountChanged();
    // A saved or deleted movement is done with: the next "Kaydet" enters a new one.
    m_kayitNo = 0;
}

void kasagiris_frm::accountChanged()
{
    // The empty first item has no data, so value() gives empty strings and both labels go blank.
    const QStringList a = m_cari->currentData().toStringList();
    m_grup->setText(a.value(1));
    m_hesno->setText(a.value(2));
}

void kasagiris_frm::openNew()
{
    try {
        reloadLists();
        clearFields();
        // No saved movement exists yet, so there is nothing to delete.
        m_sil->setEnabled(false);
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

bool kasagiris_frm::openEdit(qint64 kayitNo)
{
    try {
        reloadLists();
        clearFields();
        // Lists and fields are already reset. If the lookup fails, the dialog therefore shows
        // nothing left over from an earlier movement.
        const std::optional<CashMovement> m = CashDesk(m_t).movement(kayitNo);
        if (!m)
            throw UserError(QStringLiteral("Kasa hareketi bulunamadı; başka bir terminalde "
                                           "silinmiş olabilir."));
        // findText gives -1 for a desk that is no longer listed, and std::max falls back to the
        // empty first item.
        m_kasa->setCurrentIndex(std::max(0, m_kasa->findText(m->kasa)));
        // Matches on account name, which is data position 0. If several accounts share the name,
        // the last one wins. With no match, the empty item stays.
        for (int i = 0; i < m_cari->count(); ++i)
            if (m_cari->itemData(i).toStringList().value(0) == m->hesadi)
                m_cari->setCurrentIndex(i);
        m_odeme->setCurrentIndex(std::max(0, m_odeme->findText(m->odemetipi)));
        m_tarih->setText(m->tarih.toString(kDay));
        m_saat->setText(m->saat);
        m_tutar->setText(m->tutar);
        m_aciklama->setText(m->detay);
        (m->kind == CashMovement::Kind::Tahsilat ? m_tahsilat : m_tediye)->setChecked(true);
        // Set only after every field is filled. A throw above leaves the 0 from clearFields.
        m_kayitNo = kayitNo;
        m_sil->setEnabled(true);
        return true;
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
        return false;
    }
}

void kasagiris_frm::btnKaydetClick()
{
    try {
        CashMovement m;
        // This is the key openEdit stored, or 0 after openNew or a previous save.
        m.kayitNo = m_kayitNo;
        m.kasa = m_kasa->currentText();
        // An empty account item gives an empty name.
        m.hesadi = m_cari->currentData().toStringList().value(0);
        m.odemetipi = m_odeme->currentText();
        const QString day = m_tarih->text().trimmed();
        if (!day.isEmpty()) {
            m.tarih = QDate::fromString(day, kDay);
            if (!m.tarih.isValid())
                throw UserError(QStringLiteral("Tarih geçersiz: \"%1\" (gg.aa.yyyy)").arg(day));
        }
        m.saat = m_saat->text();
        m.tutar = m_tutar->text();
        m.detay = m_aciklama->text();
        // Neither button checked gives Kind::None, which is passed on to save as it is.
        m.kind = m_tahsilat->isChecked()  ? CashMovement::Kind::Tahsilat
                 : m_tediye->isChecked() ? CashMovement::Kind::Tediye
                                         : CashMovement::Kind::None;
        CashDesk(m_t).save(m);
        // Reached only when save did not throw. On an error the typed fields stay, so they can be
        // corrected.
        clearFields();
        m_sil->setEnabled(false);
        // Only the account-screen variant closes after a save. The base stays open, cleared for
        // the next movement.
        if (m_fromAccount)
            accept();
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

void kasagiris_frm::btnSilClick()
{
    // Nothing is loaded to delete.
    if (m_kayitNo == 0)
        return;
    try {
        // A false result keeps the dialog open with its fields.
        if (CashDesk(m_t).remove(m_kayitNo)) {
            clearFields();
            accept();
        }
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

// fromAccount is true, so "Sil" is hidden and a save accepts the dialog.
kasagiris1_frm::kasagiris1_frm(const Terminal& terminal, QWidget* parent)
    : kasagiris_frm(terminal, true, parent)
{
}

void kasagiris1_frm::openFor(const QString& account)
{
    openNew();
    // The combos are private to the base, so they are found by the object names build gave them.
    auto* kasa = findChild<QComboBox*>(QStringLiteral("cmbKasa"));
    // The desk is preset to the session's cash_ed when it is listed; otherwise the empty item
    // stays.
    kasa->setCurrentIndex(std::max(0, kasa->findText(m_t.session.cash_ed)));
    auto* cari = findChild<QComboBox*>(QStringLiteral("cmbCari"));
    for (int i = 0; i < cari->count(); ++i)
        if (!account.isEmpty() && cari->itemData(i).toStringList().value(0) == account)
            cari->setCurrentIndex(i);
}
