#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace qe::dialogs {

// The printed list of accounting inconsistencies, A4 portrait: on every page a header with the
// title, the company and the period over the column titles, and a footer with the time of
// printing and the page number; one detail band per inconsistency, its description in full,
// wrapped over as many lines (and pages) as it needs.
class InconsistencyReport {
public:
    struct Row {
        QString empresa;
        QString data;
        QString chave;
        QString especie;
        QString documento;
        QString descricao;
    };

    // Page margins in millimetres.
    static constexpr double marginLeft = 6.35;
    static constexpr double marginTop = 6.35;
    static constexpr double marginRight = 6.35;
    static constexpr double marginBottom = 19.05;

    // The header's two labels.
    QString empresa;
    QString periodo;
    std::vector<Row> rows;

    // Paints every page on a device already set up for A4 portrait with the margins above;
    // emissao is the time printed in the footer. Throws qe::Error when the device cannot be painted
    // on (a printer gone, a file that cannot be written). Returns the number of pages.
    int print(QPagedPaintDevice& device, const QDateTime& emissao) const;
};

}  // namespace qe::dialogs
