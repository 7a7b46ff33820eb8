#pragma once

#include <QString>

namespace ostrima {

// Text a person typed, as it enters an operation. Throws UserError, naming the field, when the
// text holds a control character (a NUL, an escape, ...; line breaks only where `lines`
// allows them, as in a note) or is longer than `limit` characters (0: no limit). A text is
// refused rather than cut or cleaned, so what is stored is what was typed.
const QString& checkTypedText(const QString& text, const QString& field, int limit = 0,
                              bool lines = false);

// Whether `text` holds a control character other than the line breaks `lines` allows.
bool hasControlCharacter(const QString& text, bool lines = false);

} // namespace ostrima
