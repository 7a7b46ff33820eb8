/*
 * Reads, creates and replaces the site's master code, a string of digits held in the MASTERKOD
 * column of Q_SETUP. The two writing functions run inside a Transaction and reach commit only
 * after every check has passed.
 */
#include "data/master_code.h"

#include <QRandomGenerator>

#include "core/errors.h"
#include "data/db.h"

namespace ostrima {

using namespace Qt::StringLiterals;

QString siteMasterCode(Db& db)
{
    // The value is trimmed, so a column holding only blanks counts as having no code.
    return db.scalar(u"SELECT MASTERKOD FROM Q_SETUP"_s).toString().trimmed();
}

bool isSiteMasterCode(Db& db, const QString& code)
{
    const QString master = siteMasterCode(db);
    // An empty master code never matches, not even an empty code.
    return !master.isEmpty() && code == master;
}

QString ensureSiteMasterCode(Db& db)
{
    Transaction tx(db);
    // Returns an empty string when a code already exists. The read sits inside the transaction
    // together with the write.
    if (!siteMasterCode(db).isEmpty())
        return {};
    QString code;
    // The first digit is never 0, so the code keeps its length wherever it is typed.
    code += QChar(u'1' + QRandomGenerator::system()->bounded(9));
    // The code is ten digits long: one leading digit from 1 to 9, then nine from 0 to 9.
    while (code.size() < 10)
        code += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    db.exec(u"UPDATE Q_SETUP SET MASTERKOD = :k"_s, {{u"k"_s, code}});
    tx.commit();
    return code;
}

void setSiteMasterCode(Db& db, const QString& code)
{
    // The code must be 6 to 15 characters, each an ASCII digit. For example, "12345" fails on
    // length and "12a456" fails on the letter.
    bool digits = code.size() >= 6 && code.size() <= 15;
    for (const QChar c : code)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        throw UserError(u"Ana kod 6 ile 15 arasında rakamdan oluşmalı"_s);
    Transaction tx(db);
    // A user's code would open what only the master code opens.
    if (db.scalar(u"SELECT COUNT(*) FROM Q_userkontrol WHERE pwd = :p"_s, {{u"p"_s, code}})
            .toInt() > 0)
        throw UserError(u"Bu kod bir kullanıcının kodu; ana kod olamaz"_s);
    db.exec(u"UPDATE Q_SETUP SET MASTERKOD = :k"_s, {{u"k"_s, code}});
    tx.commit();
}

} // namespace ostrima
