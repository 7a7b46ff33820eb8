#pragma once

#include <QDialog>

#include "admin/admin_access.h"
#include "admin/master_data.h"

class QTabWidget;

namespace ostrima {
class Db;
class DefinitionPanel;
} // namespace ostrima

// "Ürün - Grup Listesi": groups, and products with their prices per price level. New product
// codes come from the product counter (admin/master_data.h).
class urunler_frm : public QDialog {
    Q_OBJECT
public:
    urunler_frm(ostrima::Db& db, const ostrima::AdminAccess& access, QWidget* parent = nullptr);
    ostrima::DefinitionPanel* page(const QString& name) const;

private:
    void addPictureButton(ostrima::DefinitionPanel* panel, ostrima::Definition kind);

    ostrima::Db& m_db;
    ostrima::AdminAccess m_access;
};
