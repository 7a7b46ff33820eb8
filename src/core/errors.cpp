/*
 * Keeps each error's text twice, as the shown QString and as the std::runtime_error message.
 */
#include "core/errors.h"

namespace ostrima {

Error::Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

DbError::DbError(const QString& text, const QString& statement)
    : Error(text), m_statement(statement)
{
}

} // namespace ostrima
