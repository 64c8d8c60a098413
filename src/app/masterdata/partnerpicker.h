#pragma once

#include "engine/accounts/partners.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// The pop-up under a partner field that chooses one partner by incremental
// search over id, name, pinyin code, contact, telephone and address.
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

    PartnerKind kind() const { return m_kind; }
    // The partner chosen (after Accepted); the current row before.
    std::optional<PartnerRow> chosenPartner() const;
    qint64 chosenId() const;
    QString chosenName() const;

    DataGrid *grid() const { return m_grid; }

    // The buttons: "确定(F5)", "新增(F8)", "修改(F9)".
    void choose();
    void addPartner();
    void modifyPartner();

protected:
    PartnerPicker(Context &context, PartnerKind kind, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void selectId(qint64 id);

    Context &m_context;
    PartnerKind m_kind;
    QLineEdit *m_search = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
    QPushButton *m_add = nullptr;
    QList<PartnerRow> m_rows;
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
