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
// Places the bar's visible buttons in as many rows as the width needs (the bar never runs
// off a narrow screen); each button at least `minWidth` wide. The rows are counted for
// `places` buttons, all the bar may show, so a button that comes and goes with the table
// ("Marş") never makes the bar grow.
void arrangeButtonBar(QWidget* bar, int width, int places, int minWidth = 100);
// The discount, service, cover and price buttons on `page` (the check panel's "Extra"),
// the shown ones two by two.
void buildAdjustmentPage(QWidget* page, QHash<QString, QPushButton*>& buttons);
// The management page "Yönetim" (`syonet`): the dashboard over the management buttons.
QWidget* buildManagementPage(QHash<QString, QPushButton*>& buttons, DashboardPanel** dashboard);

} // namespace ostrima
