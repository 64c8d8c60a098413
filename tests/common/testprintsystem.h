#pragma once

#include "engine/report/printsystem.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace lcjxc::test {

// A print server of named queues, one of them perhaps the default, in place
// of the machine's for as long as it lives: a page sent to a queue lands in
// "<folder>/<queue>.pdf".
class TestPrintSystem : public report::PrintSystem
{
public:
    TestPrintSystem(const QString &folder, const QStringList &queues, const QString &defaultQueue);
    ~TestPrintSystem() override;
    TestPrintSystem(const TestPrintSystem &) = delete;
    TestPrintSystem &operator=(const TestPrintSystem &) = delete;

    QStringList printerNames() const override { return m_queues; }
    QString defaultPrinterName() const override { return m_default; }
    void direct(QPrinter &printer, const QString &name) const override;

    // The file of the pages sent to `queue`.
    QString output(const QString &queue) const;
    // The queues that were sent pages, in name order.
    QStringList queuesPrinted() const;

private:
    QString m_folder;
    QStringList m_queues;
    QString m_default;
};

// The size in millimetres of the first page of a PDF (its media box); empty
// when none is found.
QSizeF pdfPageSizeMm(const QString &path);

} // namespace lcjxc::test
