/*
 * Pure functions that edit a keypad entry string, where "0" stands for nothing typed yet.
 */
#include "auth/keypad.h"

namespace ostrima {

namespace {
const QString kZero = QStringLiteral("0");
const QString kPoint = QStringLiteral(".");
} // namespace

QString keypadPress(const QString& code, const QString& key, int limit)
{
    QString result = code.isEmpty() ? kZero : code;
    if (key.isEmpty())
        return result;
    if (key == kPoint && result.endsWith(QLatin1Char(',')))
        return result;
    // A first key replaces the lone "0", except "." which extends it: "0" with "5" gives "5", with
    // "." gives "0."; a further "0" is ignored.
    if (result == kZero) {
        if (key == kZero)
            return result;
        if (key != kPoint)
            result.clear();
    }
    // A multi-character key is cut to the room left; at the limit nothing is added.
    if (result.size() < limit)
        result += key.left(limit - result.size());
    return result;
}

QString keypadBack(const QString& code)
{
    if (code.isEmpty() || code == kZero)
        return kZero;
    QString result = code.chopped(1);
    return result.isEmpty() ? kZero : result;
}

QString keypadMaskedText(const QString& code)
{
    return code == kZero ? QString() : code;
}

} // namespace ostrima
