#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

#include "printing/print_job.h"

namespace ostrima {

// What a production ticket's heading shows.
struct TicketHeader {
    QString hall;
    QString table;
    double pax = 0;
    QString waiter;
    QDateTime at; // printed as "dd.MM.yyyy" and "hh:mm:ss"
};

// One waiting queue row as a ticket prints it.
struct TicketLine {
    QString ReceteAdi;
    double adet = 0;
    QString ozellik;
};

// The kitchen/bar ticket of one department ("siparis.txt").
PrintJob orderTicket(const TicketHeader& header, const std::vector<TicketLine>& lines);
// The cancellation ticket of one department's returned lines ("ade.txt").
PrintJob cancellationTicket(const TicketHeader& header, const std::vector<TicketLine>& lines);
// The food copy for the terminal's own printer, ending with both drawer pulses
// ("abiyer.txt"); `firstQueueId` is the `QT_ID` of its first row.
PrintJob foodCopy(const TicketHeader& header, qint64 firstQueueId,
                  const std::vector<TicketLine>& lines);
// The ticket firing a held line ("marsla.txt").
PrintJob fireTicket(const QString& hall, const QString& Masa, const QString& MADI, double adet);

// "+ " lines of a feature text, 33 characters each, folded.
void addFeaturePieces(PrintJob& job, const QString& ozellik);

} // namespace ostrima
