#include "admin/definition_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/errors.h"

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

} // namespace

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
    layout->addWidget(m_list, 2);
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
        } else {
            auto* edit = new QLineEdit(form);
            edit->setMinimumSize(160, 48);
            editor = edit;
        }
        editor->setObjectName(f.column);
        m_editors.insert(f.column, editor);
        formLayout->addRow(f.caption, editor);
    }
    scroll->setWidget(form);
    right->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* fresh = touchButton(u"btnYeni"_s, u"Yeni"_s, this);
    QPushButton* save = touchButton(u"btnKaydet"_s, u"&Kaydet"_s, this);
    QPushButton* del = touchButton(u"btnSil"_s, u"Kayıt &Sil"_s, this);
    buttons->addWidget(fresh);
    buttons->addWidget(save);
    buttons->addWidget(del);
    right->addLayout(buttons);
    layout->addLayout(right, 3);
    connect(fresh, &QPushButton::clicked, this, &DefinitionPanel::newRow);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(del, &QPushButton::clicked, this, &DefinitionPanel::remove);
}

void DefinitionPanel::tell(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, u"D I K K A T"_s, text, QMessageBox::Ok, this);
    box.exec();
}

void DefinitionPanel::reload()
{
    try {
        m_rows = m_lister();
    } catch (const Error& e) {
        m_rows.clear();
        tell(e.text());
    }
    const QStringList keep = m_key;
    QSignalBlocker block(m_list);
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
            const QString text = m_masked.contains(column)
                                     ? QString(m_rows[r].values.value(column).size(), u'*')
                                     : m_rows[r].values.value(column);
            m_list->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    m_list->resizeColumnsToContents();
    select(keep);
}

void DefinitionPanel::select(const QStringList& key)
{
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        if (!key.isEmpty() && m_rows[r].key == key) {
            m_list->setCurrentCell(r, 0);
            showRow(r);
            return;
        }
    }
    newRow();
}

void DefinitionPanel::showRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_key = m_rows[row].key;
    for (const AdminField& f : m_fields)
        setTyped(f.column, m_rows[row].values.value(f.column));
}

void DefinitionPanel::newRow()
{
    m_key.clear();
    QSignalBlocker block(m_list);
    m_list->clearSelection();
    m_list->setCurrentCell(-1, -1);
    for (const AdminField& f : m_fields)
        setTyped(f.column, QString());
}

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
    return {};
}

void DefinitionPanel::setTyped(const QString& column, const QString& value)
{
    QWidget* w = m_editors.value(column);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(value == u"1");
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value);
}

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
        if (current ? v != current->values.value(f.column) : !(v.isEmpty() || (f.kind == FieldKind::Switch && v == u"0")))
            values.emplace_back(f.column, v);
    }
    QStringList key;
    try {
        key = m_saver(current ? m_key : QStringList(), values);
    } catch (const Error& e) {
        tell(e.text());
        return false;
    }
    // The row is shown again under what now names it.
    m_key = key;
    reload();
    emit saved();
    return true;
}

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
