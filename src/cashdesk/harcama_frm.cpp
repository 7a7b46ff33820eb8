/*
 * A modal expense-entry dialog. Its first tab pairs a tile grid of expense places with detail and
 * amount boxes typed through an on-screen keyboard, and its second tab lists today's expenses. run
 * calls prepare, which clears the boxes and loads the places and the list, and then shows the
 * dialog. "Kaydet" hands the three texts to CashDesk::addExpense and reloads the list. setTarget
 * decides which box the keyboard writes into, keeps the hidden m_secim label in step with that
 * choice, and the "." button reads that label.
 */
#include "cashdesk/harcama_frm.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "cashdesk/cash_desk.h"
#include "cashdesk/cash_grid_view.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/tile_grid.h"
#include "ui/turkish_keyboard.h"

using namespace ostrima;

harcama_frm::harcama_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent), m_t(terminal)
{
    setObjectName(QStringLiteral("harcama_frm"));
    setWindowTitle(QStringLiteral("Harcama Giriş"));
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgHarcama"));

    // "Masraf Giriş"
    auto* entry = new QWidget(this);
    m_tiles = new TileGrid(TileKind::Card, entry);
    m_tiles->setObjectName(QStringLiteral("tlMasrafYeri"));
    m_tiles->setColumns(4);
    m_tiles->setMarksChoice(true);
    // The tile index is looked up in m_places, from which prepare built the tiles, so both must
    // keep the same order; an index out of range gives an empty place.
    connect(m_tiles, &TileGrid::tileClicked, this, [this](int i) {
        m_yer->setText(m_places.value(i));
    });
    auto box = [entry](const char* name) {
        auto* e = new QLineEdit(entry);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(touch::targetSize);
        return e;
    };
    m_yer = box("edtMasrafYeri");
    // Read-only, so a place can be set only by tapping a tile.
    m_yer->setReadOnly(true);
    m_yer->setPlaceholderText(QStringLiteral("Masraf yerine dokunun"));
    m_detay = box("edtDetay");
    m_detay->setMaxLength(50);
    m_tutar = box("edtTutar");
    m_tutar->setMaxLength(10);
    // Allows digits with at most one dot and no comma. An empty box or a lone "." still passes
    // here and is left to addExpense.
    m_tutar->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_tutar));
    // Focusing or tapping either box makes it the keyboard's target.
    for (QLineEdit* e : {m_detay, m_tutar})
        e->installEventFilter(this);
    // Holds "1" while the detail box is the target and "2" while the amount box is; it is never
    // shown.
    m_secim = new QLabel(QStringLiteral("1"), entry);
    m_secim->setObjectName(QStringLiteral("lblSecim"));
    m_secim->hide();

    m_keyboard = new TurkishKeyboard(entry);
    m_keyboard->setObjectName(QStringLiteral("klavye"));
    auto* nokta = new QPushButton(QStringLiteral("."), entry);
    nokta->setObjectName(QStringLiteral("btnNokta"));
    // Without focus, pressing the button leaves focus, and so the target, in the box being typed
    // into.
    nokta->setFocusPolicy(Qt::NoFocus);
    nokta->setMinimumSize(touch::targetSize + 16, touch::targetSize);
    m_keyboard->bottomRow()->addWidget(nokta);
    connect(nokta, &QPushButton::clicked, this, &harcama_frm::btnNoktaClick);

    auto* kaydet = new QPushButton(QStringLiteral("Kaydet"), entry);
    kaydet->setObjectName(QStringLiteral("btnKaydet"));
    setButtonRole(kaydet, ButtonRole::Primary);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), entry);
    kapat->setObjectName(QStringLiteral("btnKapat"));
    for (QPushButton* b : {kaydet, kapat}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(140, touch::targetSize + 8);
    }
    connect(kaydet, &QPushButton::clicked, this, &harcama_frm::btnKaydetClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Masraf Yeri"), m_yer);
    form->addRow(QStringLiteral("Detay"), m_detay);
    form->addRow(QStringLiteral("Tutar"), m_tutar);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kaydet);
    buttons->addStretch(1);
    buttons->addWidget(kapat);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* upper = new QHBoxLayout;
    upper->addWidget(m_tiles, 3);
    upper->addLayout(right, 2);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addLayout(upper, 1);
    entryLayout->addWidget(m_keyboard);
    m_pages->addTab(entry, QStringLiteral("Masraf Giriş"));

    // "Masraflar Listesi"
    auto* listPage = new QWidget(this);
    m_list = cashgrid::make(QStringLiteral("grdMasraflar"), listPage);
    m_listSum = new QLabel(listPage);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(m_list, 1);
    listLayout->addWidget(m_listSum);
    m_pages->addTab(listPage, QStringLiteral("Masraflar Listesi"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
    // The detail box is the first target.
    setTarget(m_detay);
}

void harcama_frm::run()
{
    prepare();
    screenfit::fitOnScreen(this);
    exec();
}

void harcama_frm::prepare()
{
    m_yer->clear();
    m_detay->clear();
    m_tutar->clear();
    m_pages->setCurrentIndex(0);
    // The wait cursor is restored on both the error path and the normal path; on error, the target
    // is left as it was.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_places = CashDesk(m_t).expensePlaces();
        QList<TileGrid::Tile> tiles;
        for (const QString& p : m_places)
            tiles.append({p, QString()});
        m_tiles->setTiles(tiles);
        // No tile is marked, matching the place box cleared above.
        m_tiles->setChosen(-1);
        // Inside the try, so a failing list load is reported the same way as failing places.
        reloadList();
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        m_t.ui.tell(e.text());
        return;
    }
    QApplication::restoreOverrideCursor();
    setTarget(m_detay);
}

