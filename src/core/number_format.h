#pragma once

#include <QString>

namespace ostrima {

// Amounts and quantities as the screens and the printed documents show them, in the
// workstation's locale (Turkish: "." groups thousands, "," separates decimals). The site may
// set another locale with OSTRIMA_LOCALE (for example "en_US"); tests fix it.
namespace numfmt {

QString grouped2(double v);   // "#,##0.00"
QString plain2(double v);     // "#0.00"
QString upTo2(double v);      // "#0.##"
QString groupedUpTo2(double v); // "#,##0.##"
// A value printed "as stored": the field's own text form, the shortest decimal text of the
// value with the locale's decimal separator and no grouping ("2", "1,5", "12,25").
QString asStored(double v);
// Reads a number typed or shown: "1.5" and "300.250" with a decimal point (keypad, scale),
// "1,5" and "1.234,50" in the Turkish form; false when the
// text is not a number.
bool parse(const QString& text, double* value);

} // namespace numfmt
} // namespace ostrima
