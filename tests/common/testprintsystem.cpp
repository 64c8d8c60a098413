/*
 * Stands in for the machine's print system while it lives: the constructor installs it and the
 * destructor removes it. direct() points a QPrinter at a PDF named after the queue in the folder,
 * and queuesPrinted() reports which of those files exist. pdfPageSizeMm reads the first media box
 * of a PDF.
 */
#include "testprintsystem.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

namespace lcjxc::test {

TestPrintSystem::TestPrintSystem(const QString &folder, const QStringList &queues, const QString &defaultQueue)
    : m_folder(folder), m_queues(queues), m_default(defaultQueue)
{
    install(this);
}

TestPrintSystem::~TestPrintSystem() { install(nullptr); }

void TestPrintSystem::direct(QPrinter &printer, const QString &name) const
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output(name));
}

QString TestPrintSystem::output(const QString &queue) const
{
    return QDir(m_folder).filePath(queue + QStringLiteral(".pdf"));
}

QStringList TestPrintSystem::queuesPrinted() const
{
    QStringList printed;
    // Only the queues given to the constructor are checked, so a PDF for any other name is never
    // reported.
    for (const QString &queue : m_queues)
        if (QFile::exists(output(queue)))
            printed << queue;
    printed.sort();
    return printed;
}

QSizeF pdfPageSizeMm(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch m = mediaBox.match(QString::fromLatin1(file.readAll()));
    if (!m.hasMatch())
        return {};
    // A PDF point is 1/72 inch, about 0.3528 mm, so a 595 by 842 box gives about 210 by 297 mm.
    const qreal pointMm = 25.4 / 72.0;
    return QSizeF((m.captured(3).toDouble() - m.captured(1).toDouble()) * pointMm,
                  (m.captured(4).toDouble() - m.captured(2).toDouble()) * pointMm);
}

} // namespace lcjxc::test
