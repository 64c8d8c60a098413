#include "salessetup.h"

namespace lcjxc {

PartnerDocumentSetup customerDocumentSetup()
{
    PartnerDocumentSetup s;
    s.counter = StaffCounter::Sales;
    s.numberCaptionName = "Label6";
    s.partnerKind = PartnerKind::Customer;
    s.partner.panel.list.caption = "Label21";
    s.warehouseCaption.text = QStringLiteral("出货仓库：");
    s.remarkCaption.name = "Label10";
    s.pickButton.text = QStringLiteral("添加商品(F2)");
    s.menus.print.menu = "PopupMenu3";
    s.menus.partnerMenu = "PopupMenu1";
    s.menus.lines.menu = "PopupMenu2";
    // The running account comes with its own window; until then its entry
    // stays disabled. Each window switches on the two queries.
    s.partnerDetails = QStringLiteral("客户详细信息");
    s.laterEntries = {{"N32", QStringLiteral("客户往来帐务"), QStringLiteral("客户往来帐务窗口尚未提供")},
                      {"N33", QStringLiteral("消费信息查询")},
                      {"N34", QStringLiteral("退货信息查询")}};
    s.partnerSubmenu = QStringLiteral("客户信息");
    return s;
}

} // namespace lcjxc
