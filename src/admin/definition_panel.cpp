/*
 * Implements DefinitionPanel, a table of rows from the lister beside one editor per field,
 * together with page-button, colour and typed-value helpers. reload refills the drop-downs and the
 * table and then selects the remembered key m_key again. Touching a cell runs showRow, which
 * copies that row's values into the editors through setTyped. save gathers what typed returns for
 * each field and sends either the differences from the loaded row or the non-empty values of a new
 * row to the saver, then keeps the returned key and reloads. Errors from the lister, saver and
 * remover are caught as Error and shown in a warning box.
 */
#include "admin/definition_panel.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/errors.h"
#include "ui/touch_entry.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr int kTouch = 48; // smallest height of anything a finger touches

QPushButton* touchButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(120, kTouch);
    return b;
}

// The colours offered for a table or hall, as the map paints them (the number holds red in
// its low byte, then green, then blue).
const QColor kColours[] = {
    QColor(255, 255, 255), QColor(255, 235, 160), QColor(255, 200, 120), QColor(255, 150, 150),
    QColor(255, 120, 200), QColor(200, 160, 255), QColor(150, 190, 255), QColor(140, 230, 255),
    QColor(150, 240, 170), QColor(200, 240, 120), QColor(230, 230, 230), QColor(190, 190, 190),
    QColor(220, 60, 60),   QColor(240, 140, 20),  QColor(40, 160, 80),   QColor(40, 100, 200),
};

