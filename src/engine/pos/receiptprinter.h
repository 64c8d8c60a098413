#pragma once

#include "engine/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>

namespace lcjxc {

struct PosReceipt;
struct ReceiptSettings;

// A receipt printer that cannot be used (no such device, no permission, a
// write error, a CUPS error): the system's message, the reason as detail.
class ReceiptPrinterError : public EngineError
{
public:
    inline static const QString Unusable = QStringLiteral("小票打印机无法使用！");
    explicit ReceiptPrinterError(QString reason) : EngineError(Unusable, std::move(reason)) {}
};

// The way to a receipt printer: every job is the same bytes whichever way
// it goes.
class ReceiptPrinter
{
public:
    virtual ~ReceiptPrinter() = default;
    // Sends one whole job. Throws ReceiptPrinterError.
    virtual void send(const QByteArray &job) = 0;

    // A name beginning with "/" is a device path (/dev/usb/lp0), any other a
    // CUPS queue.
    static std::unique_ptr<ReceiptPrinter> forName(const QString &name);
};

// A device node (or any file that exists): opened for writing without
// creating it, appending, unbuffered; short writes are resumed and the first
// error is kept.
class DevicePrinter final : public ReceiptPrinter
{
public:
    explicit DevicePrinter(QString path) : m_path(std::move(path)) {}
    void send(const QByteArray &job) override;

private:
    QString m_path;
};

// A CUPS queue: one raw job titled "pos print", passed to the printer as it
// is.
class CupsQueuePrinter final : public ReceiptPrinter
{
public:
    inline static const QString JobTitle = QStringLiteral("pos print");
    explicit CupsQueuePrinter(QString queue) : m_queue(std::move(queue)) {}
    void send(const QByteArray &job) override;

private:
    QString m_queue;
};

// What the point of sale sends to its receipt printer, named by the
// settings' [dyj] dyj.
namespace ReceiptPrinting {

inline const QString NoPrinter = QStringLiteral("没有设置打印机，不能打印销售单!");

// The raw receipt of a posted sale (RawReceipt::build, printed now in the
// workstation's locale). Throws EngineError(NoPrinter) when no printer is
// set, ReceiptPrinterError when it cannot be used.
void printRaw(const PosReceipt &receipt, const ReceiptSettings &settings, const QLocale &locale = QLocale(),
              const QDateTime &printed = QDateTime::currentDateTime());

// The cash drawer's pulse alone, whatever the print mode and the drawer
// setting of receipts say. Throws ReceiptPrinterError, also when no printer
// is set.
void openDrawer(const ReceiptSettings &settings);

} // namespace ReceiptPrinting
} // namespace lcjxc
