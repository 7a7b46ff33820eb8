#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QStringList>
#include <QWidget>

#include "admin/admin_fields.h"
#include "admin/admin_lists.h"

class QHBoxLayout;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace ostrima {

// One list of a definition screen: the rows on the left, the selected row's fields on the
// right (a check box for a switch, a text box for the rest, each under its caption), and
// "Yeni", "Kaydet", "Sil". A touch on a text box opens the on-screen keyboard (the number
// keypad for numbers and days); what it enters is checked as typed text is. It shows what the core lists and hands what was typed to the
// core's operations; a refusal is shown in the system's words and the row stays as typed.
class DefinitionPanel : public QWidget {
    Q_OBJECT
public:
    using Lister = std::function<std::vector<AdminRow>()>;
    // `key` empty for a new row; `values` every field typed for a new row, the changed ones
    // for an existing row. Returns the row's key afterwards (a new or renamed row's).
    using Saver = std::function<QStringList(const QStringList& key, const TypedValues& values)>;
    using Remover = std::function<void(const QStringList& key)>;

    DefinitionPanel(const QString& name, std::vector<AdminField> fields, int listedFields,
                    Lister lister, Saver saver, Remover remover, QWidget* parent = nullptr);

    void reload();
    QTableWidget* list() const { return m_list; }
    // Selects the row with this key, or clears the fields for a new row when there is none.
    void select(const QStringList& key);
    // The text box or check box of a field, for tests and the screens' own extras.
    QWidget* editor(const QString& column) const { return m_editors.value(column); }
    QStringList selectedKey() const { return m_key; }
    // The typed text of a field.
    QString typed(const QString& column) const;
    void setTyped(const QString& column, const QString& value);
    bool save();
    // A column whose values are codes: masked in the list and in its text box.
    void maskColumn(const QString& column);
    // A column chosen from a list instead of typed: a drop-down filled from `choices` at each
    // reload (`editable`: a value not in the list may still be typed).
    void setChoices(const QString& column, std::function<QStringList()> choices,
                    bool editable = false);
    // The same with items shown under a label of their own ("1 · model", "USD · Dolar"): the
    // value of the item picked is what is stored. `blank`: an empty item leads the list.
    void setLabelledChoices(const QString& column,
                            std::function<std::vector<AdminChoiceItem>()> choices,
                            bool editable = false, bool blank = false);
    // A column shown but not changed here.
    void setReadOnly(const QString& column);
    // Rows are only edited here: no "Yeni" and no "Kayıt Sil".
    void setEditOnly();
    // A line above the list saying whose rows it shows (empty hides it).
    void setCaption(const QString& text);
    // A button of the screen's own beside "Yeni", "Kaydet" and "Sil".
    void addButton(QWidget* button);
    // A default for a field of a new row (today's date, ...).
    void setNewRowDefault(const QString& column, std::function<QString()> value);

signals:
    void saved();

private:
    void showRow(int row);
    void newRow();
    void remove();
    void tell(const QString& text);

    std::vector<AdminField> m_fields;
    int m_listed;
    Lister m_lister;
    Saver m_saver;
    Remover m_remover;
    std::vector<AdminRow> m_rows;
    QStringList m_key;
    QHash<QString, QWidget*> m_editors;
    QStringList m_masked;
    struct Choices {
        std::function<std::vector<AdminChoiceItem>()> list;
        bool blank = false;
    };
    QHash<QString, Choices> m_choices;
    QHash<QString, std::function<QString()>> m_newDefaults;
    QTableWidget* m_list = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QLabel* m_caption = nullptr;
};

// The pages of a definition screen as rows of buttons a finger reaches (a tab bar of a dozen
// pages runs off a 1024 px screen): the tab bar is hidden and a grid of `perRow` buttons per
// row, named "btnPage<i>", stands above the pages and follows the current page.
QWidget* pageButtons(QTabWidget* tabs, int perRow);

// A value out of a list of typed values: removed from it and returned (empty when absent).
QString takeTyped(TypedValues& values, const QString& column);

} // namespace ostrima
