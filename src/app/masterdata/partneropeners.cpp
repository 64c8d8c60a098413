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
    TFghsxx list(context, parent);
    list.exec();
}

void SpeedButton10Click(QWidget *parent, Context &context)
{
    if (!ensureRight(parent, context, Rights::Column::qtcz, 3, Refusal))
        return;
    TFkhxx list(context, parent);
    list.exec();
}

void SpeedButton11Click(QWidget *parent, Context &context)
{
    if (!ensureRight(parent, context, Rights::Column::qtcz, 4, Refusal))
        return;
    TFygxx list(context, parent);
    list.exec();
}

} // namespace lcjxc
