/*
 * Keeps the main window's table of entries and runs them. Each row ties a control name to its
 * caption, glyph, page, place, required right and open function. The main window builds controls
 * from mainEntries and sends a click through runEntry, which checks the row's right with
 * ensureRight before calling the open function. A row with no right opens without a check. A row
 * with no open function passes the check and then does nothing.
 */
#include "mainentries.h"

#include "app/accounts/openers.h"
#include "app/common/rightscheck.h"
#include "app/inventory/openers.h"
#include "app/masterdata/openers.h"
#include "app/pos/openers.h"
#include "app/purchase/openers.h"
#include "app/reports/openers.h"
#include "app/sales/openers.h"
#include "app/shell/openers.h"

namespace lcjxc {

namespace {

using namespace Rights;
using P = EntryPlace;

// The main window's entries. A subsystem's window becomes reachable by naming
// its open function in the rows of its entries.
constexpr MainEntry kEntries[] = {
    // Page 1, purchasing
    {u"SpeedButton13", u"采购进货", u"进", 1, P::Button, &cggl_cgjh, openPurchaseReceipt},
    {u"SpeedButton15", u"采购退货", u"退", 1, P::Button, &cggl_cgth, openPurchaseReturn},
    {u"SpeedButton14", u"往来帐务", u"账", 1, P::Button, &cggl_wlzw, openSupplierAccount},
    {u"SpeedButton16", u"采购查询", u"查", 1, P::Button, &cggl_cgthcx, openPurchaseQuery},
    {u"SpeedButton17", u"库存查询", u"库", 1, P::Button, &cggl_kccx, openStockQuery},
    {u"Image14", u"当前库存", u"存", 1, P::Corner, &xsgl_kccx, openStockQuery},
    {u"Image40", u"商品信息", u"", 1, P::Link, &qtcz_spxx, openGoodsList},
    {u"Image41", u"供货商信息", u"", 1, P::Link, &qtcz_ghsxx, openSupplierList},
    {u"Image42", u"仓库设置", u"", 1, P::Link, &qtcz_cksz, openWarehouseList},
    {u"Image43", u"员工信息", u"", 1, P::Link, &qtcz_ygxx, openStaffList},

    // Page 2, sales
    {u"SpeedButton20", u"商品销售", u"销", 2, P::Button, &xsgl_spxs, openSale},
    {u"SpeedButton22", u"顾客退货", u"退", 2, P::Button, &xsgl_gkth, openCustomerReturn},
    {u"SpeedButton19", u"往来帐务", u"账", 2, P::Button, &xsgl_wlzw, openCustomerAccount},
    {u"SpeedButton21", u"销售查询", u"查", 2, P::Button, &xsgl_xsthcx, openSalesQuery},
    {u"SpeedButton23", u"库存查询", u"库", 2, P::Button, &xsgl_kccx, openStockQuery},
    {u"TransparentButton2", u"POS销售", u"收", 2, P::Button, &xsgl_pos, openPointOfSale},
    {u"Image19", u"当前库存", u"存", 2, P::Corner, &xsgl_kccx, openStockQuery},
    {u"Image46", u"商品信息", u"", 2, P::Link, &qtcz_spxx, openGoodsList},
    {u"Image47", u"客户信息", u"", 2, P::Link, &qtcz_khxx, openCustomerList},
    {u"Image48", u"仓库设置", u"", 2, P::Link, &qtcz_cksz, openWarehouseList},
    {u"Image49", u"员工信息", u"", 2, P::Link, &qtcz_ygxx, openStaffList},

    // Page 3, stock
    {u"SpeedButton24", u"库存调拨", u"调", 3, P::Button, &kcgl_kcdb, openStockTransfer},
    {u"SpeedButton27", u"报损报溢", u"损", 3, P::Button, &kcgl_kcbsby, openLossAndSurplus},
    {u"SpeedButton25", u"库存盘点", u"盘", 3, P::Button, &kcgl_kcpd, openStocktaking},
    {u"SpeedButton28", u"库存报警", u"警", 3, P::Button, &kcgl_kcbjcx, openStockAlarm},
    {u"TransparentButton1", u"库存变动", u"变", 3, P::Button, &tjbb_kcspbdcx, openStockMovementQuery},
    {u"TransparentButton3", u"拆分捆绑", u"拆", 3, P::Button, nullptr, openSplitBundle},
    {u"Image20", u"当前库存", u"存", 3, P::Corner, &xsgl_kccx, openStockQuery},
    {u"Image52", u"商品信息", u"", 3, P::Link, &qtcz_spxx, openGoodsList},
    {u"Image54", u"仓库设置", u"", 3, P::Link, &qtcz_cksz, openWarehouseList},
    {u"Image55", u"库存成本", u"", 3, P::Link, &tjbb_kccbtj, openStockCost},

    // Page 4, statistics
    {u"SpeedButton3", u"供货商供货统计", u"供", 4, P::Button, &tjbb_ghsghtj, openSupplierSupplyStatistics},
    {u"SpeedButton4", u"商品采购统计", u"购", 4, P::Button, &tjbb_spcgtj, openGoodsPurchaseStatistics},
    {u"SpeedButton29", u"业务员采购统计", u"员", 4, P::Button, &tjbb_ywycgtj, openSalesmanPurchaseStatistics},
    {u"SpeedButton32", u"库存变动", u"变", 4, P::Button, &tjbb_kcspbdcx, openStockMovementQuery},
    {u"SpeedButton33", u"库存成本", u"本", 4, P::Button, &tjbb_kccbtj, openStockCost},
    {u"SpeedButton31", u"业务员销售统计", u"绩", 4, P::Button, &tjbb_ywyxstj, openSalesmanSalesStatistics},
    {u"SpeedButton2", u"商品销售统计", u"销", 4, P::Button, &tjbb_spxstj, openGoodsSalesStatistics},
    {u"SpeedButton30", u"客户销售统计", u"客", 4, P::Button, &tjbb_khxstj, openCustomerSalesStatistics},
    {u"SpeedButton35", u"销售排行", u"排", 4, P::Button, &tjbb_spxsph, openSalesRanking},
    {u"SpeedButton34", u"营业分析", u"析", 4, P::Button, &tjbb_yyfx, openBusinessAnalysis},
    {u"Image24", u"当前库存", u"存", 4, P::Corner, &xsgl_kccx, openStockQuery},

    // Page 5, master data and administration
    {u"SpeedButton8", u"商品信息", u"商", 5, P::Button, &qtcz_spxx, openGoodsList},
    {u"SpeedButton9", u"供货商信息", u"供", 5, P::Button, &qtcz_ghsxx, openSupplierList},
    {u"SpeedButton42", u"操作员设置", u"操", 5, P::Button, &qtcz_czysz, openOperatorList},
    {u"SpeedButton1", u"其它设置", u"设", 5, P::Button, &qtcz_qtsz, openOtherSettings},
    {u"SpeedButton43", u"系统维护", u"维", 5, P::Button, nullptr, openMaintenanceHub},
    {u"SpeedButton11", u"员工信息", u"员", 5, P::Button, &qtcz_ygxx, openStaffList},
    {u"SpeedButton10", u"客户信息", u"客", 5, P::Button, &qtcz_khxx, openCustomerList},
    {u"SpeedButton12", u"仓库设置", u"仓", 5, P::Button, &qtcz_cksz, openWarehouseList},

    // Page 6, daily management
    {u"SpeedButton37", u"供货商管理", u"供", 6, P::Button, &rcgl_ghsgl, openSupplierManagement},
    {u"SpeedButton40", u"财务报表", u"财", 6, P::Button, &rcgl_cwbbgl, openFinanceHub},
    {u"SpeedButton39", u"业务员管理", u"员", 6, P::Button, &rcgl_ywygl, openStaffManagement},
    {u"SpeedButton38", u"客户管理", u"客", 6, P::Button, &rcgl_khgl, openCustomerManagement},
    {u"SpeedButton36", u"客户借货", u"借", 6, P::Button, &rcgl_khjhgl, openLendingQuery},
    {u"SpeedButton41", u"合同管理", u"合", 6, P::Button, &rcgl_htgl, openContractManager},
    {u"Image29", u"当前库存", u"存", 6, P::Corner, &xsgl_kccx, openStockQuery},

    // The toolbar
    {u"SpeedButton6", u"更换操作员", u"换", 0, P::Toolbar, nullptr, openOperatorChange},
    {u"ImgBtn1", u"单据查询", u"查", 0, P::Toolbar, nullptr, openDocumentSearch},
    {u"ImgBtn2", u"经营分析", u"析", 0, P::Toolbar, &tjbb_yyfx, openBusinessAnalysis},
};

} // namespace

// Returns the whole table in declaration order: pages 1 to 6, each with its buttons, corner
// picture and links, then the three toolbar entries. Page 5 has no corner row. Several rows open
// the same window. Every corner picture and the page 2 stock-query button call openStockQuery
// under xsgl_kccx, while the page 1 stock-query button calls it under cggl_kccx. Four rows carry
// no right: TransparentButton3, SpeedButton43, SpeedButton6 and ImgBtn1.
std::span<const MainEntry> mainEntries() { return kEntries; }

const MainEntry *mainEntry(QStringView control)
{
    // Linear search in table order with an exact, case-sensitive comparison. Each control name
    // appears once in the table, so at most one row can match.
    for (const MainEntry &e : kEntries) {
        if (e.control == control)
            return &e;
    }
    // Also null for the toolbar's own SpeedButton5 and SpeedButton7, which the main window adds
    // but which are not rows of this table.
    return nullptr;
}

bool runEntry(const MainEntry &entry, QWidget *parent, Context &context)
{
    // The right is checked before anything opens. For example, "SpeedButton13" needs cggl_cgjh;
    // when ensureRight refuses it, the function returns false and openPurchaseReceipt is never
    // called.
    if (entry.right && !ensureRight(parent, context, *entry.right))
        return false;
    // Guards against a row with a null open function, which then returns true without opening a
    // window.
    if (entry.open)
        entry.open(parent, context);
    // True means only that the click was not refused, not that a window was opened.
    return true;
}

bool runEntry(QStringView control, QWidget *parent, Context &context)
{
    const MainEntry *entry = mainEntry(control);
    // An unknown name counts as not refused, so a caller that acts only on false does nothing for
    // it.
    return entry ? runEntry(*entry, parent, context) : true;
}

} // namespace lcjxc
