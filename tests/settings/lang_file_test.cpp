/*
 * Tests the language-file reader and writer and the grid-text loader against raw bytes. One
 * parameterised test parses a fixed sample and looks up a section and key for each case in a
 * table, expecting a string or no value. Those cases fix the reading rules: names compare without
 * case, the first of two equal keys wins, and a section opened twice merges. The writer tests send
 * values through toUtf8 and parse and back, and check key order, replacement and the error on an
 * unwritable path. The grid-text test shows a file value, even an empty one, overriding the
 * built-in text.
 */
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "settings/grid_texts.h"
#include "settings/lang_file.h"

using namespace ostrima;

namespace {

// nullopt means the key must be absent, while an empty QString means it is present with an empty
// value; the two are different expectations.
struct ParseCase {
    const char* name;
    QByteArray content;
    const char* section;
    const char* key;
    std::optional<QString> expected;
};

class LangFileParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LangFileParse, FindsTheValueAsWritten)
{
    // Section and key go through fromLatin1, so only ASCII names can be looked up here; the
    // non-ASCII text sits in values.
    const LangFile f = LangFile::parse(GetParam().content);
    EXPECT_EQ(f.value(QString::fromLatin1(GetParam().section), QString::fromLatin1(GetParam().key)),
              GetParam().expected);
}

// One sample serves most cases. It has CRLF endings, a ';' comment, names in mixed case, blanks
// around '=' and quotes, escapes, a repeated key, a line without '=' and a section opened a second
// time after [ekle_frm].
const QByteArray sample = "; screens\r\n"
                          "[AnaMenu_Frm]\r\n"
                          "ANAMENU_FRM.BTNIADE.CAPTION=İade\r\n"
                          "anamenu_frm.btnEkle.Caption=\r\n"
                          "anamenu_frm.mmo1.lines[1]=fsdef\r\n"
                          "  anamenu_frm.btnYeniCari.Caption =  \"Yeni Cari \"  \r\n"
                          "anamenu_frm.btnHesap.Caption=Hesap\\nKapat\r\n"
                          "anamenu_frm.btnHesap.Hint=C:\\temp\\\\x\r\n"
                          "anamenu_frm.btnHesap.Hint=second\r\n"
                          "anamenu_frm.lbl.Caption=a=b\r\n"
                          "no equals sign here\r\n"
                          "[ekle_frm]\r\n"
                          "ekle_frm.Caption=Ekle\r\n"
                          "[anamenu_frm]\r\n"
                          "anamenu_frm.Caption=Ana Menü\r\n";

