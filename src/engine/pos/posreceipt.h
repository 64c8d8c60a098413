#pragma once

#include "engine/db/money.h"
#include "engine/pos/receiptsettings.h"
#include "engine/report/report.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// One line of a posted sale as its receipt prints it.
struct PosReceiptLine
{
    QString goodsId;   // spid
    QString goodsName; // spmc
    Money price;       // dj
    Quantity quantity; // sl
    Money amount;      // zje
};

// A posted point-of-sale sale as its receipt shows it: what the database
// keeps of it, and what only the payment knows (the amount handed over and
// the payment method).
struct PosReceipt
{
    QString number;
    qint64 customerId = 0;
    QString customer;     // khmc
    QString handler;      // ygmc
    QString operatorName; // the cashier who posted it (lsxsd.czy)
    QString paymentMethod;
    Money due;            // yfje
    Money paid;           // handed over
    QList<PosReceiptLine> lines;

    // Negative when less was handed over than was due.
    Money change() const { return paid - due; }

    // The posted sale `number`: header, customer and handler by their ids,
    // and every line saved under the number in the order stored. Throws
    // DbError when no sale has that number.
    static PosReceipt read(Database &db, const QString &number, Money paid, const QString &paymentMethod);
};

// The receipt as raw text for a receipt printer: GBK bytes, one line feed
// (0x0A, no carriage return) after every line, widths counted in bytes,
// rules of 32 characters. Amounts due, paid and the change in the locale's
// currency format (its negative form for a short payment; the yen sign
// U+00A5, which GBK lacks, as the full-width "￥"); prices and line amounts
// as "#.00" (".50"); quantities as stored, without trailing zeros. The
// printer is sent nothing beyond these bytes: no initialisation, no cut.
namespace RawReceipt {

// ESC p 0 60 255: the pulse that opens the drawer on connector pin 2.
QByteArray drawerPulse();

// The pulse first when the settings open the drawer; the titles; the number
// and customer; the lines under a header with the columns at bytes 0, 11, 18
// and 25 (each goods name on a line of its own, then id, price, quantity and
// amount, each field moved to its column unless the text before it reaches
// that far); the count and amount due, paid and change, payment method,
// cashier, handler, the print time in the locale's short format, the
// footers, and five line feeds.
QByteArray build(const PosReceipt &receipt, const ReceiptSettings &settings, const QLocale &locale,
                 const QDateTime &printed);

// "#.00": two decimals, nothing before the point below 1 (".50", "-.50").
QString decimalText(Money value);

} // namespace RawReceipt

// The receipt on an ordinary printer through the template "rmposxs": the
// variables id, yfje (the amount due), sfje (handed over) and zl (the change),
// all "0.00"; jbr, czy; bt1, bt2, jz1, jz2 from the settings; ghsmc, lxr,
// lxdh of the sale's customer; dwmc, dwdh of the own company; fkfs the
// payment method; and the dataset "rows" of the sale's lines.
namespace TemplateReceipt {

inline const QString TemplateName = QStringLiteral("rmposxs");

report::Report build(Database &db, const ProgramFolder &folder, const PosReceipt &receipt,
                     const ReceiptSettings &settings);

} // namespace TemplateReceipt
} // namespace lcjxc
