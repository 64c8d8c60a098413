#pragma once

#include "engine/session/rights.h"

#include <QString>

class QWidget;

namespace lcjxc {

class Context;

// The check every opener runs first: when the logged-in operator lacks the
// right, shows `refusal` in a "系统信息" box and returns false (the caller
// then creates no window).
bool ensureRight(QWidget *parent, const Context &context, Rights::Column column, int position,
                 const QString &refusal);
// The same for one of the guarded entries named in rights.h
// (`ensureRight(this, context, Rights::cggl_cgjh)`).
bool ensureRight(QWidget *parent, const Context &context, const Rights::Guard &guard);

} // namespace lcjxc
