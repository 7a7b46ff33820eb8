#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

namespace ostrima {

// What a touched text box offers to type with: the Turkish keyboard, or the number keypad
// with the signs the value may hold.
enum class TouchEntry {
    Text,          // the text input dialog
    Whole,         // digits
    SignedWhole,   // digits and a minus
    Decimal,       // digits and a decimal comma
    SignedDecimal, // digits, a decimal comma and a minus
    Date,          // digits and the point of 13.12.2026
};

// Makes `box` enterable without a keyboard: a touch (a click released on it) opens the text
// input dialog, or the number keypad, under `caption` with the box's value; "OK" puts what
// was entered into the box, "İptal" leaves it. The box keeps taking a physical keyboard, and
// a read-only or disabled box opens nothing. A masked box stays masked in the dialog.
void enterByTouch(QLineEdit* box, const QString& caption, TouchEntry entry);

// Opens the dialog of a box made enterable by touch now, as a touch would; whether it was
// answered with "OK".
bool openTouchEntry(QLineEdit* box);

// The drop-down list of `combo` with rows a finger hits (48 px at least, whatever the style).
void fingerSizedItems(QComboBox* combo);

} // namespace ostrima
