/*
 * Opens the master-data windows. Each opener builds a modal window on the stack, prepares it, runs
 * exec and frees it when the function returns; most of them show engine errors as messages. The
 * goods list differs: while a goods chooser for new databases is installed and no trade documents
 * exist yet, the chooser runs instead of the list.
 */
#include "openers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/rightscheck.h"
#include "app/masterdata/contractmanager.h"
#include "app/masterdata/goodslist.h"
#include "app/masterdata/partnerlist.h"
#include "app/masterdata/partnermanagement.h"
#include "app/masterdata/staffmanagement.h"
#include "app/masterdata/staffwindows.h"
#include "app/masterdata/warehousewindows.h"
#include "engine/masterdata/goods.h"
#include "engine/shell/context.h"

namespace lcjxc {

namespace {

GoodsChooser &chooser()
{
    // Empty until setNewDatabaseGoodsChooser installs a chooser; shared by every call.
    static GoodsChooser c;
    return c;
}

} // namespace

void setNewDatabaseGoodsChooser(GoodsChooser c)
{
    chooser() = std::move(c);
}

void openGoodsListFirst(QWidget *parent, Context &context, int limit)
{
    try {
        BusyCursor busy;
        GoodsListWindow list(context, parent);
        list.showFirstGoods(limit);
        // The busy cursor is released before exec, so the modal session runs with the normal
        // cursor.
        busy.release();
        list.exec();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
}

void openGoodsList(QWidget *parent, Context &context)
{
    if (chooser()) {
        // Documents are counted only while a chooser is installed; without one the list always
        // opens.
        int documents = 0;
        try {
            documents = Goods::tradeDocumentCount(context.db());
        } catch (const EngineError &e) {
            Messages::info(parent, e.message());
            return;
        }
        if (documents == 0) {
            chooser()(parent, context);
            return;
        }
    }
    // Opens with at most 500 goods shown.
    openGoodsListFirst(parent, context, 500);
}

QString addGoodsFrom(QWidget *parent, Context &context, GoodsDialog::Caller caller)
{
    // Without the right, nothing opens and the empty number is returned, the same as a cancel.
    if (!ensureRight(parent, context, Rights::qtcz_spxx))
        return {};
    try {
        GoodsDialog dialog(context, parent);
        dialog.prepareAdd(caller);
        if (dialog.exec() == QDialog::Accepted)
            return dialog.savedGoodsId();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
    return {};
}

void openWarehouseList(QWidget *parent, Context &context)
{
    try {
        BusyCursor busy;
        WarehouseListWindow list(context, parent);
        list.showAll();
        busy.release();
        list.exec();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
}

namespace {

// Windows that prepare themselves: created, shown modally, freed.
template <typename Window>
void showModal(QWidget *parent, Context &context)
{
    // No error is caught here, so an EngineError from the window reaches the caller.
    Window window(context, parent);
    window.exec();
}

} // namespace

void openSupplierList(QWidget *parent, Context &context)
{
    showModal<SupplierListWindow>(parent, context);
}

void openCustomerList(QWidget *parent, Context &context)
{
    showModal<CustomerListWindow>(parent, context);
}

void openStaffList(QWidget *parent, Context &context)
{
    showModal<StaffListWindow>(parent, context);
}

void openSupplierManagement(QWidget *parent, Context &context)
{
    showModal<SupplierManagementWindow>(parent, context);
}

void openCustomerManagement(QWidget *parent, Context &context)
{
    showModal<CustomerManagementWindow>(parent, context);
}

void openStaffManagement(QWidget *parent, Context &context)
{
    showModal<StaffManagementWindow>(parent, context);
}

void openContractManager(QWidget *parent, Context &context)
{
    // No catch either: an EngineError from showKinds or exec reaches the caller.
    BusyCursor busy;
    ContractManagerWindow window(context, parent);
    window.showKinds();
    busy.release();
    window.exec();
}

} // namespace lcjxc
