#pragma once

#include <QString>

class QSettings;

namespace lcjxc {

// The workstation's receipt settings in sysint.ini: whether a receipt is
// printed after a posted sale ([dyxp] dyxp_YN), whether the cash drawer opens
// before a raw receipt ([dkqx] dkqx_YN), the print mode ([dyfs] dyfs: 0 the
// template on an ordinary printer, any other value raw text to the receipt
// printer), the receipt printer ([dyj] dyj: a device path or a CUPS queue)
// and the receipt's two titles and two footers ([xpsz] bt_1, bt_2, jz_1,
// jz_2). Booleans are written "1" and "0".
struct ReceiptSettings
{
    // The print modes as the settings dialog lists them.
    enum Mode { TemplateMode = 0, RawMode = 1 };

    bool printReceipt = false;
    bool openDrawer = false;
    int mode = TemplateMode;
    QString printer;
    QString title1, title2;
    QString footer1, footer2;

    bool isRaw() const { return mode != TemplateMode; }

    // Reads the file afresh (a change saved by another window or program
    // counts at once); a missing key takes its default.
    static ReceiptSettings read(QSettings &ini);
    // Writes every value. Throws EngineError("保存失败！") when the file
    // cannot be written.
    void write(QSettings &ini) const;
};

} // namespace lcjxc
