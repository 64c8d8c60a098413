/*
 * Opens the supplier, customer or staff list as a modal dialog, but only after a rights check on
 * the qtcz column, each opener with its own right value.
 */
#include "partneropeners.h"

#include "app/common/rightscheck.h"
#include "app/masterdata/partnerlist.h"
#include "app/masterdata/staffwindows.h"

namespace lcjxc {

namespace {

const QString Refusal = QStringLiteral("您没有权限！");

} // namespace

void SpeedButton9Click(QWidget *parent, Context &context)
{
    if (!ensureRight(parent, context, Rights::Column::qtcz, 2, Refusal))
        return;
    // exec blocks until the list closes, and the window lives on the stack, so it is gone when the
    // opener returns.
    SupplierListWindow list(context, parent);
    list.exec();
}

void SpeedButton10Click(QWidget *parent, Context &context)
{
    if (!ensureRight(parent, context, Rights::Column::qtcz, 3, Refusal))
        return;
    CustomerListWindow list(context, parent);
    list.exec();
}

void SpeedButton11Click(QWidget *parent, Context &context)
{
    if (!ensureRight(parent, context, Rights::Column::qtcz, 4, Refusal))
        return;
    StaffListWindow list(context, parent);
    list.exec();
}

} // namespace lcjxc
