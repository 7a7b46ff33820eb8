#pragma once

#include <QHash>
#include <QString>

class QPushButton;
class QWidget;

namespace ostrima {

class DashboardPanel;

// The main screen's function buttons by the system's object names and captions, hidden until
// the terminal's settings show them; `buttons` collects them by name.

// The service buttons under the map (`pnlButonlar`), and the hidden "Custom.ini" export
// button `btn20`.
QWidget* buildServiceButtonBar(QWidget* screen, QHash<QString, QPushButton*>& buttons);
// The management page "Yönetim" (`syonet`): the dashboard over the management buttons.
QWidget* buildManagementPage(QHash<QString, QPushButton*>& buttons, DashboardPanel** dashboard);

} // namespace ostrima
