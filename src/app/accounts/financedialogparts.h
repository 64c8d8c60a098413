#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace lcjxc {

class Database;
class MoneyEdit;
struct TextField;

// What the finance hub's small dialogs (expense and income, payout and
// pay-in, fixed assets) are built from. Each row is a right-aligned caption
// named `captionName` in column 0 and the field in column 1.

// The amount field: empty until the operator types, so an amount never
// typed can be told from 0.
MoneyEdit *addAmountRow(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *captionName,
                        const char *name);
// A drop-down list (no typing) of names.
QComboBox *addListRow(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *captionName,
                      const char *name);
// The remark, as long as `field` takes.
QLineEdit *addRemarkRow(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *captionName,
                        const char *name, const TextField &field);

// Every staff member but the system handler, in table order; none chosen.
void fillStaff(Database &db, QComboBox *staff);
// Every cash and bank account in table order; the first chosen.
void fillAccounts(Database &db, QComboBox *accounts);

// A refused input: the system's box ("系统信息") and the focus on the field.
void refuseInput(QWidget *field, const QString &text);
// "请选择经办人！" when no staff member is chosen; true when one is.
bool staffChosen(QComboBox *staff);

} // namespace lcjxc
