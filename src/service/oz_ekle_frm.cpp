/*
 * A modal dialog in which a waiter builds a product's features text from two card grids and a text
 * box, leaving the logic to the FeaturesEditor handed to run(). Card picks, clearing and typing go
 * to the editor, and showEditor() copies its text and total back into the widgets; m_showing stops
 * that copy from being echoed into the editor. m_editor is set only for the span of run(), so
 * slots fired outside it do nothing. Errors of type Error thrown by the editor are shown as
 * messages through guarded(), and the on-screen keyboard is hidden whenever the dialog hides.
 */
#include "service/oz_ekle_frm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/number_format.h"
#include "core/errors.h"
#include "service/order_entry.h"
#include "ui/screen_keyboard.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/task_dialog.h"
#include "ui/tile_grid.h"
#include "ui/widget_interaction.h"

using namespace ostrima;

namespace {

const char* const kStyle = R"css(
QLabel[role="heading"] { font-size: 17px; font-weight: bold; color: #607d8b; }
QLineEdit#edtOzellik { font-size: 22px; min-height: 56px; }
QLabel#lblToplam { font-size: 22px; font-weight: bold; color: #1f2a30; }
QPushButton#btnTemizle, QPushButton#btnIkram, QPushButton#btnTamam {
    font-size: 19px; min-height: 64px; min-width: 150px; }
)css";

// Turns feature cards into tiles in list order, so a tile index is the card's index in the
// editor's list.
QList<TileGrid::Tile> cards(const QList<FeatureCard>& list)
{
    QList<TileGrid::Tile> tiles;
    for (const FeatureCard& c : list)
        tiles << TileGrid::Tile{c.text, c.fiyat != 0 ? numfmt::grouped2(c.fiyat) : QString()};
    return tiles;
}

// The "role" property is what the `QLabel[role="heading"]` rule of kStyle matches.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setProperty("role", QStringLiteral("heading"));
    return l;
}

} // namespace

oz_ekle_frm::oz_ekle_frm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("oz_ekle_frm"));
    setWindowTitle(QStringLiteral("Ürün Özellikleri"));
    setModal(true);
    setStyleSheet(QString::fromUtf8(kStyle));

    // Both grids take three columns of 60-pixel tiles; clicks pass the tile index and which grid
    // it came from to pick().
    m_shared = new TileGrid(TileKind::Card, this);
    m_shared->setObjectName(QStringLiteral("lstOrtak"));
    m_shared->setColumns(3);
    m_shared->setTileHeight(60);
    m_own = new TileGrid(TileKind::Card, this);
    m_own->setObjectName(QStringLiteral("lstDetay"));
    m_own->setColumns(3);
    m_own->setTileHeight(60);
    // One touch picks a card; the second touch of a double touch adds nothing more (the
    // double touch the dialog was once known for still picks the card, once).
    connect(m_shared, &TileGrid::tileClicked, this, [this](int i) { pick(true, i); });
    connect(m_own, &TileGrid::tileClicked, this, [this](int i) { pick(false, i); });

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtOzellik"));
    m_text->installEventFilter(this);
    // Typing is passed to the editor at once, but not while showEditor() itself sets the text.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_editor && !m_showing)
            m_editor->setText(text);
    });
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblToplam"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(140);

    auto* temizle = new QPushButton(QStringLiteral("Temizle"), this);
    temizle->setObjectName(QStringLiteral("btnTemizle"));
    auto* ikramButton = new QPushButton(QStringLiteral("Ikram Işle"), this);
    ikramButton->setObjectName(QStringLiteral("btnIkram"));
    setButtonRole(ikramButton, ButtonRole::Danger);
    auto* tamamButton = new QPushButton(QStringLiteral("Tamam"), this);
    tamamButton->setObjectName(QStringLiteral("btnTamam"));
    setButtonRole(tamamButton, ButtonRole::Primary);
    // No focus and no auto-default, so a button touch neither takes focus from the text box nor
    // fires on Enter.
    for (QPushButton* b : {temizle, ikramButton, tamamButton}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(temizle, &QPushButton::clicked, this, &oz_ekle_frm::temizle);
    connect(tamamButton, &QPushButton::clicked, this, &oz_ekle_frm::tamam);
    connect(ikramButton, &QPushButton::clicked, this, &oz_ekle_frm::ikram);

    // One keyboard for the dialog's life; keyboard() exposes it.
    m_keyboard = new ScreenKeyboard(this);

    // The text and the buttons on top: the on-screen keyboard covers the lower part.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(8);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_text, 1);
    textRow->addWidget(m_total);
    layout->addLayout(textRow);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(temizle);
    buttons->addStretch(1);
    buttons->addWidget(ikramButton);
    buttons->addWidget(tamamButton);
    layout->addLayout(buttons);
    layout->addSpacing(4);
    layout->addWidget(heading(QStringLiteral("Ortak Özellikler"), this));
    layout->addWidget(m_shared, 1);
    layout->addWidget(heading(QStringLiteral("Ürün Özellikleri"), this));
    layout->addWidget(m_own, 1);
    resize(820, 600);
    // The close box closes without using the text, as the dialog's close box does.
    screenfit::addCaptionBar(this, true);
}

