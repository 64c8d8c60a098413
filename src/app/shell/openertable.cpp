#include "openertable.h"

#include "app/common/rightscheck.h"

#include <iterator>

namespace lcjxc {

namespace {
using C = Rights::Column;
const OpenerGuard kGuards[] = {
    {"SpeedButton13Click", C::cggl, 1, "您没有权限进行采购进货！", "TFcgjh"},
    {"SpeedButton15Click", C::cggl, 2, "您没有权限进行采购退货！", "TFcgth"},
    {"SpeedButton14Click", C::cggl, 3, "您没有权限查看往来帐务！", "TFwlzw"},
    {"SpeedButton16Click", C::cggl, 4, "您没有权限查看采购/退货！", "TFcgjth"},
    {"SpeedButton17Click", C::cggl, 5, "您没有权限查看库存！", "TFkccxjh"},
    {"SpeedButton23Click", C::xsgl, 5, "您没有权限查看库存！", "TFkccxjh"},
    {"SpeedButton20Click", C::xsgl, 1, "您没有权限进行商品销售！", "TFlsxs"},
    {"SpeedButton22Click", C::xsgl, 2, "您没有权限进行顾客退货！", "TFxsth"},
    {"SpeedButton19Click", C::xsgl, 3, "您没有权限查看往来帐务！", "TFkhwlzw"},
    {"SpeedButton21Click", C::xsgl, 4, "您没有权限查看销售/退货！", "TFxsthcx"},
    {"TransparentButton2Click", C::xsgl, 6, "您没有权限进行POS销售！", "TFposmain"},
    {"SpeedButton24Click", C::kcgl, 1, "您没有权限进行库存调拔！", "TFkcdb"},
    {"SpeedButton25Click", C::kcgl, 2, "您没有权限进行库存盘点！", "TFkcpd"},
    {"SpeedButton27Click", C::kcgl, 3, "您没有权限进行库存报损报溢！", "TFspbs"},
    {"SpeedButton28Click", C::kcgl, 4, "您没有权限查询库存报警！", "TFkcbj"},
    {"TransparentButton3Click", C::kcgl, 0, "", "TFcf"},
    {"SpeedButton3Click", C::tjbb, 1, "您没有权限统计供货商供货！", "TFwlzw"},
    {"SpeedButton4Click", C::tjbb, 2, "您没有权限统计商品采购！", "TFspcgtj"},
    {"SpeedButton29Click", C::tjbb, 3, "您没有权限统计业务员采购情况！", "TFywycgtj"},
    {"SpeedButton30Click", C::tjbb, 4, "您没有权限统计客户销售情况！", "TFkhwlzw"},
    {"SpeedButton2Click", C::tjbb, 5, "您没有权限统计商品销售统计！", "TFxstj"},
    {"SpeedButton31Click", C::tjbb, 6, "您没有权限统计业务员销售情况！", "TFygxs"},
    {"SpeedButton32Click", C::tjbb, 7, "您没有权限查看库存商品变动表！", "TFkccxjh"},
    {"SpeedButton33Click", C::tjbb, 8, "您没有权限统计库存成本！", "TFkccb"},
    {"SpeedButton34Click", C::tjbb, 9, "您没有权限查看营业分析！", "TFyyfx"},
    {"SpeedButton35Click", C::tjbb, 10, "您没有权限查看商品销售排行！", "TFxsph"},
    {"SpeedButton37Click", C::rcgl, 1, "您没有权限进行供货商管理！", "TFghsgl"},
    {"SpeedButton38Click", C::rcgl, 2, "您没有权限进行客户管理！", "TFkhgl"},
    {"SpeedButton39Click", C::rcgl, 3, "您没有权限进行业务员管理！", "TFyggl"},
    {"SpeedButton40Click", C::rcgl, 4, "您没有权限进行财务报表管理！", "TFcw"},
    {"SpeedButton36Click", C::rcgl, 5, "您没有权限进行客户借货管理！", "TFjhcx"},
    {"SpeedButton41Click", C::rcgl, 6, "您没有权限进行合同管理！", "TFht"},
    {"SpeedButton8Click", C::qtcz, 1, "您没有权限！", "TFspxx"},
    {"SpeedButton9Click", C::qtcz, 2, "您没有权限！", "TFghsxx"},
    {"SpeedButton10Click", C::qtcz, 3, "您没有权限！", "TFkhxx"},
    {"SpeedButton11Click", C::qtcz, 4, "您没有权限！", "TFygxx"},
    {"SpeedButton12Click", C::qtcz, 5, "您没有权限！", "TFckxx"},
    {"SpeedButton42Click", C::qtcz, 6, "您没有权限！", "TFczy"},
    {"SpeedButton1Click", C::qtcz, 7, "您没有权限！", "TFqtsz"},
    {"SpeedButton43Click", C::qtcz, 0, "", "TFxtwh"},
    {"ImgBtn1Click", C::qtcz, 0, "", "TFdjcx"},
    {"SpeedButton6Click", C::qtcz, 0, "", "TFdl"},
};
} // namespace

const OpenerGuard *openerGuard(const QString &opener)
{
    for (const OpenerGuard &g : kGuards) {
        if (opener == QLatin1String(g.opener))
            return &g;
    }
    return nullptr;
}

bool ensureOpenerRight(QWidget *parent, const Context &context, const QString &opener)
{
    const OpenerGuard *guard = openerGuard(opener);
    if (!guard || guard->position == 0)
        return true;
    return ensureRight(parent, context, guard->column, guard->position, QString::fromUtf8(guard->refusal));
}

} // namespace lcjxc
