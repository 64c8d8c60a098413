#pragma once

#include "engine/accounts/runningaccounts.h"

#include <QColor>

namespace lcjxc {

// The background of a list row by its number's kind, as the running
// accounts paint it (RunningAccounts::rowColor): receipts and sales, returns,
// payments; invalid (the grid's own) for any other number.
inline QColor documentRowColor(PartnerKind kind, const QString &number)
{
    const std::optional<quint32> rgb = RunningAccounts::rowColor(kind, number);
    return rgb ? QColor::fromRgb(QRgb(0xFF000000u | *rgb)) : QColor();
}

} // namespace lcjxc
