/*
 * Allows an action when the session holds a right; otherwise shows the refusal and returns false.
 */
#include "rightscheck.h"

#include "app/common/messages.h"
#include "engine/shell/context.h"

namespace lcjxc {

bool ensureRight(QWidget *parent, const Context &context, Rights::Column column, int position,
                 const QString &refusal)
{
    if (Rights::allows(context.session(), column, position))
        return true;
    Messages::info(parent, refusal);
    return false;
}

bool ensureRight(QWidget *parent, const Context &context, const Rights::Guard &guard)
{
    // The guard form only unpacks its column, position and refusal into the first overload.
    return ensureRight(parent, context, guard.column, guard.position, guard.refusal.toString());
}

} // namespace lcjxc
