#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QTableWidget;
class QWidget;

namespace ostrima {

struct DataSet;

// The cash screens' read-only grids: finger-high rows, whole rows selected, the columns a
// list shows with their captions, amounts grouped with two decimals, days as dd.MM.yyyy.
namespace cashgrid {

using Columns = QList<QPair<QString, QString>>; // column name, caption

QTableWidget* make(const QString& name, QWidget* parent);
// Fills `grid` with the columns of `rows`; each row keeps its first column's value (the
// record key) as the user data of its first cell.
void fill(QTableWidget* grid, const DataSet& rows, const Columns& columns);
// The key kept on a grid row, 0 when there is none.
qint64 key(QTableWidget* grid, int row);
// "N kayıt  Borc: …  Alacak: …" for the footer under a list.
void footer(QLabel* label, const DataSet& rows, const Columns& sums);
QString cell(const QVariant& v);

} // namespace cashgrid
} // namespace ostrima
