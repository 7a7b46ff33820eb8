/*
 * Builds the quick-close dialog, a grid of payment-type cards above a "Kapat" button. run()
 * rebuilds the cards from the QuickClose model on every showing, runs the dialog modally and
 * returns m_closed, which only a successful closeWithCard sets. A card touch always ends the
 * dialog, whether or not the close succeeded.
 */
#include "settlement/hizlihesap_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/interaction.h"
#include "settlement/quick_close.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

using namespace ostrima;

hizlihesap_frm::hizlihesap_frm(Interaction& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName(QStringLiteral("hizlihesap_frm"));
    setWindowTitle(QStringLiteral("Hızlı Hesap"));
    setModal(true);

    m_cards = new QGridLayout;
    m_cards->setSpacing(12);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("btnKapat"));
    kapat->setAutoDefault(false);
    kapat->setFocusPolicy(Qt::NoFocus);
    kapat->setMinimumSize(180, 64);
    // "Kapat" rejects, leaving m_closed false.
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_cards, 1);
    layout->addLayout(buttons);
    // Without a window manager the dialog draws its own caption and close box.
    screenfit::addCaptionBar(this, true);
    resize(780, 460);
}

bool hizlihesap_frm::run(QuickClose& model)
{
    m_model = &model;
    m_closed = false;
    // Old cards and their layout items are deleted before the new set is made.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QStringList cards;
    try {
        // When the cards cannot be read, the user is told and the dialog is never shown.
        cards = model.cards();
    } catch (const Error& e) {
        m_ui.tell(e.text());
        return false;
    }
    // Three cards per row: with seven cards the seventh sits at row 2, column 0.
    const int columns = 3;
    for (int i = 0; i < cards.size(); ++i) {
        auto* card = new QPushButton(cards[i], this);
        card->setObjectName(QStringLiteral("kart_") + cards[i]);
        card->setAutoDefault(false);
        card->setFocusPolicy(Qt::NoFocus);
        card->setMinimumSize(230, 96);
        card->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
        setButtonRole(card, ButtonRole::Primary);
        const QString name = cards[i];
        connect(card, &QPushButton::clicked, this, [this, name] { cardTouched(name); });
        m_cards->addWidget(card, i / columns, i % columns);
    }
    exec();
    return m_closed;
}

void hizlihesap_frm::cardTouched(const QString& odemetipi)
{
    try {
        // m_closed is set only after closeWithCard returns; on an Error the user is told and the
        // dialog still closes, so run() returns false.
        m_model->closeWithCard(odemetipi);
        m_closed = true;
    } catch (const Error& e) {
        m_ui.tell(e.text());
    }
    accept();
}
