/*
 * Builds and fills the cash screens' read-only table grids from a DataSet. make sets up an empty
 * grid, and fill writes the chosen columns' text through cell and keeps each row's key for key to
 * read back. footer prints the row count and column totals under a list. fill clears the grid and
 * its columns each time, so a reload can call it again on the same grid.
 */
#include "cashdesk/cash_grid_view.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "accounts/customer_accounts.h"
#include "core/number_format.h"
#include "ui/style.h"

namespace ostrima::cashgrid {

QTableWidget* make(const QString& name, QWidget* parent)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(touch::targetSize - 4);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return g;
}

// Doubles and floats become grouped text with two decimals, and dates and date-times become
// dd.MM.yyyy with the time dropped. Any other value is shown as its text, except text that starts
// with a yyyy-MM-dd day: if the day is the whole text or is followed by a space or 'T', only that
// day is shown, reformatted. Other text that merely begins with ten digit-like characters is left
// as it is.
QString cell(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numfmt::grouped2(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default: {
        const QString text = v.toString();
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        // at(10) is only reached when the size is not 10, and a valid day needs ten characters, so
        // the text is longer and index 10 exists.
        if (day.isValid() && (text.size() == 10 || text.at(10) == u' ' || text.at(10) == u'T'))
            return day.toString(QStringLiteral("dd.MM.yyyy"));
        return text;
    }
    }
}

void fill(QTableWidget* grid, const DataSet& rows, const Columns& columns)
{
    grid->clear();
    grid->setColumnCount(int(columns.size()));
    grid->setRowCount(int(rows.rows.size()));
    QStringList captions;
    QList<int> at;
    for (const auto& [column, caption] : columns) {
        captions << caption;
        at << rows.column(column);
    }
    grid->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows.rows.size(); ++r) {
        const QVariantList& row = rows.rows[r];
        for (int c = 0; c < columns.size(); ++c) {
            // A requested column that rows lacks has a negative position, and its cells stay empty
            // instead of failing.
            const QVariant v = at[c] >= 0 ? row.value(at[c]) : QVariant();
            auto* item = new QTableWidgetItem(cell(v));
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The key is the DataSet's own first column, whatever `columns` lists first, and only
            // the first cell of a row carries it.
            if (c == 0)
                item->setData(Qt::UserRole, row.value(0));
            grid->setItem(r, c, item);
        }
    }
    // Every column in sight: columns as wide as their contents while they fit, else shared.
    QHeaderView* header = grid->horizontalHeader();
    // The mode goes back to ResizeToContents before measuring, so a Stretch left by an earlier,
    // wider fill does not skew the sizes.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    int wanted = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        wanted += header->sectionSize(c);
    // A grid on a page not shown yet has no width of its own: its window's is near it.
    const int room = grid->isVisible() ? grid->viewport()->width() : grid->window()->width() - 40;
    // Columns share the width only when their natural widths add up to more than the room;
    // otherwise the last one stretches, as make set up.
    if (wanted > room)
        header->setSectionResizeMode(QHeaderView::Stretch);
}

qint64 key(QTableWidget* grid, int row)
{
    const QTableWidgetItem* item = grid->item(row, 0);
    // A missing item, including a row past the end, gives 0, and so does a cell without a stored
    // key.
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void footer(QLabel* label, const DataSet& rows, const Columns& sums)
{
    QString text = QStringLiteral("%1 kayıt").arg(rows.rows.size());
    for (const auto& [column, caption] : sums) {
        const int at = rows.column(column);
        double total = 0;
        for (const QVariantList& r : rows.rows)
            total += at >= 0 ? r.value(at).toDouble() : 0;
        text += QStringLiteral("    %1: %2").arg(caption, numfmt::grouped2(total));
    }
    label->setText(text);
}

} // namespace ostrima::cashgrid