// Red goes into bits 0–7, green into 8–15 and blue into 16–23: (255, 200, 120) gives 255 + 51200 +
// 7864320 = 7915775.
QString colourNumber(const QColor& c)
{
    return QString::number(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The reverse of colourNumber: text that is not a number, zero, a negative or anything above
// 0xFFFFFF gives an invalid QColor, which the button shows as the default, so black (0) reads as
// no colour.
QColor numberColour(const QString& number)
{
    bool ok = false;
    const qlonglong n = number.trimmed().toLongLong(&ok);
    if (!ok || n <= 0 || n > 0xFFFFFF)
        return {};
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// What a touch on a field's text box opens: the keypad for what is read as a number or a day,
// the keyboard for the rest.
TouchEntry touchEntry(const AdminField& f)
{
    switch (f.kind) {
    // A field whose minimum is negative gets the keypad with a sign key.
    case FieldKind::Number: return f.min < 0 ? TouchEntry::SignedDecimal : TouchEntry::Decimal;
    case FieldKind::Whole: return f.min < 0 ? TouchEntry::SignedWhole : TouchEntry::Whole;
    case FieldKind::OpenPrice: return TouchEntry::SignedDecimal; // -1: asked at the sale
    case FieldKind::Date: return TouchEntry::Date;
    default: return TouchEntry::Text;
    }
}

// A colour field: a button painted in the colour; a touch opens the swatches.
class ColourButton : public QPushButton {
public:
    explicit ColourButton(QWidget* parent) : QPushButton(parent)
    {
        setMinimumSize(160, kTouch);
        connect(this, &QPushButton::clicked, this, &ColourButton::pick);
        setValue({});
    }
    QString value() const { return m_value; }
    // The trimmed text is kept even when it names no colour; only a valid colour paints the
    // button, with white text on a dark colour (lightness under 128) and black text on a light
    // one.
    void setValue(const QString& number)
    {
        m_value = number.trimmed();
        const QColor c = numberColour(m_value);
        if (c.isValid()) {
            setText(m_value);
            setStyleSheet(u"background: %1; color: %2;"_s.arg(
                c.name(), c.lightness() < 128 ? u"white"_s : u"black"_s));
        } else {
            setText(u"Varsayılan"_s);
            setStyleSheet({});
        }
    }

private:
    // A modal grid of the 16 swatches, four per row in rows 0–3, with "Varsayılan" (which empties
    // the value) and "Vazgeç" sharing row 4; a swatch stores its number and closes the box.
    void pick()
    {
        QDialog box(this);
        box.setObjectName(u"renk_sec"_s);
        box.setWindowTitle(u"Renk"_s);
        auto* grid = new QGridLayout(&box);
        int i = 0;
        for (const QColor& c : kColours) {
            auto* b = new QPushButton(&box);
            b->setObjectName(u"renk%1"_s.arg(i));
            b->setMinimumSize(72, 56);
            b->setStyleSheet(u"background: %1;"_s.arg(c.name()));
            // Capturing the box by reference holds because exec keeps it alive until the choice is
            // made.
            connect(b, &QPushButton::clicked, &box, [this, &box, c] {
                setValue(colourNumber(c));
                box.accept();
            });
            grid->addWidget(b, i / 4, i % 4);
            ++i;
        }
        auto* none = new QPushButton(u"Varsayılan"_s, &box);
        none->setObjectName(u"renkYok"_s);
        none->setMinimumHeight(kTouch);
        connect(none, &QPushButton::clicked, &box, [this, &box] {
            setValue({});
            box.accept();
        });
        grid->addWidget(none, 4, 0, 1, 2);
        auto* cancel = new QPushButton(u"Vazgeç"_s, &box);
        cancel->setMinimumHeight(kTouch);
        connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
        grid->addWidget(cancel, 4, 2, 1, 2);
        box.adjustSize();
        // Without a window manager a dialog opens where it is told: over the button.
        QPoint at = mapToGlobal(QPoint(0, height()));
        if (QWidget* top = window())
            at.setY(std::min(at.y(), top->mapToGlobal(QPoint(0, top->height())).y() - box.height()));
        box.move(std::max(0, at.x() - box.width() / 2), std::max(0, at.y()));
        box.exec();
    }

    QString m_value;
};

} // namespace

// The bar is parented to the tabs' parent and returned, so the caller has to place it in a layout.
// Page i sits at row i / perRow, column i % perRow: with 6 per row, page 7 is at row 1, column 1.
QWidget* pageButtons(QTabWidget* tabs, int perRow)
{
    auto* bar = new QWidget(tabs->parentWidget());
    bar->setObjectName(u"pnlSayfalar"_s);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < tabs->count(); ++i) {
        auto* b = new QPushButton(tabs->tabText(i), bar);
        b->setObjectName(u"btnPage%1"_s.arg(i));
        b->setCheckable(true);
        b->setMinimumHeight(kTouch);
        // An ignored horizontal size policy lets every button take an equal share of the row,
        // whatever the length of its caption.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Captions as long as "Siparis Yazıcıları" fit a sixth of a 1024 px screen.
        b->setStyleSheet(u"QPushButton { font-size: 14px; padding: 2px 4px; }"_s);
        grid->addWidget(b, i / perRow, i % perRow);
        QObject::connect(b, &QPushButton::clicked, tabs, [tabs, i] { tabs->setCurrentIndex(i); });
        buttons.push_back(b);
    }
    // Keeps exactly one button checked, the current page's; it runs once now for the starting page
    // and again on each page change.
    const auto follow = [buttons](int current) {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            buttons[i]->setChecked(i == current);
    };
    QObject::connect(tabs, &QTabWidget::currentChanged, bar, follow);
    follow(tabs->currentIndex());
    tabs->tabBar()->hide();
    return bar;
}

// Matches the column name without regard to case and removes every matching pair; with duplicates,
// the last one's value is returned.
QString takeTyped(TypedValues& values, const QString& column)
{
    QString out;
    std::erase_if(values, [&](const auto& p) {
        if (p.first.compare(column, Qt::CaseInsensitive) != 0)
            return false;
        out = p.second;
        return true;
    });
    return out;
}

// Each field's editor is named after its column and kept in m_editors under that column, which is
// how typed, setTyped and the choice lists find it.
DefinitionPanel::DefinitionPanel(const QString& name, std::vector<AdminField> fields,
                                 int listedFields, Lister lister, Saver saver, Remover remover,
                                 QWidget* parent)
    : QWidget(parent)
    , m_fields(std::move(fields))
    , m_listed(listedFields)
    , m_lister(std::move(lister))
    , m_saver(std::move(saver))
    , m_remover(std::move(remover))
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    m_list = new QTableWidget(this);
    m_list->setObjectName(name + u"_list"_s);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->setVisible(false);
    // Rows, fields and ticks a finger hits: 48 px, the touch screens' least size.
    m_list->verticalHeader()->setDefaultSectionSize(48);
    m_list->horizontalHeader()->setStretchLastSection(true);
    auto* left = new QVBoxLayout;
    m_caption = new QLabel(this);
    m_caption->setObjectName(name + u"_caption"_s);
    m_caption->setStyleSheet(u"font-weight: bold; padding: 4px;"_s);
    m_caption->hide();
    left->addWidget(m_caption);
    left->addWidget(m_list, 1);
    layout->addLayout(left, 2);
    // Changes that the panel itself makes to the current cell during reload and newRow are muted
    // by signal blockers, so this path runs only for touches and for direct calls.
    connect(m_list, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showRow(row); });

    auto* right = new QVBoxLayout;
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    auto* formLayout = new QFormLayout(form);
    formLayout->setRowWrapPolicy(QFormLayout::DontWrapRows);
    formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const AdminField& f : m_fields) {
        QWidget* editor = nullptr;
        if (f.kind == FieldKind::Switch) {
            auto* box = new QCheckBox(form);
            box->setMinimumHeight(48);
            box->setStyleSheet(u"QCheckBox::indicator { width: 40px; height: 40px; }"_s);
            editor = box;
        } else if (f.kind == FieldKind::Colour) {
            editor = new ColourButton(form);
        } else {
            auto* edit = new QLineEdit(form);
            edit->setMinimumSize(160, 48);
            // A touch-only terminal types with the on-screen keyboard or keypad.
            enterByTouch(edit, f.caption, touchEntry(f));
            editor = edit;
        }
        editor->setObjectName(f.column);
        m_editors.insert(f.column, editor);
        formLayout->addRow(f.caption, editor);
    }
    scroll->setWidget(form);
    right->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    m_buttons = buttons;
    QPushButton* fresh = touchButton(u"btnYeni"_s, u"Yeni"_s, this);
    QPushButton* save = touchButton(u"btnKaydet"_s, u"&Kaydet"_s, this);
    QPushButton* del = touchButton(u"btnSil"_s, u"Kayıt &Sil"_s, this);
    buttons->addWidget(fresh);
    buttons->addWidget(save);
    buttons->addWidget(del);
    right->addLayout(buttons);
    layout->addLayout(right, 3);
    connect(fresh, &QPushButton::clicked, this, &DefinitionPanel::newRow);
    // The boolean result of save is dropped here, because a refusal has already been shown by
    // tell.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(del, &QPushButton::clicked, this, &DefinitionPanel::remove);
}

