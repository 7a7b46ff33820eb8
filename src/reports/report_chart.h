#pragma once

#include <vector>

#include <QImage>
#include <QString>

namespace ostrima {

struct ChartSlice {
    QString label;
    double value = 0;
};

// Charts of a report, drawn in the core so the PDF and the preview show the same picture.
// Sized for a page's width at twice the screen's density.
QImage drawBarChart(const std::vector<ChartSlice>& slices);
QImage drawPieChart(const std::vector<ChartSlice>& slices);

} // namespace ostrima
