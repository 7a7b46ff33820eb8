#pragma once

#include <QDialog>

namespace ostrima {
class Db;
}

// The first start of a site without users, opened with the master code: one button per
// definition screen, and "Girişe Geç" once a cashier can log in.
class kurulum_frm : public QDialog {
    Q_OBJECT
public:
    kurulum_frm(ostrima::Db& db, const QString& clientId, QWidget* parent = nullptr);
    void btnGirisClick();

private:
    ostrima::Db& m_db;
    QString m_clientId;
};