void DefinitionPanel::tell(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, u"D I K K A T"_s, text, QMessageBox::Ok, this);
    box.exec();
}

// Plain strings become items whose label and value are the same, and the list always starts with
// an empty item.
void DefinitionPanel::setChoices(const QString& column, std::function<QStringList()> choices,
                                 bool editable)
{
    setLabelledChoices(
        column,
        [choices = std::move(choices)] {
            std::vector<AdminChoiceItem> items;
            for (const QString& c : choices())
                items.push_back({c, c});
            return items;
        },
        editable, true);
}

// The field's existing editor is swapped for a drop-down in the same place of the form and deleted
// later; the drop-down stays empty until the next reload fills it.
void DefinitionPanel::setLabelledChoices(const QString& column,
                                         std::function<std::vector<AdminChoiceItem>()> choices,
                                         bool editable, bool blank)
{
    QWidget* old = m_editors.value(column);
    auto* form = qobject_cast<QFormLayout*>(old->parentWidget()->layout());
    auto* combo = new QComboBox(old->parentWidget());
    combo->setObjectName(column);
    combo->setEditable(editable);
    combo->setMinimumSize(160, kTouch);
    combo->setInsertPolicy(QComboBox::NoInsert);
    fingerSizedItems(combo);
    // An editable drop-down's text box gets the same touch keyboard or keypad that the field would
    // have had.
    if (editable) {
        for (const AdminField& f : m_fields) {
            if (f.column == column)
                enterByTouch(combo->lineEdit(), f.caption, touchEntry(f));
        }
    }
    form->replaceWidget(old, combo);
    old->deleteLater();
    m_editors.insert(column, combo);
    m_choices.insert(column, {std::move(choices), blank});
}

