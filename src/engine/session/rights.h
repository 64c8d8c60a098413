#pragma once

#include "engine/session/session.h"

#include <QString>
#include <QStringView>

namespace lcjxc {

// The one rights check. A position is 1-based within its column's string;
// "0" refuses, "1" or a string too short to hold the position allows. An
// operator without a rights row (`qx`) is refused everything.
namespace Rights {

enum class Column { cggl, xsgl, kcgl, tjbb, rcgl, qtcz };

bool allows(const Session &session, Column column, int position);
QString columnName(Column column);

// One guarded entry: the right it needs and the refusal shown in a
// "系统信息" box when the operator lacks it.
struct Guard
{
    Column column;
    int position;
    QStringView refusal;
};

inline bool allows(const Session &session, const Guard &guard)
{
    return allows(session, guard.column, guard.position);
}

// Every guarded entry, named by the identifier of its position. Where one
// position guards entries with different refusals, a suffix tells them apart.
// The full table with tree labels and the windows guarded is RightsTable.

// Purchasing (cggl)
inline constexpr Guard cggl_cgjh{Column::cggl, 1, u"您没有权限进行采购进货！"};
inline constexpr Guard cggl_cgth{Column::cggl, 2, u"您没有权限进行采购退货！"};
inline constexpr Guard cggl_wlzw{Column::cggl, 3, u"您没有权限查看往来帐务！"};
inline constexpr Guard cggl_cgthcx{Column::cggl, 4, u"您没有权限查看采购/退货！"};
// receipt lists opened from the receipt and return windows
inline constexpr Guard cggl_cgthcx_jh{Column::cggl, 4, u"您没有权限查看采购进货！"};
// the return window's own return list; a new return from the receipt window
inline constexpr Guard cggl_cgthcx_th{Column::cggl, 4, u"您没有权限查看采购退货！"};
inline constexpr Guard cggl_kccx{Column::cggl, 5, u"您没有权限查看库存！"};

// Sales (xsgl)
inline constexpr Guard xsgl_spxs{Column::xsgl, 1, u"您没有权限进行商品销售！"};
inline constexpr Guard xsgl_gkth{Column::xsgl, 2, u"您没有权限进行顾客退货！"};
inline constexpr Guard xsgl_wlzw{Column::xsgl, 3, u"您没有权限查看往来帐务！"};
inline constexpr Guard xsgl_xsthcx{Column::xsgl, 4, u"您没有权限查看销售/退货！"};
// sales lists opened from the return, sale and lending windows
inline constexpr Guard xsgl_xsthcx_xs{Column::xsgl, 4, u"您没有权限查看销售情况！"};
// return lists and new returns opened from the return, sale and lending windows
inline constexpr Guard xsgl_xsthcx_th{Column::xsgl, 4, u"您没有权限查看销售退货情况！"};
inline constexpr Guard xsgl_kccx{Column::xsgl, 5, u"您没有权限查看库存！"};
inline constexpr Guard xsgl_pos{Column::xsgl, 6, u"您没有权限进行POS销售！"};

// Stock (kcgl)
inline constexpr Guard kcgl_kcdb{Column::kcgl, 1, u"您没有权限进行库存调拔！"};
inline constexpr Guard kcgl_kcpd{Column::kcgl, 2, u"您没有权限进行库存盘点！"};
inline constexpr Guard kcgl_kcbsby{Column::kcgl, 3, u"您没有权限进行库存报损报溢！"};
inline constexpr Guard kcgl_kcbjcx{Column::kcgl, 4, u"您没有权限查询库存报警！"};

// Statistics (tjbb)
inline constexpr Guard tjbb_ghsghtj{Column::tjbb, 1, u"您没有权限统计供货商供货！"};
inline constexpr Guard tjbb_spcgtj{Column::tjbb, 2, u"您没有权限统计商品采购！"};
inline constexpr Guard tjbb_ywycgtj{Column::tjbb, 3, u"您没有权限统计业务员采购情况！"};
inline constexpr Guard tjbb_khxstj{Column::tjbb, 4, u"您没有权限统计客户销售情况！"};
inline constexpr Guard tjbb_spxstj{Column::tjbb, 5, u"您没有权限统计商品销售统计！"};
inline constexpr Guard tjbb_ywyxstj{Column::tjbb, 6, u"您没有权限统计业务员销售情况！"};
inline constexpr Guard tjbb_kcspbdcx{Column::tjbb, 7, u"您没有权限查看库存商品变动表！"};
inline constexpr Guard tjbb_kccbtj{Column::tjbb, 8, u"您没有权限统计库存成本！"};
inline constexpr Guard tjbb_yyfx{Column::tjbb, 9, u"您没有权限查看营业分析！"};
inline constexpr Guard tjbb_spxsph{Column::tjbb, 10, u"您没有权限查看商品销售排行！"};

// Daily management (rcgl)
inline constexpr Guard rcgl_ghsgl{Column::rcgl, 1, u"您没有权限进行供货商管理！"};
inline constexpr Guard rcgl_khgl{Column::rcgl, 2, u"您没有权限进行客户管理！"};
inline constexpr Guard rcgl_ywygl{Column::rcgl, 3, u"您没有权限进行业务员管理！"};
inline constexpr Guard rcgl_cwbbgl{Column::rcgl, 4, u"您没有权限进行财务报表管理！"};
inline constexpr Guard rcgl_khjhgl{Column::rcgl, 5, u"您没有权限进行客户借货管理！"};
inline constexpr Guard rcgl_htgl{Column::rcgl, 6, u"您没有权限进行合同管理！"};

// Other operations (qtcz)
inline constexpr Guard qtcz_spxx{Column::qtcz, 1, u"您没有权限！"};
inline constexpr Guard qtcz_ghsxx{Column::qtcz, 2, u"您没有权限！"};
inline constexpr Guard qtcz_khxx{Column::qtcz, 3, u"您没有权限！"};
inline constexpr Guard qtcz_ygxx{Column::qtcz, 4, u"您没有权限！"};
inline constexpr Guard qtcz_cksz{Column::qtcz, 5, u"您没有权限！"};
inline constexpr Guard qtcz_czysz{Column::qtcz, 6, u"您没有权限！"};
inline constexpr Guard qtcz_qtsz{Column::qtcz, 7, u"您没有权限！"};
inline constexpr Guard qtcz_bfhf{Column::qtcz, 8, u"您没有权限！"};
inline constexpr Guard qtcz_ckrz{Column::qtcz, 9, u"您没有权限查看日志！"};
inline constexpr Guard qtcz_qcrz{Column::qtcz, 10, u"您没有权限清空日志！"};

// Functions reserved to the built-in operator named "admin" (the test is the
// logged-in name), with the refusal each shows in a "系统信息" box.
inline bool isAdmin(const Session &session) { return session.isAdmin(); }
// system initialisation and year-end closing
inline constexpr QStringView adminOnly = u"本功能只能admin操作员才有权限！";
// deleting a whole document in a supplier or customer running account
inline constexpr QStringView adminOnlyDeleteDocument = u"只有用户:admin才能删除单据！";
// correcting stock from a stocktaking
inline constexpr QStringView adminOnlyCorrectStock = u"您没有权限修正库存,只有\"admin\"管理员才有权限！";
// changing or deleting a stocktaking count another operator entered (that
// operator or "admin" may)
inline constexpr QStringView ownerOrAdminChangeCount = u"该商品为其它用户添加的，只能该用户或系统管理员才有权修改！";
inline constexpr QStringView ownerOrAdminDeleteCount = u"该商品为其它用户添加的，只能该用户或系统管理员才有权删除！";
// deleting every count of a warehouse
inline constexpr QStringView adminOnlyDeleteAllCounts = u"只有系统管理员才有权全部删除商品！";
// changing the password of the built-in operator "01" from the operator list
inline constexpr QStringView adminOnlyBuiltInPassword = u"只有admin自己才能修改！";

// True when `session` is "admin" or the operator named `owner`.
inline bool isOwnerOrAdmin(const Session &session, const QString &owner)
{
    return session.isAdmin() || session.czyName == owner;
}

} // namespace Rights
} // namespace lcjxc
