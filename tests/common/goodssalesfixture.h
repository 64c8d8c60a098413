#pragma once

#include <QString>

namespace lcjxc {
class Database;
} // namespace lcjxc

namespace lcjxc::test {

// The goods sales of March 2024, written straight into the tables the
// statistics read (headers, lines and the line journal), in warehouse
// "一号仓" by handler "李四":
//   categories 饮料 (id 1: goods G "苹果汁" and K "矿泉水") and 食品 (id 2:
//   goods H "饼干");
//   receipts: G from 甲供货商 (January) and 乙供货商 (February), K from
//   甲供货商 (January, and 10 for 50 on 1 March); H never bought;
//   XS1 (2024-03-05, 客户一): 2 G for 60, profit 20;
//   XS2 (2024-03-06, 客户一): 1 H for 10, profit 4;
//   XS3 (2024-03-07, 客户二): 3 K for 30, profit 6;
//   XT1 (2024-03-08, 客户一): 1 G back for 30 (journal −1, −30, profit −10).
struct GoodsSalesFixture
{
    static constexpr qint64 SupplierA = 21;
    static constexpr qint64 SupplierB = 22;
    static constexpr qint64 Customer1 = 31;
    static constexpr qint64 Customer2 = 32;
    static inline const QString Xs1 = QStringLiteral("XS2403050010001");
    static inline const QString Xs2 = QStringLiteral("XS2403060010001");
    static inline const QString Xs3 = QStringLiteral("XS2403070010001");
    static inline const QString Xt1 = QStringLiteral("XT2403080010001");

    static void write(Database &db);
};

} // namespace lcjxc::test