oz_ekle_frm::~oz_ekle_frm() = default;

// Only Error is caught; the message is shown and the dialog stays open.
template <typename Action>
void oz_ekle_frm::guarded(Action action)
{
    try {
        action();
    } catch (const Error& e) {
        WidgetInteraction(this).tell(e.text());
    }
}

// exec() blocks until the dialog closes; m_editor is cleared afterwards so a late click or text
// change finds no editor.
void oz_ekle_frm::run(FeaturesEditor& editor)
{
    m_editor = &editor;
    m_shared->setTiles(cards(editor.shared()));
    m_own->setTiles(cards(editor.own()));
    showEditor();
    m_text->setFocus();
    exec();
    m_keyboard->hide();
    m_editor = nullptr;
}

// setText() fires textChanged; m_showing makes that handler skip writing the editor's own text
// back into it.
void oz_ekle_frm::showEditor()
{
    m_showing = true;
    m_text->setText(m_editor->text());
    m_showing = false;
    m_total->setText(numfmt::grouped2(m_editor->total()));
}

// Does nothing outside run().
void oz_ekle_frm::pick(bool shared, int index)
{
    if (!m_editor)
        return;
    guarded([&] {
        if (shared)
            m_editor->pickShared(index);
        else
            m_editor->pickOwn(index);
    });
    // Runs even when the pick threw, so the widgets always show the editor's current state.
    showEditor();
}

void oz_ekle_frm::temizle()
{
    if (!m_editor)
        return;
    m_editor->clear();
    showEditor();
}

// Copies the typed text into the editor before ok(), so text typed after the last pick is kept.
void oz_ekle_frm::tamam()
{
    m_keyboard->hide();
    if (m_editor) {
        m_editor->setText(m_text->text());
        m_editor->ok();
    }
    accept();
}

// The dialog closes only when the editor's ikram() returns true; a thrown Error leaves `close`
// false.
void oz_ekle_frm::ikram()
{
    if (!m_editor)
        return;
    bool close = false;
    guarded([&] { close = m_editor->ikram(); });
    if (close) {
        m_keyboard->hide();
        accept();
    }
}

bool oz_ekle_frm::eventFilter(QObject* watched, QEvent* event)
{
    // A touch on the text box brings the keyboard: a terminal has no other. The first touch
    // puts the cursor at the end, where a waiter adds to the picked features.
    if (watched == m_text && event->type() == QEvent::MouseButtonPress &&
        !m_keyboard->isVisible()) {
        m_keyboard->showFor(m_text);
        // Deferred to after the press is handled, which would otherwise place the cursor where the
        // finger landed.
        QTimer::singleShot(0, m_text, [this] { m_text->end(false); });
    }
    return QDialog::eventFilter(watched, event);
}

// Covers every way of closing, including the caption bar's close box, so the keyboard never
// outlives the dialog.
void oz_ekle_frm::hideEvent(QHideEvent* event)
{
    m_keyboard->hide();
    QDialog::hideEvent(event);
}
