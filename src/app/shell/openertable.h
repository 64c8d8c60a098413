#pragma once

#include "engine/session/rights.h"

#include <QString>

class QWidget;

namespace lcjxc {

class Context;

// The right each opener of the main window checks.
struct OpenerGuard
{
    const char *opener;           // e.g. "SpeedButton13Click"
    const Rights::Guard *guard;   // null: no check
    const char *window;           // class of the window it opens
};

// The guard of `opener`, or null for a name that is not an opener.
const OpenerGuard *openerGuard(const QString &opener);
// Runs the opener's rights check: true when allowed (or the opener has no
// check); otherwise shows the refusal in a "系统信息" box and returns false.
bool ensureOpenerRight(QWidget *parent, const Context &context, const QString &opener);

} // namespace lcjxc
