/*
 * Maps each opener name of the main window to the right it checks and the window class it opens,
 * kept in one fixed array that is searched by name. ensureOpenerRight looks up the row and runs
 * ensureRight with its guard. Names missing from the table, and rows whose guard is null, pass
 * without any check.
 */
#include "openertable.h"

#include "app/common/rightscheck.h"

namespace lcjxc {

namespace {
using namespace Rights;
// Several openers share a window class, each with its own right: for example, three rows open
// TFkccxjh under three different guards. The guard, not the window, decides access.
const OpenerGuard kOpeners[] = {
    {"SpeedButton13Click", &cggl_cgjh, "PurchaseReceiptWindow"},
    {"SpeedButton15Click", &cggl_cgth, "TFcgth"},
    {"SpeedButton14Click", &cggl_wlzw, "TFwlzw"},
    {"SpeedButton16Click", &cggl_cgthcx, "TFcgjth"},
    {"SpeedButton17Click", &cggl_kccx, "TFkccxjh"},
    {"SpeedButton23Click", &xsgl_kccx, "TFkccxjh"},
    {"SpeedButton20Click", &xsgl_spxs, "TFlsxs"},
    {"SpeedButton22Click", &xsgl_gkth, "TFxsth"},
    {"SpeedButton19Click", &xsgl_wlzw, "TFkhwlzw"},
    {"SpeedButton21Click", &xsgl_xsthcx, "TFxsthcx"},
    {"TransparentButton2Click", &xsgl_pos, "TFposmain"},
    {"SpeedButton24Click", &kcgl_kcdb, "TFkcdb"},
    {"SpeedButton25Click", &kcgl_kcpd, "TFkcpd"},
    {"SpeedButton27Click", &kcgl_kcbsby, "TFspbs"},
    {"SpeedButton28Click", &kcgl_kcbjcx, "TFkcbj"},
    {"TransparentButton3Click", nullptr, "TFcf"},
    {"SpeedButton3Click", &tjbb_ghsghtj, "TFwlzw"},
    {"SpeedButton4Click", &tjbb_spcgtj, "TFspcgtj"},
    {"SpeedButton29Click", &tjbb_ywycgtj, "TFywycgtj"},
    {"SpeedButton30Click", &tjbb_khxstj, "TFkhwlzw"},
    {"SpeedButton2Click", &tjbb_spxstj, "TFxstj"},
    {"SpeedButton31Click", &tjbb_ywyxstj, "TFygxs"},
    {"SpeedButton32Click", &tjbb_kcspbdcx, "TFkccxjh"},
    {"SpeedButton33Click", &tjbb_kccbtj, "TFkccb"},
    {"SpeedButton34Click", &tjbb_yyfx, "TFyyfx"},
    {"SpeedButton35Click", &tjbb_spxsph, "TFxsph"},
    {"SpeedButton37Click", &rcgl_ghsgl, "TFghsgl"},
    {"SpeedButton38Click", &rcgl_khgl, "TFkhgl"},
    {"SpeedButton39Click", &rcgl_ywygl, "TFyggl"},
    {"SpeedButton40Click", &rcgl_cwbbgl, "TFcw"},
    {"SpeedButton36Click", &rcgl_khjhgl, "TFjhcx"},
    {"SpeedButton41Click", &rcgl_htgl, "TFht"},
    {"SpeedButton8Click", &qtcz_spxx, "GoodsListWindow"},
    {"SpeedButton9Click", &qtcz_ghsxx, "SupplierListWindow"},
    {"SpeedButton10Click", &qtcz_khxx, "CustomerListWindow"},
    {"SpeedButton11Click", &qtcz_ygxx, "StaffListWindow"},
    {"SpeedButton12Click", &qtcz_cksz, "WarehouseListWindow"},
    {"SpeedButton42Click", &qtcz_czysz, "OperatorListWindow"},
    {"SpeedButton1Click", &qtcz_qtsz, "OtherSettingsWindow"},
    {"SpeedButton43Click", nullptr, "TFxtwh"},
    {"ImgBtn1Click", nullptr, "TFdjcx"},
    {"SpeedButton6Click", nullptr, "LoginWindow"},
};
} // namespace

const OpenerGuard *openerGuard(const QString &opener)
{
    // The search is linear and the first row with the name wins, so a later duplicate name would
    // never be reached.
    for (const OpenerGuard &o : kOpeners) {
        // QLatin1String compares against the stored char name without building a QString for every
        // row.
        if (opener == QLatin1String(o.opener))
            return &o;
    }
    return nullptr;
}

bool ensureOpenerRight(QWidget *parent, const Context &context, const QString &opener)
{
    const OpenerGuard *o = openerGuard(opener);
    // An unknown opener is allowed, the same as an unguarded one: "SpeedButton43Click" has a null
    // guard, so it returns true and shows no box.
    if (!o || !o->guard)
        return true;
    return ensureRight(parent, context, *o->guard);
}

} // namespace lcjxc
