#pragma once
// Opening the definition screens (the prompt of each, then the screen) and the first set-up
// of a site; the screens themselves are the *_frm beside this file.

#include <QString>

#include "admin/admin_access.h"

#include <functional>

#include <QList>

class QWidget;

namespace ostrima {

class Db;
class Interaction;

// Opens a definition screen as its main-screen button does: the prompt of its mode (the
// master code on "Client Setup" and on a site without users), then the screen, modal.
// Returns whether it was opened.
bool openDefinitionScreen(QWidget* parent, Db& db, Interaction& ui, AdminScreen screen,
                          const QString& clientId);
// The screen itself, for a caller that has the access already.
void showDefinitionScreen(QWidget* parent, Db& db, const AdminAccess& access,
                          const QString& clientId);

// The first start of a site without users: the master code, then "kurulum_frm", from which
// each definition screen is opened until a cashier exists. False when the prompt was
// cancelled (the program then ends).
bool firstSetUp(QWidget* parent, Db& db, Interaction& ui, const QString& clientId);

// The screens the program made at its start, in creation order, for the captions export of
// "Client Setup" (set once by the program; the definition screens are added to them).
void setStartupScreens(std::function<QList<QWidget*>()> screens);
// Writes "Custom.ini" in `siteDir`: the start-up screens and the definition screens that take
// their captions from "lang.ini" ("Ayarlar", "Kullanıcı Tanımlama", "Ürün - Grup Listesi").
// Returns the file's path; throws UserError when it cannot be written.
QString exportScreenCaptions(Db& db, const QString& siteDir);

} // namespace ostrima
