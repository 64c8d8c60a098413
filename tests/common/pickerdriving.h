#pragma once

#include "engine/db/money.h"

#include <QList>
#include <qnamespace.h>
#include <QString>

#include <optional>

class QWidget;

namespace lcjxc::test {

// The goods item dialog that opens next, given the quantity (and the price,
// when one is given) and confirmed.
void answerItemDialog(const QString &quantity, std::optional<Money> price = std::nullopt);

// One goods staged in a goods picker.
struct PickedGoods
{
    QString goods;    // the goods number
    QString quantity; // as typed into the item dialog
    std::optional<Money> price = std::nullopt;
};

// Opens the goods picker of a document window with `key` (F2) pressed at
// the window, stages each goods by its number through its item dialog and
// confirms the picker with F5, as the operator does; the window has the
// focus again afterwards. The test fails when the picker never comes or
// stages nothing.
void pickGoods(QWidget *window, const QList<PickedGoods> &goods, Qt::Key key = Qt::Key_F2);

} // namespace lcjxc::test
