#pragma once

#include "engine/db/database.h"

#include <QString>

namespace lcjxc::test {

// Saved loss, surplus, split and bundle documents for the histories, written
// as the saves leave them. The period 2024-11-14 to 2024-12-14 holds:
//   losses   BS1 12-10 W1 张三: A 3 ("破损"), N 1 (a goods without category)
//            BS2 12-12 W2 李四: A 2
//            BSC 12-11 W1 system handler (the stocktake's correction): B 4
//            (BS3 on 10-01, outside)
//   surplus  BY202412050001 12-05 W1 张三 (the older number form, no
//            prices): A 1 ("盘点多出"), H 2 ("退回未登记")
//            BYC 12-06 W2 system handler: B 2
//   splits   CF1 12-03 W1 张三 main B "饼干" (2 at 10), lines A 4 at 5
//            CF2 12-04 W2 李四 main P colour "饼色"
//            CF3 12-05 W1 张三 main "饼X" (the id matches)
//            CF4 12-06 W1 张三 main A (no "饼" anywhere)
//            CF5 12-07 W1 system handler main B
//   bundle   KB1 12-08 W2 张三 main Q (initials "BINGQ", unit "箱",
//            model "大号", colour "红"), 3 at 7, lines A 1 at 21
struct StockHistoryFixture
{
    int w1 = 0;
    int w2 = 0;
    qint64 zhang = 0;
    qint64 li = 0;

    static StockHistoryFixture write(Database &db)
    {
        StockHistoryFixture f;
        f.w1 = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("W1")}));
        f.w2 = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("W2")}));
        f.zhang = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
        f.li = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("李四")});
        const qint64 category =
            db.insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, ?)"), {QStringLiteral("食品")});
        const auto goods = [&](const char *id, const char *name, const char *jm, const char *dw, const char *ggxh,
                               const char *ys, qint64 lbid) {
            db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, ggxh, ys, lbid) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(jm), QString::fromUtf8(dw),
                     QString::fromUtf8(ggxh), QString::fromUtf8(ys), lbid});
        };
        goods("A", "苹果", "PG", "个", "", "", category);
        goods("B", "饼干", "BG", "盒", "", "", category);
        goods("H", "梨", "L", "个", "", "", category);
        goods("N", "无类商品", "WLSP", "个", "", "", 999);
        goods("P", "面包", "MB", "个", "", "饼色", category);
        goods("饼X", "其他", "QT", "个", "", "", category);
        goods("Q", "礼盒", "BINGQ", "箱", "大号", "红", category);

        const auto header = [&](const char *table, const char *date, const char *id, const char *day, int ck,
                                qint64 jbr, const char *bz) {
            db.exec(QStringLiteral("INSERT INTO %1 (id, ck, %2, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, 'admin')")
                        .arg(QLatin1String(table), QLatin1String(date)),
                    {QString::fromLatin1(id), ck, QString::fromLatin1(day), jbr, QString::fromUtf8(bz)});
        };
        const auto line = [&](const char *table, const char *key, const char *doc, const char *goodsId, double sl,
                              double dj, const char *bz) {
            db.exec(QStringLiteral("INSERT INTO %1 (%2, spid, sl, bz, czy, dj, zje) VALUES (?, ?, ?, ?, 'admin', ?, ?)")
                        .arg(QLatin1String(table), QLatin1String(key)),
                    {QString::fromLatin1(doc), QString::fromUtf8(goodsId), sl, QString::fromUtf8(bz), dj, sl * dj});
        };
        header("bsd", "bsrq", "BS1", "2024-12-10", f.w1, f.zhang, "报损一");
        line("bssp", "bsid", "BS1", "A", 3, 2, "破损");
        line("bssp", "bsid", "BS1", "N", 1, 1, "");
        header("bsd", "bsrq", "BS2", "2024-12-12", f.w2, f.li, "");
        line("bssp", "bsid", "BS2", "A", 2, 2, "");
        header("bsd", "bsrq", "BSC", "2024-12-11", f.w1, 4, "盘点报损");
        line("bssp", "bsid", "BSC", "B", 4, 1, "");
        header("bsd", "bsrq", "BS3", "2024-10-01", f.w1, f.zhang, "");
        line("bssp", "bsid", "BS3", "A", 5, 2, "");
        header("byd", "byrq", "BY202412050001", "2024-12-05", f.w1, f.zhang, "旧单");
        line("bysp", "byid", "BY202412050001", "A", 1, 0, "盘点多出");
        line("bysp", "byid", "BY202412050001", "H", 2, 0, "退回未登记");
        header("byd", "byrq", "BYC", "2024-12-06", f.w2, 4, "");
        line("bysp", "byid", "BYC", "B", 2, 1, "");

        const auto main = [&](const char *table, const char *date, const char *id, const char *day, int ck,
                              const char *spid, double cbj, double sl, qint64 jbr) {
            db.exec(QStringLiteral("INSERT INTO %1 (id, ck, %2, spid, cbj, sl, jbr, czy, bz) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'admin', ?)")
                        .arg(QLatin1String(table), QLatin1String(date)),
                    {QString::fromLatin1(id), ck, QString::fromLatin1(day), QString::fromUtf8(spid), cbj, sl, jbr,
                     QString::fromLatin1(id) + QStringLiteral("备注")});
        };
        const auto part = [&](const char *table, const char *key, const char *doc, const char *spid, double dj,
                              double sl) {
            db.exec(QStringLiteral("INSERT INTO %1 (%2, spid, dj, sl, zje, czy) VALUES (?, ?, ?, ?, ?, 'admin')")
                        .arg(QLatin1String(table), QLatin1String(key)),
                    {QString::fromLatin1(doc), QString::fromUtf8(spid), dj, sl, dj * sl});
        };
        main("cfd", "cfrq", "CF1", "2024-12-03", f.w1, "B", 10, 2, f.zhang);
        part("cfsp", "cfid", "CF1", "A", 5, 4);
        main("cfd", "cfrq", "CF2", "2024-12-04", f.w2, "P", 3, 1, f.li);
        part("cfsp", "cfid", "CF2", "A", 3, 1);
        main("cfd", "cfrq", "CF3", "2024-12-05", f.w1, "饼X", 1, 1, f.zhang);
        main("cfd", "cfrq", "CF4", "2024-12-06", f.w1, "A", 1, 1, f.zhang);
        main("cfd", "cfrq", "CF5", "2024-12-07", f.w1, "B", 1, 1, 4);
        main("kbd", "kbrq", "KB1", "2024-12-08", f.w2, "Q", 7, 3, f.zhang);
        part("kbsp", "kbid", "KB1", "A", 21, 1);
        return f;
    }
};

} // namespace lcjxc::test