// A text box stays selectable and readable; any other editor is disabled.
void DefinitionPanel::setReadOnly(const QString& column)
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_editors.value(column)))
        edit->setReadOnly(true);
    else if (QWidget* w = m_editors.value(column))
        w->setEnabled(false);
}

void DefinitionPanel::setCaption(const QString& text)
{
    m_caption->setText(text);
    m_caption->setVisible(!text.isEmpty());
}

void DefinitionPanel::addButton(QWidget* button)
{
    m_buttons->addWidget(button);
}

// The buttons are found by the object names that the constructor gave them.
void DefinitionPanel::setEditOnly()
{
    for (const char* name : {"btnYeni", "btnSil"}) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            b->hide();
    }
}

void DefinitionPanel::setNewRowDefault(const QString& column, std::function<QString()> value)
{
    m_newDefaults.insert(column, std::move(value));
}

// Each drop-down is rebuilt from its list. A list that fails leaves it with only the optional
// empty item, and the value shown before is put back, added as an item of its own if the new list
// lacks it.
void DefinitionPanel::reload()
{
    for (auto it = m_choices.begin(); it != m_choices.end(); ++it) {
        auto* combo = qobject_cast<QComboBox*>(m_editors.value(it.key()));
        if (!combo)
            continue;
        std::vector<AdminChoiceItem> items;
        try {
            items = it.value().list();
        } catch (const Error&) {
        }
        const QString keep = typed(it.key());
        QSignalBlocker block(combo);
        combo->clear();
        if (it.value().blank)
            combo->addItem(QString(), QString());
        for (const AdminChoiceItem& item : items)
            combo->addItem(item.label, item.value);
        setTyped(it.key(), keep);
    }
    // A failing lister empties the table and shows the error.
    try {
        m_rows = m_lister();
    } catch (const Error& e) {
        m_rows.clear();
        tell(e.text());
    }
    // The key is copied before the table is cleared, so the same row can be selected again.
    const QStringList keep = m_key;
    QSignalBlocker block(m_list);
    // The table shows the first m_listed fields, capped at the number of fields: three listed with
    // two fields gives two columns.
    const int shown = std::min<int>(m_listed, static_cast<int>(m_fields.size()));
    m_list->clear();
    m_list->setColumnCount(shown);
    QStringList captions;
    for (int c = 0; c < shown; ++c)
        captions << m_fields[c].caption;
    m_list->setHorizontalHeaderLabels(captions);
    m_list->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        for (int c = 0; c < shown; ++c) {
            const QString& column = m_fields[c].column;
            // A masked column shows one asterisk per character, so "1234" is listed as "****".
            const QString text = m_masked.contains(column)
                                     ? QString(m_rows[r].values.value(column).size(), u'*')
                                     : m_rows[r].values.value(column);
            m_list->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    m_list->resizeColumnsToContents();
    select(keep);
}

// The search is linear and the first match wins; an empty key never matches and always leads to a
// new row.
void DefinitionPanel::select(const QStringList& key)
{
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        if (!key.isEmpty() && m_rows[r].key == key) {
            m_list->setCurrentCell(r, 0);
            // showRow is called explicitly because, during reload, the blocked table does not
            // report the cell change.
            showRow(r);
            return;
        }
    }
    newRow();
}

// An out-of-range row, such as the -1 reported when the selection is cleared, leaves the key and
// the fields unchanged.
void DefinitionPanel::showRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_key = m_rows[row].key;
    for (const AdminField& f : m_fields)
        setTyped(f.column, m_rows[row].values.value(f.column));
}

