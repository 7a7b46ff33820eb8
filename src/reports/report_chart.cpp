/*
 * Draws bar and pie charts of labelled amounts onto a fixed 1360×560 white image. Both charts
 * first pass the slices through largest, which clamps negative values to zero, sorts by amount and
 * trims the list. Each chart then scales every slice against the largest value or the total. When
 * nothing positive remains, noData writes a centred message instead of a chart.
 */
#include "reports/report_chart.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "core/number_format.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1360;
constexpr int kHeight = 560;

QColor colourOf(int i)
{
    static const QColor colours[] = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
        QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
        QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
        QColor(0x17, 0xbe, 0xcf)};
    // Ten colours are reused in turn, so slice 10 gets the colour of slice 0.
    return colours[i % int(std::size(colours))];
}

QImage canvas()
{
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

QFont chartFont(int px)
{
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(px);
    return f;
}

// The largest slices, the rest joined as "Diğer" when `joinRest` (a pie's parts make the
// whole) or left to the report's table (bars rank: a joined rest would dwarf them); negative
// values count as none.
std::vector<ChartSlice> largest(std::vector<ChartSlice> slices, size_t keep, bool joinRest)
{
    for (auto& s : slices)
        s.value = std::max(0.0, s.value);
    // Largest first; the sort is stable, so slices with the same amount keep their input order.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const ChartSlice& a, const ChartSlice& b) { return a.value > b.value; });
    if (slices.size() > keep && !joinRest) {
        slices.resize(keep);
    } else if (slices.size() > keep) {
        double rest = 0;
        for (size_t i = keep - 1; i < slices.size(); ++i)
            rest += slices[i].value;
        slices.resize(keep - 1);
        slices.push_back({u"Diğer"_s, rest});
    }
    return slices;
}

// No rows, or rows whose values are all nought (a period without cover charges): the
// chart says which, so an empty chart above a long table does not read as "nothing found".
void noData(QPainter& p, bool rows)
{
    p.setFont(chartFont(28));
    p.setPen(Qt::darkGray);
    p.drawText(QRect(0, 0, kWidth, kHeight), Qt::AlignCenter,
               rows ? u"Grafikte gösterilecek tutar yok"_s : u"Kayıt yok"_s);
}

} // namespace

QImage drawBarChart(const std::vector<ChartSlice>& input)
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // At most 12 bars; the smaller ones are dropped, not joined.
    const std::vector<ChartSlice> slices = largest(input, 12, false);
    double max = 0;
    for (const auto& s : slices)
        max = std::max(max, s.value);
    if (slices.empty() || max <= 0) {
        noData(p, !input.empty());
        return img;
    }
    // The left margin holds the first bar's slanted label.
    const int left = 150, right = 20, top = 40, bottom = 130;
    const int plotW = kWidth - left - right;
    const int plotH = kHeight - top - bottom;
    // Each bar owns an equal slot of the 1190-pixel plot: 12 bars give slots of about 99 pixels
    // and bars of about 69, while 3 bars give 397-pixel slots and bars capped at 120.
    const double slot = double(plotW) / double(slices.size());
    const double barW = std::min(slot * 0.7, 120.0);
    p.setPen(QPen(Qt::gray, 2));
    p.drawLine(left, top + plotH, left + plotW, top + plotH);
    const QFont valueFont = chartFont(18);
    const QFont labelFont = chartFont(20);
    for (size_t i = 0; i < slices.size(); ++i) {
        // Heights scale to the largest amount, so the tallest bar fills the 390-pixel plot height.
        const double h = plotH * slices[i].value / max;
        const double x = left + slot * double(i) + (slot - barW) / 2;
        const QRectF bar(x, top + plotH - h, barW, h);
        p.fillRect(bar, colourOf(int(i)));
        p.setPen(Qt::black);
        p.setFont(valueFont);
        p.drawText(QRectF(left + slot * double(i), top + plotH - h - 28, slot, 26),
                   Qt::AlignHCenter | Qt::AlignBottom, numfmt::groupedUpTo2(slices[i].value));
        // Labels slant under their bar so long names fit.
        p.save();
        // The origin moves to the slot's centre just under the axis; the label box ends there, so
        // the rotated text ends under its bar and runs away from it to the lower left.
        p.translate(left + slot * double(i) + slot / 2, top + plotH + 10);
        p.rotate(-30);
        p.setFont(labelFont);
        const QFontMetrics fm(labelFont);
        const QString label = fm.elidedText(slices[i].label, Qt::ElideRight, 220);
        p.drawText(QRectF(-fm.horizontalAdvance(label), 0, fm.horizontalAdvance(label) + 4, 26),
                   Qt::AlignRight, label);
        p.restore();
    }
    return img;
}

QImage drawPieChart(const std::vector<ChartSlice>& input)
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Nine parts at most, the ninth being Diğer when more slices come in.
    const std::vector<ChartSlice> slices = largest(input, 9, true);
    double total = 0;
    for (const auto& s : slices)
        total += s.value;
    if (slices.empty() || total <= 0) {
        noData(p, !input.empty());
        return img;
    }
    const int d = kHeight - 60;
    const QRectF pie(40, 30, d, d);
    // Angles are in sixteenths of a degree: the first slice starts at twelve o'clock and negative
    // spans run clockwise.
    int start = 90 * 16;
    for (size_t i = 0; i < slices.size(); ++i) {
        const int span = int(std::lround(-360.0 * 16 * slices[i].value / total));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(colourOf(int(i)));
        // The last slice takes whatever is left of the full turn, so rounded spans still close the
        // circle exactly.
        p.drawPie(pie, start, i + 1 == slices.size() ? (90 * 16 - 360 * 16) - start : span);
        start += span;
    }
    // The legend: colour, name, amount and share.
    const QFont font = chartFont(22);
    p.setFont(font);
    const int lx = 40 + d + 50;
    const int row = 44;
    // The legend is centred beside the pie: 9 rows of 44 pixels leave (500 − 396) / 2 = 52, so it
    // starts at y 82.
    const int ly = 30 + std::max(0, (d - int(slices.size()) * row) / 2);
    const QFontMetrics fm(font);
    for (size_t i = 0; i < slices.size(); ++i) {
        const int y = ly + int(i) * row;
        p.setPen(Qt::NoPen);
        p.setBrush(colourOf(int(i)));
        p.drawRect(lx, y + 6, 24, 24);
        p.setPen(Qt::black);
        // The share is taken of the shown slices' total, which equals the sum of all positive
        // input amounts.
        const QString share = numfmt::grouped2(100.0 * slices[i].value / total) + u" %"_s;
        const QString label = fm.elidedText(slices[i].label, Qt::ElideRight, 330);
        p.drawText(QRect(lx + 36, y, 340, row), Qt::AlignVCenter | Qt::AlignLeft, label);
        p.drawText(QRect(lx + 380, y, 200, row), Qt::AlignVCenter | Qt::AlignRight,
                   numfmt::grouped2(slices[i].value));
        p.drawText(QRect(lx + 590, y, 130, row), Qt::AlignVCenter | Qt::AlignRight, share);
    }
    return img;
}

} // namespace ostrima
