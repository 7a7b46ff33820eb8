#pragma once

#include <QDialog>

#include "admin/admin_access.h"

namespace ostrima {
class Db;
class DefinitionPanel;
} // namespace ostrima

// "Client Setup": each terminal's settings row (`q_admin_c`); a new row starts with this
// terminal's client number. Keeps its built-in captions.
class clayar_frm : public QDialog {
    Q_OBJECT
public:
    clayar_frm(ostrima::Db& db, const ostrima::AdminAccess& access, const QString& clientId,
               QWidget* parent = nullptr);
    ostrima::DefinitionPanel* terminals() const { return m_terminals; }

private:
    ostrima::Db& m_db;
    ostrima::AdminAccess m_access;
    ostrima::DefinitionPanel* m_terminals = nullptr;
};
