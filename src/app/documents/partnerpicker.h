#pragma once

#include "engine/accounts/partners.h"

#include <QDialog>

#include <optional>

namespace lcjxc {

class Context;
class DataGrid;
class PartnerSearchList;

// The pop-up under a partner field that chooses one partner by incremental
// search over id, name, pinyin code, contact, telephone and address (the
// search list of the document windows' panels, in a dialog of its own).
//
//   SupplierPicker picker(context, this);
//   picker.placeUnder(ui.Edit2);
//   if (picker.exec() == QDialog::Accepted) {
//       supplierId = picker.chosenId();
//       ui.Edit2->setText(picker.chosenName());
//   }
class PartnerPicker : public QDialog
{
    Q_OBJECT
public:
    // Left edge 200 pixels left of the field's, top at the field's bottom.
    void placeUnder(QWidget *field);
    // "新增(F8)" is hidden and off unless an opener switches it on.
    void setAddEnabled(bool enabled);
    // Starts with a text in the search field (and the list it finds).
    void setSearchText(const QString &text);

    PartnerKind kind() const;
    // The partner chosen (after Accepted); the current row before.
    std::optional<PartnerRow> chosenPartner() const;
    qint64 chosenId() const;
    QString chosenName() const;

    DataGrid *grid() const;

    // The buttons: "确定(F5)", "新增(F8)", "修改(F9)".
    void choose();
    void addPartner();
    void modifyPartner();

protected:
    PartnerPicker(Context &context, PartnerKind kind, QWidget *parent);

private:
    PartnerSearchList *m_list = nullptr;
    std::optional<PartnerRow> m_chosen;
};

// SupplierPicker "查询供货商": the supplier picker.
class SupplierPicker : public PartnerPicker
{
    Q_OBJECT
public:
    explicit SupplierPicker(Context &context, QWidget *parent = nullptr);
};

// CustomerPicker "查询客户": the customer picker.
class CustomerPicker : public PartnerPicker
{
    Q_OBJECT
public:
    explicit CustomerPicker(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc
