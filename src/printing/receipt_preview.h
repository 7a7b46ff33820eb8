#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

class QImage;

namespace ostrima {

// What a receipt printer makes of a byte stream: the work file of a print job or the bytes
// captured on their way to the printer. The bytes are read as an ESC/POS printer reads
// them (a command missing its last parameter takes the CR of its line end), so the preview
// shows what the paper shows, not what the print job meant.

// How a character is printed.
struct PreviewStyle {
    bool fontB = false;
    bool emphasized = false;
    int underline = 0;   // dots: 0, 1 or 2
    int widthScale = 1;  // 1 to 8 (ESC ! double width, GS !)
    int heightScale = 1; // 1 to 8
    bool operator==(const PreviewStyle&) const = default;
};

enum class PreviewAlign { Left, Center, Right };

// A piece of a line, in the order of the bytes.
struct PreviewSegment {
    enum class Kind {
        Text,    // characters in `style`
        Command, // a command or unknown bytes, by name ("ESC E 1", "? 1B 0D"); no ink
        Tab,     // HT: on to the next tab stop (every 8 characters)
        Cut,     // a paper cut (ESC i, ESC m, GS V), named in `text`
    };
    Kind kind = Kind::Text;
    QString text;
    PreviewStyle style;
};

// One line as the printer feeds it: what went into its buffer up to the command that
// printed it (LF, ESC d n, ...).
struct PreviewLine {
    std::vector<PreviewSegment> segments;
    PreviewAlign align = PreviewAlign::Left;
    // After printing, the paper moves `feedLines` lines (ESC d n; 1 for LF) or, when
    // `feedDots` is not negative, that many dots (ESC J n).
    int feedLines = 1;
    int feedDots = -1;
    // Printed by LF or FF, which end a line of the text form too; a line printed by a
    // command (ESC d n, ESC J n, ESC e n) goes on in the same text line.
    bool endsTextLine = true;
    // The stream ended before anything printed this line: the printer keeps it in its
    // buffer, so the paper does not show it.
    bool printed = true;
};

struct ReceiptPreview {
    std::vector<PreviewLine> lines;
};

// Reads `bytes` as a receipt printer does. Characters are taken in `codePage` (the code
// page the print jobs are written in, as iconv names it); bytes the code page does not
// define and bytes no command explains are kept by hex, a command cut short by the end of
// the data is kept by name. Throws std::invalid_argument when iconv does not know the code
// page.
ReceiptPreview readReceipt(const QByteArray& bytes, const QByteArray& codePage);

// One text line per printed line: its characters, each command in brackets where it stands
// (decimal parameters: "[ESC E 1]", "[GS V 66 0]", "[ESC ! 30]"), unknown bytes by hex
// ("[? 1B 0D]"), a command cut short by the end of the data marked ("[ESC ! eksik]").
QString receiptText(const ReceiptPreview& preview);

// The paper: font A 12 × 24 dots, font B 9 × 17, `columns` characters of font A to the line
// (42 on 80 mm paper; 48 on the wider print heads, where font B gives 56 and 64). Lines too
// long for the paper go on onto the next one, as on the printer; cuts are dashed lines;
// commands without ink (status requests, the drawer kick, ...) leave no trace. Needs a
// QGuiApplication (fonts); an off-screen one will do. A stream longer than the image can
// hold stops at kMaxPreviewHeight pixels and sets `*clipped`.
inline constexpr int kDefaultPreviewColumns = 42;
inline constexpr int kMinPreviewColumns = 16;
inline constexpr int kMaxPreviewColumns = 96;
inline constexpr int kMaxPreviewHeight = 30000;
QImage receiptImage(const ReceiptPreview& preview, int columns = kDefaultPreviewColumns,
                    bool* clipped = nullptr);

} // namespace ostrima
