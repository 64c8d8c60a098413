/*
 * Decides where prints without a dialog go: to a print system built on Qt's printer information,
 * or to one installed in its place. It then prints a prepared report on that system's default
 * printer.
 */
#include "printsystem.h"

#include "engine/errors.h"
#include "engine/report/reportdocument.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace lcjxc::report {

namespace {

class MachinePrintSystem : public PrintSystem
{
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    void direct(QPrinter &printer, const QString &name) const override
    {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }
};

const PrintSystem *installed = nullptr;

} // namespace

const PrintSystem &PrintSystem::current()
{
    static const MachinePrintSystem machine;
    // The machine's system is built once, on first use. An installed system answers for as long as
    // it stays installed, and installing null brings the machine's system back.
    return installed ? *installed : machine;
}

void PrintSystem::install(const PrintSystem *system) { installed = system; }

bool directToDefaultPrinter(QPrinter &printer)
{
    const PrintSystem &system = PrintSystem::current();
    const QString name = system.defaultPrinterName();
    if (name.isEmpty())
        return false;
    system.direct(printer, name);
    return true;
}

bool printOnDefaultPrinter(const ReportDocument &document, const QString &docName)
{
    // This check comes before the printer lookup, so an empty document returns false even on a
    // machine that has no default printer.
    if (document.pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!directToDefaultPrinter(printer))
        throw EngineError(QStringLiteral("没有找到默认打印机！"));
    printer.setDocName(docName);
    return document.print(printer);
}

} // namespace lcjxc::report
