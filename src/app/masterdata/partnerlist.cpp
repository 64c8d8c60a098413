/*
 * Builds the supplier and customer list windows and their search dialogs. PartnerSearchDialog
 * turns its four text fields into a PartnerSearch. PartnerListWindow configures the shared
 * RecordListWindow with the grid columns, the loaders for all rows and for a search, the editor,
 * the removal, and the printed columns, then loads the first rows. The kind chosen by the subclass
 * selects the object names, captions, column keys and the Partners tables that each closure reads.
 */
#include "partnerlist.h"

#include "app/common/datagrid.h"
#include "app/common/windowparts.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnermodel.h"
#include "engine/shell/context.h"

#include <QLineEdit>

namespace lcjxc {

// --- Search dialog -----------------------------------------------------------

PartnerSearchDialog::PartnerSearchDialog(PartnerKind kind, QWidget *parent)
    : FieldSearchDialog(kind == PartnerKind::Supplier ? QStringLiteral("Fghscx") : QStringLiteral("Fkhcx"),
                        kind == PartnerKind::Supplier ? QStringLiteral("供货商查找") : QStringLiteral("客户查找"),
                        {kind == PartnerKind::Supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："),
                         QStringLiteral("联系人："), QStringLiteral("联系电话："), QStringLiteral("联系地址：")},
                        parent)
{
    // Only the name field, field 0, gets the tooltip saying it accepts a name or its pinyin code.
    field(0)->setToolTip(kind == PartnerKind::Supplier ? QStringLiteral("可以输入供货商名称或拼音简码")
                                                       : QStringLiteral("可以输入客户名称或拼音简码"));
}

PartnerSearch PartnerSearchDialog::criteria() const
{
    // Fields are read by position in the order the captions were given: 0 name, 1 contact, 2
    // phone, 3 address.
    return PartnerSearch{text(0), text(1), text(2), text(3)};
}

// --- List window -------------------------------------------------------------

PartnerListWindow::PartnerListWindow(Context &context, PartnerKind kind, QWidget *parent)
    : RecordListWindow(context, parent)
{
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("Fghsxx") : QStringLiteral("Fkhxx"));
    setWindowTitle(supplier ? QStringLiteral("供货商信息") : QStringLiteral("客户信息"));
    addListTools();
    // The name column counts rows in its footer (合计：#), the amount column is formatted as money
    // and summed, and the default flag shows as a check box.
    grid()->setColumns({
        GridColumn(QString::fromLatin1(supplier ? "ghsmc" : "khmc"),
                   supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 160)
            .count(QStringLiteral("合计：#")),
        GridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("lwje"), supplier ? QStringLiteral("我方应付金额") : QStringLiteral("我方应收金额"), 100)
            .amount()
            .sum(),
        GridColumn(QStringLiteral("lxdz"), QStringLiteral("联系地址"), 160),
        GridColumn(QString::fromLatin1(supplier ? "mrghs" : "mrkh"),
                   supplier ? QStringLiteral("默认供货商") : QStringLiteral("默认客户"), 70)
            .checkBox(),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 120),
    });
    // Column widths are remembered in the context's ini.
    grid()->rememberWidths(&context.ini());
    resize(820, 480);
    centreOnScreen(this);

    // The closures hold the database by reference, so it must outlive the window. Each closure
    // builds a Partners object of this kind when called and turns its rows with partnerRow.
    Database &db = context.db();
    setRows(partnerFields(kind), [&db, kind] { return rowsOf(Partners(db, kind).all(), partnerRow); });
    auto search = [&db, kind](const PartnerSearch &s) { return rowsOf(Partners(db, kind).search(s), partnerRow); };
    // Both search dialogs produce a PartnerSearch, so the same search closure serves either kind.
    if (supplier)
        setSearch<SupplierSearchDialog>(search);
    else
        setSearch<CustomerSearchDialog>(search);
    // Adding and modifying go through runPartnerDialog, where id 0 means add. It returns 0 when
    // nothing was saved.
    setEditor([this, kind](qint64 id) { return runPartnerDialog(this->context(), kind, id, this); });
    // The confirmation text names the kind. The removal closure deletes through a Partners object
    // of that kind.
    setRemoval(supplier ? QStringLiteral("是否要删除该供货商信息?") : QStringLiteral("是否要删除该客户信息?"),
               [&db, kind](qint64 id) { Partners(db, kind).remove(id); });
    // The printout leaves out the amount and default-flag columns that the grid shows.
    setPrintedColumns({{supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc"),
                        supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称")},
                       {QStringLiteral("lxr"), QStringLiteral("联系人")},
                       {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                       {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
                       {QStringLiteral("bz"), QStringLiteral("备注")}});
    // Rows are loaded once at construction, after every loader is in place.
    reload();
}

} // namespace lcjxc
