#pragma once

#include "app/common/recordlistwindow.h"
#include "app/masterdata/searchdialog.h"
#include "engine/accounts/partners.h"

#include <QDialog>

namespace lcjxc {

class Context;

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
    explicit SupplierSearchDialog(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Supplier, parent) {}
};

// CustomerSearchDialog "客户查找".
class CustomerSearchDialog : public PartnerSearchDialog
{
    Q_OBJECT
public:
    explicit CustomerSearchDialog(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Customer, parent) {}
};

// The list of all suppliers or customers with add, modify, delete, search,
// show all, print and close. The amount column shows debt positive.
class PartnerListWindow : public RecordListWindow
{
    Q_OBJECT
protected:
    PartnerListWindow(Context &context, PartnerKind kind, QWidget *parent);
};

// SupplierListWindow "供货商信息".
class SupplierListWindow : public PartnerListWindow
{
    Q_OBJECT
public:
    explicit SupplierListWindow(Context &context, QWidget *parent = nullptr)
        : PartnerListWindow(context, PartnerKind::Supplier, parent)
    {
    }
};

// CustomerListWindow "客户信息".
class CustomerListWindow : public PartnerListWindow
{
    Q_OBJECT
public:
    explicit CustomerListWindow(Context &context, QWidget *parent = nullptr)
        : PartnerListWindow(context, PartnerKind::Customer, parent)
    {
    }
};

} // namespace lcjxc
