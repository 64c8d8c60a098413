#pragma once

#include "app/masterdata/searchdialog.h"
#include "engine/accounts/partners.h"

#include <QDialog>

#include <optional>

namespace lcjxc {

class ListReport;

class Context;
class DataGrid;
class QueryModel;

// The search dialog of a partner list: name or pinyin code, contact,
// telephone and address, each matched as a part of the column.
class PartnerSearchDialog : public FieldSearchDialog
{
    Q_OBJECT
public:
    PartnerSearch criteria() const;

protected:
    PartnerSearchDialog(PartnerKind kind, QWidget *parent);
};

// SupplierSearchDialog "供货商查找".
class SupplierSearchDialog : public PartnerSearchDialog
{
    Q_OBJECT
public:
    explicit SupplierSearchDialog(QWidget *parent = nullptr);
};

// CustomerSearchDialog "客户查找".
class CustomerSearchDialog : public PartnerSearchDialog
{
    Q_OBJECT
public:
    explicit CustomerSearchDialog(QWidget *parent = nullptr);
};

// The list of all suppliers or customers with add, modify, delete, search,
// show all, print and close. The amount column shows debt positive.
class PartnerListWindow : public QDialog
{
    Q_OBJECT
public:
    DataGrid *grid() const { return m_grid; }
    // The partner of the current row (0: the list is empty).
    qint64 currentId() const;
    // Puts the row of a partner current, when it is listed.
    bool selectPartner(qint64 id);

    // The toolbar.
    void addPartner();
    void modifyPartner();
    void deletePartner();
    void searchPartners();
    void showAll();
    void printList();
    // What "打印" previews: the title, the print date and per partner its
    // name, contact, telephone, address and remark.
    ListReport printedList() const;

protected:
    PartnerListWindow(Context &context, PartnerKind kind, QWidget *parent);

private:
    void reload();

    Context &m_context;
    PartnerKind m_kind;
    std::optional<PartnerSearch> m_search;
    QList<PartnerRow> m_rows;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
};

// SupplierListWindow "供货商信息".
class SupplierListWindow : public PartnerListWindow
{
    Q_OBJECT
public:
    explicit SupplierListWindow(Context &context, QWidget *parent = nullptr);
};

// CustomerListWindow "客户信息".
class CustomerListWindow : public PartnerListWindow
{
    Q_OBJECT
public:
    explicit CustomerListWindow(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc
