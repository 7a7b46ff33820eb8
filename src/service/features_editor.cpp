/*
 * Keeps the working state of the features picker: a list of shared feature cards for the product's
 * group and a list of the product's own cards, plus the text and price total gathered into a
 * FeaturesState that the editor only references. show() fills both lists, either from rows it is
 * given or from two queries. Each pick appends its card's text and adds its price. ok() copies the
 * gathered text to the result. ikram() makes the line complimentary after a prompt and an audit
 * entry.
 */
#include "service/order_entry.h"

#include "core/interaction.h"
#include "core/terminal.h"
#include "data/audit.h"
#include "data/db.h"

namespace ostrima {

using namespace Qt::StringLiterals;

FeaturesEditor::FeaturesEditor(const Terminal& t, FeaturesState& state)
    : m_db(t.db), m_session(t.session), m_ui(t.ui), m_clock(t.clock), m_state(state)
{
}

void FeaturesEditor::show(const QString& group, const QString& productCode,
                          const QString& productName, const QString& quantity,
                          const QString& price, const QList<FeatureRow>* known)
{
    // Every show starts from empty text and a zero total, so picks made for the previous product
    // never carry over.
    m_state.text.clear();
    m_state.total = 0;
    m_productName = productName;
    m_quantity = quantity;
    m_price = price;
    m_shared.clear();
    m_own.clear();
    // Given rows skip the database entirely; each row goes to the list its shared flag selects, in
    // the order given.
    if (known != nullptr) {
        for (const FeatureRow& r : *known)
            (r.shared ? m_shared : m_own) << FeatureCard{r.detay, r.fiyat, r.hasPrice};
        return;
    }
    // The screen's two lists in one request.
    const QString ownSql =
        u"SELECT DETAY, FIYAT FROM Q_ITEMS_DETAYX WHERE receno = :r ORDER BY DETAY"_s;
    // ownSql and ownKey are reused unchanged for the exec further down, so that statement is the
    // one handed to ahead before the shared query runs.
    const Params ownKey = {{u"r"_s, productCode}};
    const ReadAhead ahead(m_db, {{ownSql, ownKey}});
    Query shared = m_db.exec(u"SELECT OZELLIK, FIYAT FROM Q_ITEMS_ORTAK WHERE ADI = :pa "
                             u"ORDER BY O_ID"_s,
                             {{u"pa"_s, group}});
    while (shared.next()) {
        const QVariant price = shared.value(u"FIYAT"_s);
        // A NULL FIYAT becomes price 0 with hasPrice false.
        m_shared << FeatureCard{shared.text(u"OZELLIK"_s), price.toDouble(), !price.isNull()};
    }
    Query own = m_db.exec(ownSql, ownKey);
    while (own.next()) {
        const QVariant price = own.value(u"FIYAT"_s);
        m_own << FeatureCard{own.text(u"DETAY"_s), price.toDouble(), !price.isNull()};
    }
}

void FeaturesEditor::pickShared(int index)
{
    if (index < 0 || index >= m_shared.size())
        return;
    // Each pick is wrapped in " - " on both sides, so picking A and then B gives " - A -  - B - ".
    m_state.text += u" - "_s + m_shared[index].text + u" - "_s;
    m_state.total += m_shared[index].fiyat;
}

void FeaturesEditor::pickOwn(int index)
{
    if (index < 0 || index >= m_own.size())
        return;
    m_state.text += u" - "_s + m_own[index].text + u" - "_s;
    // Own cards without a price add nothing to the total.
    if (m_own[index].hasPrice)
        m_state.total += m_own[index].fiyat;
}

void FeaturesEditor::setText(const QString& text) { m_state.text = text; }

void FeaturesEditor::clear()
{
    m_state.text.clear();
    m_state.total = 0;
}

void FeaturesEditor::ok() { m_state.result = m_state.text; }

bool FeaturesEditor::ikram()
{
    // Cancelling leaves the text, total and ikram flag as they were.
    if (m_ui.prompt(PromptMode::Complimentary).isCancelled())
        return false;
    double price = 0;
    price = m_price.toDouble();
    // The total becomes minus the unit price: "12.5" gives -12.5, and text that is not a number
    // gives 0.
    m_state.total = -price;
    // The next add writes the line at unit price 0 (it is not dropped).
    m_state.ikram = true;
    // The audit entry is written inside a transaction and committed before returning true.
    Transaction tx(m_db);
    gunluk(m_db, m_session, m_clock,
           AuditEntry{u"Urun Ikram"_s, m_productName + u" Adet: "_s + m_quantity, std::nullopt,
                      u"Özellik Ekle"_s});
    tx.commit();
    return true;
}

} // namespace ostrima
