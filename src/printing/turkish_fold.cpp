#include "printing/print_job.h"

namespace ostrima {

QString foldTurkish(const QString& text)
{
    // Exactly these twelve letters; every other character reaches the printer as it is.
    static constexpr struct {
        char16_t in;
        char16_t out;
    } kFold[] = {
        {u'Ç', u'C'}, {u'Ö', u'O'}, {u'Ü', u'U'}, {u'ç', u'c'}, {u'ö', u'o'}, {u'ü', u'u'},
        {u'Ğ', u'G'}, {u'ğ', u'g'}, {u'İ', u'I'}, {u'ı', u'i'}, {u'Ş', u'S'}, {u'ş', u's'},
    };
    QString out = text;
    for (QChar& c : out) {
        for (const auto& f : kFold) {
            if (c.unicode() == f.in) {
                c = QChar(f.out);
                break;
            }
        }
    }
    return out;
}

} // namespace ostrima
