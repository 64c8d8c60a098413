/*
 * Sends raw print jobs either to a device file or through a CUPS queue, chosen from the printer
 * name by ReceiptPrinter::forName. ReceiptPrinting builds on this: printRaw sends the raw receipt
 * bytes and openDrawer sends only the drawer pulse, both to the printer named in the settings.
 * Each failure becomes a ReceiptPrinterError carrying the system's or CUPS's message. The one
 * exception is printRaw with no printer set, which throws a plain EngineError.
 */
#include "receiptprinter.h"

#include "engine/pos/posreceipt.h"
#include "engine/pos/receiptsettings.h"

#include <QFile>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lcjxc {

namespace {

QString systemError(const QString &what, int error)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

QString cupsError(const QString &queue)
{
    return QStringLiteral("%1: %2").arg(queue, QString::fromUtf8(cupsLastErrorString()));
}

} // namespace

std::unique_ptr<ReceiptPrinter> ReceiptPrinter::forName(const QString &name)
{
    if (name.startsWith(u'/'))
        return std::make_unique<DevicePrinter>(name);
    return std::make_unique<CupsQueuePrinter>(name);
}

void DevicePrinter::send(const QByteArray &job)
{
    const QByteArray path = QFile::encodeName(m_path);
    int fd = -1;
    // An open interrupted by a signal is retried instead of being reported.
    do {
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw ReceiptPrinterError(systemError(m_path, errno));

    int error = 0;
    qsizetype done = 0;
    while (done < job.size()) {
        // A short write is resumed from done, so a job split over several writes still goes out
        // whole.
        const ssize_t n = ::write(fd, job.constData() + done, size_t(job.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        // A write that reports zero bytes counts as EIO, so the loop cannot spin without progress.
        if (n == 0) {
            error = EIO;
            break;
        }
        done += n;
    }
    // The descriptor is closed before any throw. A close error is kept only when writing
    // succeeded, so the first error is the one reported.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        throw ReceiptPrinterError(systemError(m_path, error));
}

void CupsQueuePrinter::send(const QByteArray &job)
{
    const QByteArray queue = m_queue.toUtf8();
    const QByteArray title = JobTitle.toUtf8();
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), 0, nullptr);
    if (id == 0)
        throw ReceiptPrinterError(cupsError(m_queue));
    const auto fail = [&] {
        // The reason is captured before the cancel call, because cancelling would replace CUPS's
        // last error string.
        const QString reason = cupsError(m_queue);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), id, 0);
        throw ReceiptPrinterError(reason);
    };
    // The job is sent as one raw document, the final argument marking it as the last one, so CUPS
    // passes the bytes through unfiltered.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), id, title.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE)
        fail();
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.constData(), size_t(job.size())) != HTTP_STATUS_CONTINUE)
        fail();
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK)
        fail();
}

namespace ReceiptPrinting {

void printRaw(const PosReceipt &receipt, const ReceiptSettings &settings, const QLocale &locale,
              const QDateTime &printed)
{
    // The name is trimmed both for the empty check and for the lookup, so stray spaces in the
    // settings are ignored.
    if (settings.printer.trimmed().isEmpty())
        throw EngineError(NoPrinter);
    ReceiptPrinter::forName(settings.printer.trimmed())->send(RawReceipt::build(receipt, settings, locale, printed));
}

void openDrawer(const ReceiptSettings &settings)
{
    if (settings.printer.trimmed().isEmpty())
        throw ReceiptPrinterError(QStringLiteral("没有设置打印机"));
    ReceiptPrinter::forName(settings.printer.trimmed())->send(RawReceipt::drawerPulse());
}

} // namespace ReceiptPrinting
} // namespace lcjxc