// The doubled backslash in "C:\temp\\x" reads back as one, "\t" stays as written, and the second
// Hint line is ignored. "ANAMENU_FRM"/"anamenu_frm.caption" is found in the second [anamenu_frm]
// block. A leading UTF-8 BOM is dropped. Bytes that are not valid UTF-8 are read as Windows-1254.
INSTANTIATE_TEST_SUITE_P(
    Cases, LangFileParse,
    ::testing::Values(
        ParseCase{"names_ignore_case", sample, "anamenu_frm", "anamenu_frm.btnIade.Caption",
                  QStringLiteral("İade")},
        ParseCase{"empty_value_is_present", sample, "anamenu_frm", "anamenu_frm.btnEkle.Caption",
                  QString()},
        ParseCase{"missing_key", sample, "anamenu_frm", "anamenu_frm.btnYok.Caption", std::nullopt},
        ParseCase{"missing_section", sample, "hesap_frm", "anamenu_frm.btnIade.Caption",
                  std::nullopt},
        ParseCase{"key_of_another_section", sample, "ekle_frm", "anamenu_frm.btnIade.Caption",
                  std::nullopt},
        ParseCase{"fsdef_is_an_ordinary_value", sample, "anamenu_frm", "anamenu_frm.mmo1.lines[1]",
                  QStringLiteral("fsdef")},
        ParseCase{"quotes_keep_edge_blanks", sample, "anamenu_frm",
                  "anamenu_frm.btnYeniCari.Caption", QStringLiteral("Yeni Cari ")},
        ParseCase{"line_break_escape", sample, "anamenu_frm", "anamenu_frm.btnHesap.Caption",
                  QStringLiteral("Hesap\nKapat")},
        ParseCase{"other_backslashes_kept_first_value_counts", sample, "anamenu_frm",
                  "anamenu_frm.btnHesap.Hint", QStringLiteral("C:\\temp\\x")},
        ParseCase{"equals_sign_in_value", sample, "anamenu_frm", "anamenu_frm.lbl.Caption",
                  QStringLiteral("a=b")},
        ParseCase{"repeated_section_merges", sample, "ANAMENU_FRM", "anamenu_frm.caption",
                  QStringLiteral("Ana Menü")},
        ParseCase{"utf8_byte_order_mark", "\xEF\xBB\xBF[s]\nk=ş", "s", "k", QStringLiteral("ş")},
        ParseCase{"windows_1254_when_not_utf8",
                  "[s]\nk=\xDD"
                  "ade \xDE\xFD\xF0\n",
                  "s", "k", QStringLiteral("İade Şığ")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LangFileWriter, WritesValuesThatReadBackUnchanged)
{
    // The values are chosen to test escaping: empty, edge blanks, a leading tab, quotes, a lone
    // quote, newlines (one trailing), trailing backslashes, '=', ';', '#' and non-ASCII letters.
    // Each must parse back exactly after the writer escapes it.
    const QStringList values = {QString(),
                                QStringLiteral("Yeni Cari "),
                                QStringLiteral("\t lead"),
                                QStringLiteral("\"quoted\""),
                                QStringLiteral("\""),
                                QStringLiteral("Hesap\nBölme\n"),
                                QStringLiteral("C:\\temp\\new\\\\"),
                                QStringLiteral("a=b ; c # d"),
                                QStringLiteral("İade ğüşıöç ĞÜŞİÖÇ €")};
    LangFileWriter w;
    for (int i = 0; i < values.size(); ++i)
        w.setValue(QStringLiteral("s"), QStringLiteral("k%1").arg(i), values[i]);
    const LangFile f = LangFile::parse(w.toUtf8());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(f.value(QStringLiteral("s"), QStringLiteral("k%1").arg(i)), values[i])
            << qPrintable(values[i]);
}

TEST(LangFileWriter, KeepsOrderAndReplacesARepeatedKey)
{
    LangFileWriter w;
    // The fourth call differs only in case of section and key, so it replaces the first value in
    // place. The output keeps the first spelling, sections in first-use order joined by a blank
    // line, LF endings, and "key=" for an empty value.
    w.setValue(QStringLiteral("anamenu_frm"), QStringLiteral("anamenu_frm.Caption"),
               QStringLiteral("®"));
    w.setValue(QStringLiteral("anamenu_frm"), QStringLiteral("anamenu_frm.mmo1.Lines[0]"),
               QStringLiteral("a"));
    w.setValue(QStringLiteral("ekle_frm"), QStringLiteral("ekle_frm.cmb.Items[0]"), QString());
    w.setValue(QStringLiteral("ANAMENU_FRM"), QStringLiteral("anamenu_frm.caption"),
               QStringLiteral("Ana"));
    EXPECT_EQ(w.toUtf8(), QByteArray("[anamenu_frm]\n"
                                     "anamenu_frm.Caption=Ana\n"
                                     "anamenu_frm.mmo1.Lines[0]=a\n"
                                     "\n"
                                     "[ekle_frm]\n"
                                     "ekle_frm.cmb.Items[0]=\n"));
}

TEST(LangFileWriter, FailureToWriteNamesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/Custom.ini"));
    // The target directory does not exist, so save must throw; FAIL runs only if save returns
    // normally.
    try {
        LangFileWriter().save(path);
        FAIL() << "no error for a file that cannot be written";
    } catch (const UserError& e) {
        // The error text must name the file and carry the Turkish failure wording.
        EXPECT_TRUE(e.text().contains(QStringLiteral("Custom.ini"))) << qPrintable(e.text());
        EXPECT_TRUE(e.text().contains(QStringLiteral("yazılamadı"))) << qPrintable(e.text());
    }
}

TEST(LangFileOpen, MissingFileIsNothing)
{
    QTemporaryDir dir;
    // The directory holds no language file, so open yields an empty result rather than an error.
    EXPECT_FALSE(LangFile::open(dir.path()));
}

TEST(GridTexts, BuiltInTextsUnlessTheFileSaysOtherwise)
{
    QTemporaryDir dir;
    const GridTexts builtIn = readGridTexts(dir.path());
    EXPECT_EQ(builtIn.noData, QStringLiteral("Gösterilecek kayıt yok"));

    // The upper-case key FILTERPLACEHOLDER still sets filterPlaceholder, and the empty noData
    // replaces the built-in text. columnChooser is absent, so it keeps its built-in value.
    QFile f(QDir(dir.path()).filePath(QStringLiteral("sorgu_ayar.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Grid]\nnoData=\nFILTERPLACEHOLDER=Search\n");
    f.close();
    const GridTexts t = readGridTexts(dir.path());
    EXPECT_EQ(t.noData, QString());
    EXPECT_EQ(t.filterPlaceholder, QStringLiteral("Search"));
    EXPECT_EQ(t.columnChooser, builtIn.columnChooser);
}

} // namespace
