#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace lcjxc {

class Context;
class DataGrid;
class DocumentLinesGroup;
class SearchPopup;
class ItemListView;
class QueryModel;

// Everything about one supplier or customer on one screen: the search, the
// card with its account summary, its documents with their lines, the remark,
// the contact log and the contracts. The twins differ in their texts and
// tables only (PartnerKind).
class PartnerManagementWindow : public QDialog
{
    Q_OBJECT
public:
    PartnerKind kind() const { return m_kind; }
    // The chosen partner; 0 while none is chosen.
    qint64 partnerId() const { return m_partnerId; }

    // Search field change: the partners matching the text, in the pop-up.
    void search(const QString &text);
    // "查询": every partner in the pop-up.
    void listAll();
    void choosePartner(qint64 id);
    // "查看单据": the print preview of the selected document.
    void showDocument();
    // "供货商帐务" / "客户帐务", "查看帐务情况": the running account of the
    // chosen partner by its name (F2); afterwards the documents list (every
    // payment row as paid) and the contact log are read again.
    void openAccount();
    // "保存" of the remark.
    void saveRemark();
    // The contact log's "增加", "修改", "删除".
    void addContact();
    void modifyContact();
    void deleteContact();
    // The contract menu's "增加合同", "修改合同", "删除合同".
    void addContract();
    void modifyContract();
    void deleteContract();
    // "供货商管理" / "客户管理": the partner list, after the right check.
    void openPartnerList();

protected:
    PartnerManagementWindow(Context &context, PartnerKind kind, QWidget *parent);

private:
    QString noun() const;
    bool requirePartner();
    void showLines(int row);
    void loadContacts();
    void loadContracts();
    void contractSelected(int row);
    void tabChanged(int index);

    Context &m_context;
    PartnerKind m_kind;
    qint64 m_partnerId = 0;
    QLineEdit *m_search = nullptr;
    SearchPopup *m_popup = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_contact = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_paid = nullptr;
    QLabel *m_differenceCaption = nullptr;
    QLabel *m_difference = nullptr;
    QToolButton *m_accountLink = nullptr;
    QTabWidget *m_tabs = nullptr;
    DataGrid *m_documents = nullptr;
    QueryModel *m_documentsModel = nullptr;
    DocumentLinesGroup *m_lines = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    DataGrid *m_contacts = nullptr;
    QueryModel *m_contactsModel = nullptr;
    ItemListView *m_contracts = nullptr;
    QMenu *m_contractMenu = nullptr;
    QLabel *m_contractName = nullptr;
    QLabel *m_contractDate = nullptr;
    QLabel *m_contractHandler = nullptr;
};

// SupplierManagementWindow "供货商管理".
class SupplierManagementWindow : public PartnerManagementWindow
{
    Q_OBJECT
public:
    explicit SupplierManagementWindow(Context &context, QWidget *parent = nullptr)
        : PartnerManagementWindow(context, PartnerKind::Supplier, parent)
    {
    }
};

// CustomerManagementWindow "客户管理".
class CustomerManagementWindow : public PartnerManagementWindow
{
    Q_OBJECT
public:
    explicit CustomerManagementWindow(Context &context, QWidget *parent = nullptr)
        : PartnerManagementWindow(context, PartnerKind::Customer, parent)
    {
    }
};

// The contract list's view menu "查看" with its four radio entries; shared
// with the contract manager.
QMenu *addViewMenu(QMenu *menu, ItemListView *list);

} // namespace lcjxc