void harcama_frm::reloadList()
{
    // Reads a fresh CashDesk each time. The "Borc" column is shown as the amount and is also the
    // one the footer totals.
    const DataSet rows = CashDesk(m_t).todaysExpenses();
    cashgrid::fill(m_list, rows,
                   {{QStringLiteral("KAYIT_NO"), QStringLiteral("No")},
                    {QStringLiteral("Saat"), QStringLiteral("Saat")},
                    {QStringLiteral("Tarih"), QStringLiteral("Tarih")},
                    {QStringLiteral("Detay"), QStringLiteral("Detay")},
                    {QStringLiteral("Q_odemetipi"), QStringLiteral("Çıkış")},
                    {QStringLiteral("Borc"), QStringLiteral("Tutar")},
                    {QStringLiteral("AADI"), QStringLiteral("Masraf")}});
    cashgrid::footer(m_listSum, rows, {{QStringLiteral("Borc"), QStringLiteral("Tutar")}});
}

void harcama_frm::setTarget(QLineEdit* box)
{
    m_keyboard->setTarget(box);
    // The label and the "target" properties change together with the keyboard's target, so that
    // btnNoktaClick and the boxes' state agree.
    m_secim->setText(box == m_tutar ? QStringLiteral("2") : QStringLiteral("1"));
    m_detay->setProperty("target", box == m_detay);
    m_tutar->setProperty("target", box == m_tutar);
}

bool harcama_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        if (watched == m_detay)
            setTarget(m_detay);
        else if (watched == m_tutar)
            setTarget(m_tutar);
    }
    // Events are passed on, not swallowed, so the box still takes the focus and the click.
    return QDialog::eventFilter(watched, event);
}

void harcama_frm::btnNoktaClick()
{
    // The dot goes into the box the label names, which is the detail box for anything but "2".
    QLineEdit* box = m_secim->text() == QStringLiteral("2") ? m_tutar : m_detay;
    // The dot stops at the box's length limit: 50 for the detail box, 10 for the amount box.
    if (box->text().size() >= box->maxLength())
        return;
    box->insert(QStringLiteral("."));
}

void harcama_frm::btnKaydetClick()
{
    try {
        // Only after a successful save are the amount and detail cleared. The place stays chosen
        // for the next expense. A refusal clears nothing and only shows its text.
        CashDesk(m_t).addExpense(m_yer->text(), m_tutar->text(), m_detay->text());
        m_tutar->clear();
        m_detay->clear();
        reloadList();
        setTarget(m_detay);
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}
