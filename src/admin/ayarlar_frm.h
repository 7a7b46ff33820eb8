#pragma once

#include <QDialog>

#include "admin/admin_access.h"

class QSpinBox;
class QTabWidget;

namespace ostrima {
class Db;
class DefinitionPanel;
} // namespace ostrima

// "Ayarlar": halls and their settings with the table generator, menu definitions, kitchen
// printer routing, tables, payment types and departments. Thin: every list and edit is a
// core operation (admin/master_data.h).
class ayarlar_frm : public QDialog {
    Q_OBJECT
public:
    ayarlar_frm(ostrima::Db& db, const ostrima::AdminAccess& access, QWidget* parent = nullptr);
    ostrima::DefinitionPanel* page(const QString& name) const;
    void btnMasaEkleClick();

private:
    void reloadAll();

    ostrima::Db& m_db;
    ostrima::AdminAccess m_access;
    QTabWidget* m_tabs = nullptr;
    QSpinBox* m_count = nullptr;
};
