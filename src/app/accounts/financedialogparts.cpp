/*
 * Builds the rows of the finance hub's small dialogs into a caller's grid, and fills and checks
 * their lists. Each add*Row wrapper creates its field owned by `owner` and hands it to one shared
 * template, which places a caption and the field. The wrapper then tunes the field for its role.
 * refuseInput is the one place here that reports a refused entry, and staffChosen is built on it.
 */
#include "financedialogparts.h"

#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/textlimits.h"
#include "engine/accounts/cashjournal.h"
#include "engine/masterdata/staff.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lcjxc {

namespace {

// Takes the field already created, so each wrapper gets its own field type back without a cast.
// Both the caption label and the field get their object names here.
template <typename Field>
Field *addRow(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *captionName,
              const char *name, Field *field)
{
    auto *label = new QLabel(caption, owner);
    label->setObjectName(QLatin1String(captionName));
    grid->addWidget(label, row, 0, Qt::AlignRight);
    field->setObjectName(QLatin1String(name));
    grid->addWidget(field, row, 1);
    return field;
}

} // namespace

MoneyEdit *addAmountRow(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *captionName,
                        const char *name)
{
    auto *amount = addRow(owner, grid, row, caption, captionName, name, new MoneyEdit(owner));
    amount->setBlankAllowed(true);
    return amount;
}

QComboBox *addListRow(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *captionName,
                      const char *name)
{
    return addRow(owner, grid, row, caption, captionName, name, new QComboBox(owner));
}

QLineEdit *addRemarkRow(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *captionName,
                        const char *name, const TextField &field)
{
    auto *remark = addRow(owner, grid, row, caption, captionName, name, new QLineEdit(owner));
    limitLength({{remark, field}});
    return remark;
}

void fillStaff(Database &db, QComboBox *staff)
{
    // Cleared first so that a second fill does not list the names twice. The index of -1 leaves no
    // member chosen, which staffChosen then refuses.
    staff->clear();
    for (const StaffRow &member : Staff(db).all())
        staff->addItem(member.name);
    staff->setCurrentIndex(-1);
}

void fillAccounts(Database &db, QComboBox *accounts)
{
    accounts->clear();
    accounts->addItems(CashAccounts::names(db));
    // With no accounts the index stays -1 instead of pointing at a row that is not there.
    accounts->setCurrentIndex(accounts->count() > 0 ? 0 : -1);
}

void refuseInput(QWidget *field, const QString &text)
{
    // The box is parented to the field's top-level window, so it belongs to the dialog that holds
    // the field. The focus is set after the box is shown.
    Messages::info(field->window(), text);
    field->setFocus();
}

bool staffChosen(QComboBox *staff)
{
    if (staff->currentIndex() >= 0)
        return true;
    refuseInput(staff, QStringLiteral("请选择经办人！"));
    return false;
}

} // namespace lcjxc
