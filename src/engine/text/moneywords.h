#pragma once

#include "engine/db/money.h"

#include <QString>

namespace lcjxc {

// An amount in Chinese capital money words (大写金额) for document prints:
// 1234.56 gives "壹仟贰佰叁拾肆元伍角陆分", 12 gives "壹拾贰元整", -50 gives
// "负伍拾元整". Digits past the second decimal are dropped (3.456 gives
// "叁元肆角伍分"). Amounts under one yuan read without a yuan part: 0.50 gives
// "伍角", 0.05 "伍分"; zero gives "零元整".
QString DXRmb(Money amount);

} // namespace lcjxc
