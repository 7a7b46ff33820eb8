#pragma once

#include <QDialog>

#include "admin/admin_access.h"

namespace ostrima {
class Db;
class DefinitionPanel;
} // namespace ostrima

// "Kullanıcı Tanımlama": users, their codes, roles and rights. A new user goes through the
// creation checks, a changed code stays unique (admin/master_data.h).
class useredit_frm1 : public QDialog {
    Q_OBJECT
public:
    useredit_frm1(ostrima::Db& db, const ostrima::AdminAccess& access, QWidget* parent = nullptr);
    ostrima::DefinitionPanel* users() const { return m_users; }

private:
    ostrima::Db& m_db;
    ostrima::AdminAccess m_access;
    ostrima::DefinitionPanel* m_users = nullptr;
};
