#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace ostrima {

struct Session;

// The main screen's session bar (`pnlUst`): the Session in read-only fields of the same names
// (`pos_ed`, `masano`, `cash_ed`, `islemyapan`, `tarih`), with `edtkolon`, `edtmasa` and
// `edtumasa` kept hidden for the functions that read them.
class SessionBarView : public QWidget {
    Q_OBJECT
public:
    explicit SessionBarView(QWidget* parent = nullptr);

    void showSession(const Session& session);
    // The map's column count (`edtkolon`); empty when the terminal has none.
    void setColumns(const QString& columns);

private:
    QHash<QString, QLineEdit*> m_fields;
};

} // namespace ostrima
