#pragma once

#include <QHash>
#include <QSet>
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
// Places the bar's buttons in as many rows as the width needs (the bar never runs off a
// narrow screen); each button at least `minWidth` wide. Every button named in `places` (all
// the terminal may show) keeps its place, shown or not, as does every shown one: a button
// that comes and goes with the table ("Marş") leaves its place empty while hidden, so the
// others never move and the bar never grows.
void arrangeButtonBar(QWidget* bar, int width, const QSet<QString>& places,
                      int minWidth = 100);
// The discount, service, cover and price buttons on `page` (the check panel's "Extra"),
// the shown ones two by two.
void buildAdjustmentPage(QWidget* page, QHash<QString, QPushButton*>& buttons);
// The management page "Yönetim" (`syonet`): the dashboard over the management buttons.
QWidget* buildManagementPage(QHash<QString, QPushButton*>& buttons, DashboardPanel** dashboard);

} // namespace ostrima