// Clearing the key is what makes save treat the next save as a new row; each default function runs
// again at every new row.
void DefinitionPanel::newRow()
{
    m_key.clear();
    QSignalBlocker block(m_list);
    m_list->clearSelection();
    m_list->setCurrentCell(-1, -1);
    for (const AdminField& f : m_fields)
        setTyped(f.column, m_newDefaults.contains(f.column) ? m_newDefaults[f.column]() : QString());
}

// The list picks up the mask at the next reload; only a text box switches to password echo.
void DefinitionPanel::maskColumn(const QString& column)
{
    m_masked << column;
    if (auto* edit = qobject_cast<QLineEdit*>(m_editors.value(column)))
        edit->setEchoMode(QLineEdit::Password);
}

QString DefinitionPanel::typed(const QString& column) const
{
    QWidget* w = m_editors.value(column);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? u"1"_s : u"0"_s;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // A picked item such as "1 · model" returns its value "1", while text typed over it in an
    // editable box is returned as typed.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An item picked stands for its value; an editable box may hold a typed one.
        const int at = combo->currentIndex();
        if (at >= 0 && combo->itemText(at) == combo->currentText())
            return combo->itemData(at).toString();
        return combo->currentText();
    }
    // ColourButton declares no Q_OBJECT, so it is found with dynamic_cast rather than
    // qobject_cast.
    if (auto* colour = dynamic_cast<ColourButton*>(w))
        return colour->value();
    return {};
}

void DefinitionPanel::setTyped(const QString& column, const QString& value)
{
    QWidget* w = m_editors.value(column);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(value == u"1");
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A value the list does not offer (typed before, or from an import) is still shown.
        int at = combo->findData(value, Qt::UserRole, Qt::MatchFixedString);
        if (at < 0 && value.isEmpty()) {
            combo->setCurrentIndex(-1); // nothing picked yet: no empty item of its own
            combo->setEditText(QString());
            return;
        }
        // An unknown value such as "X" is appended as an item labelled with itself, so it is shown
        // and saved back unchanged.
        if (at < 0) {
            combo->addItem(value, value);
            at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
    } else if (auto* colour = dynamic_cast<ColourButton*>(w))
        colour->setValue(value);
}

// The current row is looked up by key among the loaded rows; a key that is no longer among them
// makes the save a new row, sent with an empty key.
bool DefinitionPanel::save()
{
    TypedValues values;
    const AdminRow* current = nullptr;
    for (const AdminRow& r : m_rows) {
        if (!m_key.isEmpty() && r.key == m_key)
            current = &r;
    }
    for (const AdminField& f : m_fields) {
        const QString v = typed(f.column);
        // For an existing row, a field is sent only if its text differs from the loaded value; for
        // a new row, it is sent only if it is not empty and is not a switch set to "0".
        if (current ? v != current->values.value(f.column) : !(v.isEmpty() || (f.kind == FieldKind::Switch && v == u"0")))
            values.emplace_back(f.column, v);
    }
    QStringList key;
    try {
        key = m_saver(current ? m_key : QStringList(), values);
    } catch (const Error& e) {
        // Without a reload the typed fields stay as they were, ready to be corrected.
        tell(e.text());
        return false;
    }
    // The row is shown again under what now names it.
    m_key = key;
    reload();
    emit saved();
    return true;
}

// With no row selected nothing happens. A confirmed deletion clears the key, so the reload falls
// back to a new row, and saved is emitted as it is after a save.
void DefinitionPanel::remove()
{
    if (m_key.isEmpty())
        return;
    QMessageBox ask(QMessageBox::Question, u"D I K K A T"_s,
                    m_key.join(u' ') + u"  :İsimli Kaydı Silmek İstediğinizden Emin misiniz?"_s,
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.button(QMessageBox::Yes)->setText(u"Evet"_s);
    ask.button(QMessageBox::No)->setText(u"Hayır"_s);
    if (ask.exec() != QMessageBox::Yes)
        return;
    try {
        m_remover(m_key);
    } catch (const Error& e) {
        tell(e.text());
        return;
    }
    m_key.clear();
    reload();
    emit saved();
}

} // namespace ostrima
