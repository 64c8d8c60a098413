/*
 * Describes the rights positions of the six qx strings: each module fixes how many characters its
 * string holds, and each function is one position within it. The function table is built once, in
 * module order and then position order, and it feeds both the editor's tree and the guarded
 * entries' refusal texts. checksFrom turns stored strings into the tree's checks, and stringsFrom
 * turns checks back into strings padded to each module's length. modules() and the Checks arrays
 * are indexed by the Column enum's value, so their order must match it.
 */
#include "rightstable.h"

namespace lcjxc::RightsTable {

using C = Rights::Column;
namespace R = Rights;

namespace {

QList<Function> buildFunctions()
{
    // Column and position come from the guard g itself, which also heads the refusals list; any
    // extra guards given for the same function follow it.
    auto f = [](const R::Guard &g, const char *label, const char *identifier, const char *guards,
                QList<R::Guard> more = {}) {
        QList<R::Guard> refusals{g};
        refusals += more;
        return Function{g.column, g.position, QString::fromUtf8(label), QString::fromLatin1(identifier),
                        QString::fromUtf8(guards), refusals};
    };
    // The number of entries per module equals that module's functionCount (5, 6, 4, 10, 6, 10),
    // and the list order within a module is the order functions() returns.
    return {
        f(R::cggl_cgjh, "采购进货", "cggl_cgjh", "采购进货 PurchaseReceiptWindow"),
        f(R::cggl_cgth, "采购退货", "cggl_cgth",
          "采购退货 TFcgth；采购单据查询的退货；供货商往来帐务的整单退货"),
        f(R::cggl_wlzw, "往来帐务", "cggl_wlzw", "供货商往来帐务 TFwlzw（主窗口、采购进货、采购退货）"),
        f(R::cggl_cgthcx, "采购/退货查询", "cggl_cgthcx", "采购单据查询 TFcgjth；采购进货和采购退货窗口的单据列表",
          {R::cggl_cgthcx_jh, R::cggl_cgthcx_th}),
        f(R::cggl_kccx, "库存查询", "cggl_kccx", "采购页的库存查询 TFkccxjh"),

        f(R::xsgl_spxs, "商品销售", "xsgl_spxs", "商品销售 TFlsxs；借货查询的新借货 TFjh"),
        f(R::xsgl_gkth, "顾客退货", "xsgl_gkth", "顾客退货 TFxsth；销售单据查询的退货；客户往来帐务的整单退货"),
        f(R::xsgl_wlzw, "往来帐务", "xsgl_wlzw", "客户往来帐务 TFkhwlzw（主窗口、顾客退货、商品销售、借货）"),
        f(R::xsgl_xsthcx, "销售/退货查询", "xsgl_xsthcx", "销售单据查询 TFxsthcx；销售、退货和借货窗口的单据列表",
          {R::xsgl_xsthcx_xs, R::xsgl_xsthcx_th}),
        f(R::xsgl_kccx, "库存查询", "xsgl_kccx", "销售页的库存查询和各页的当前库存 TFkccxjh"),
        f(R::xsgl_pos, "收银员POS销售", "xsgl_pos", "POS销售 TFposmain"),

        f(R::kcgl_kcdb, "库存调拔", "kcgl_kcdb", "库存调拨 TFkcdb；营业分析的调拨链接"),
        f(R::kcgl_kcpd, "库存盘点", "kcgl_kcpd", "库存盘点 TFkcpd"),
        f(R::kcgl_kcbsby, "库存报损报溢(修正库存)", "kcgl_kcbsby", "报损报溢 TFspbs"),
        f(R::kcgl_kcbjcx, "库存报警查询", "kcgl_kcbjcx", "库存报警 TFkcbj"),

        f(R::tjbb_ghsghtj, "供货商供货统计", "tjbb_ghsghtj", "供货商供货统计 TFwlzw"),
        f(R::tjbb_spcgtj, "商品采购统计", "tjbb_spcgtj", "商品采购统计 TFspcgtj；营业分析的采购链接"),
        f(R::tjbb_ywycgtj, "业务员采购统计", "tjbb_ywycgtj", "业务员采购统计 TFywycgtj"),
        f(R::tjbb_khxstj, "客户销售统计", "tjbb_khxstj", "客户销售统计 TFkhwlzw"),
        f(R::tjbb_spxstj, "商品销售统计", "tjbb_spxstj", "商品销售统计 TFxstj；营业分析的销售链接"),
        f(R::tjbb_ywyxstj, "业务员销售统计", "tjbb_ywyxstj", "业务员销售统计 TFygxs"),
        f(R::tjbb_kcspbdcx, "库存商品变动查询", "tjbb_kcspbdcx", "库存商品变动查询 TFkccxjh"),
        f(R::tjbb_kccbtj, "库存成本统计", "tjbb_kccbtj", "库存成本统计 TFkccb"),
        f(R::tjbb_yyfx, "营业分析", "tjbb_yyfx", "营业分析 TFyyfx"),
        f(R::tjbb_spxsph, "商品销售排行", "tjbb_spxsph", "商品销售排行 TFxsph；营业分析的排行链接"),

        f(R::rcgl_ghsgl, "供货商管理", "rcgl_ghsgl", "供货商管理 TFghsgl"),
        f(R::rcgl_khgl, "客户管理", "rcgl_khgl", "客户管理 TFkhgl"),
        f(R::rcgl_ywygl, "业务员管理", "rcgl_ywygl", "业务员管理 TFyggl"),
        f(R::rcgl_cwbbgl, "财务报表管理", "rcgl_cwbbgl", "财务报表管理 TFcw；营业分析的财务链接"),
        f(R::rcgl_khjhgl, "客户借货管理", "rcgl_khjhgl", "客户借货查询 TFjhcx"),
        f(R::rcgl_htgl, "合同管理", "rcgl_htgl", "合同管理 TFht"),

        f(R::qtcz_spxx, "商品信息", "qtcz_spxx", "商品信息 GoodsListWindow；各窗口的新增商品 GoodsDialog"),
        f(R::qtcz_ghsxx, "供货商信息", "qtcz_ghsxx", "供货商信息 SupplierListWindow；采购窗口的新增供货商 SupplierDialog"),
        f(R::qtcz_khxx, "客户信息", "qtcz_khxx", "客户信息 CustomerListWindow；销售窗口的新增客户 CustomerDialog"),
        f(R::qtcz_ygxx, "员工信息", "qtcz_ygxx", "员工信息 StaffListWindow"),
        f(R::qtcz_cksz, "仓库设置", "qtcz_cksz", "仓库设置 WarehouseListWindow"),
        f(R::qtcz_czysz, "操作员设置", "qtcz_czysz", "操作员设置 OperatorListWindow"),
        f(R::qtcz_qtsz, "其它设置", "qtcz_qtsz", "其它设置 OtherSettingsWindow"),
        f(R::qtcz_bfhf, "备份/恢复数据库", "qtcz_bfhf", "系统维护的备份/恢复 TFbfhf"),
        f(R::qtcz_ckrz, "查看日志", "qtcz_ckrz", "系统维护的查看日志 TFckrz"),
        f(R::qtcz_qcrz, "清除日志", "qtcz_qcrz", "日志窗口的清除日志"),
    };
}

// Relies on Column's enumerators running from 0 to 5 in the order of modules().
int indexOf(C column) { return static_cast<int>(column); }

} // namespace

const QList<Module> &modules()
{
    static const QList<Module> list{
        {C::cggl, 1, QStringLiteral("采购管理"), 5},  {C::xsgl, 2, QStringLiteral("销售管理"), 6},
        {C::kcgl, 3, QStringLiteral("库存管理"), 4},  {C::tjbb, 4, QStringLiteral("统计报表"), 10},
        {C::rcgl, 5, QStringLiteral("日常管理"), 6},  {C::qtcz, 6, QStringLiteral("其它操作"), 10},
    };
    return list;
}

const Module &module(C column) { return modules().at(indexOf(column)); }

const QList<Function> &allFunctions()
{
    static const QList<Function> list = buildFunctions();
    return list;
}

QList<Function> functions(C column)
{
    QList<Function> result;
    // Filters the shared table and keeps its order; a column with no entry yields an empty list.
    for (const Function &f : allFunctions()) {
        if (f.column == column)
            result.append(f);
    }
    return result;
}

QString &stringOf(RightsStrings &s, C column)
{
    switch (column) {
    case C::cggl: return s.cggl;
    case C::xsgl: return s.xsgl;
    case C::kcgl: return s.kcgl;
    case C::tjbb: return s.tjbb;
    case C::rcgl: return s.rcgl;
    case C::qtcz: return s.qtcz;
    }
    // Reached only for a value outside the six enumerators, and falls back to the qtcz string.
    return s.qtcz;
}

const QString &stringOf(const RightsStrings &s, C column)
{
    // The const_cast only lets the const overload reuse the switch; the result is returned as
    // const.
    return stringOf(const_cast<RightsStrings &>(s), column);
}

Checks checksFrom(const RightsStrings &strings)
{
    Checks checks;
    for (const Module &m : modules()) {
        const QString &s = stringOf(strings, m.column);
        ModuleChecks &c = checks.modules[indexOf(m.column)];
        // Each module starts with exactly functionCount unchecked entries, whatever the stored
        // length.
        c = ModuleChecks(m.functionCount, false);
        // Characters beyond functionCount are ignored; for example, "10" for cggl (five functions)
        // checks only the first function.
        for (int i = 0; i < m.functionCount && i < s.size(); ++i)
            c[i] = s.at(i) == u'1';
        // The node looks at the whole string: "11" for cggl checks the node although three of its
        // five functions stay unchecked, and an empty string leaves it unchecked.
        checks.moduleNode[indexOf(m.column)] = !s.contains(u'0') && s.contains(u'1');
    }
    return checks;
}

RightsStrings stringsFrom(const Checks &checks)
{
    RightsStrings strings;
    for (const Module &m : modules()) {
        const ModuleChecks &c = checks.modules[indexOf(m.column)];
        QString s;
        s.reserve(m.functionCount);
        for (int i = 0; i < m.functionCount; ++i)
            s += (i < c.size() && c.at(i)) ? u'1' : u'0';
        stringOf(strings, m.column) = s;
    }
    return strings;
}

RightsStrings allAllowed()
{
    RightsStrings strings;
    // For example, tjbb becomes ten "1" characters.
    for (const Module &m : modules())
        stringOf(strings, m.column) = QString(m.functionCount, u'1');
    return strings;
}

} // namespace lcjxc::RightsTable
