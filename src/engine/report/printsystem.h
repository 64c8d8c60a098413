#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace lcjxc::report {

class ReportDocument;

// The machine's printers as the program sees them. Every print made without
// a print dialog (the preview's "打印", a document printed straight from its
// window, a receipt on an ordinary printer) goes to the default printer and
// to no other: a queue that is not the default, such as a receipt printer
// set up as a print queue, is never taken in its place.
//
// The machine's print server answers unless another system is installed;
// tests install one so that they neither depend on nor print to the
// machine's printers.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;

    // The queues a user may choose from (the receipt printer, say).
    virtual QStringList printerNames() const = 0;
    // Empty when the machine has no default printer.
    virtual QString defaultPrinterName() const = 0;
    // Points `printer` at the queue `name`.
    virtual void direct(QPrinter &printer, const QString &name) const = 0;

    // The system in use.
    static const PrintSystem &current();
    // Puts `system` (not owned) in place of the machine's; null gives the
    // machine's back.
    static void install(const PrintSystem *system);
};

// Points `printer` at the default printer; false, and the printer left as
// it was, when there is none.
bool directToDefaultPrinter(QPrinter &printer);

// Prints the document, with its own paper and margins, on the default
// printer under `docName`. False when the document has no page; throws
// EngineError "没有找到默认打印机！" when there is no default printer. In
// either case nothing is sent.
bool printOnDefaultPrinter(const ReportDocument &document, const QString &docName);

} // namespace lcjxc::report
