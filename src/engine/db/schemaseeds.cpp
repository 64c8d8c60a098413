#include "schemaseeds.h"

#include "database.h"
#include "money.h"

#include <array>

namespace lcjxc::schema {

namespace {

struct FunctionKey
{
    const char16_t *name;
    int key; // Windows virtual-key code; 0 none
};

// The point-of-sale functions in id order with their first keys. Hold and
// resume get F6 and F7: a letter types into the goods number field and would
// never reach them, and the window's own keys (F5, Space, Esc, Enter, the
// arrows) and the customer panel's (F2, F4, F5, F8, F9) leave these free.
constexpr std::array<FunctionKey, 11> FunctionKeys{{
    {u"付款", 111},        // numeric-pad divide
    {u"数量", 107},        // numeric-pad add
    {u"锁机", 0},
    {u"钱箱", 109},        // numeric-pad subtract
    {u"挂单", 117},        // F6
    {u"解挂", 118},        // F7
    {u"换班", 0},
    {u"删除", 46},         // Delete
    {u"全清", 34},         // Page Down
    {u"定义键盘", 0},
    {u"已选商品数量", 115}, // F4
}};

const char16_t *const Tips[] = {
    u"同一个操作员不可以同时在不同的机器上登录，因为系统要记录下一些操作的操作员。单据的单号中也有操作员的编号，如果同时登录可能会造成单据号的重复。",
    u"商品的自动编号规则：例如商品编号5400012，其中54是该商品的类别号，00012是该类商品的序号，由00001开始向后排。",
    u"把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开采购进货窗口，供货商名称显示的将是默认供货商，仓库显示的也将是默认仓库。",
    u"普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。",
    u"普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。",
    u"经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员工。",
    u"在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。",
    u"在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“商品信息”按钮，在出现的窗口中选择建立商品期初帐。",
    u"系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。",
    u"在增加供货商或客户时可以输入期初应付或期初应收金额，如果该供货商或客户发生了业务将不能再修改期初应付或期初应收金额。",
    u"系统对商品成本价，采用加权平均算法!",
    u"在系统设置的“其它设置”中可以设置远程访问端口，局域网内其它机器上的浏览器输入服务器的地址和该端口，即可查询商品库存情况。",
    u"在统计报表中点击\"供应商统计\",可以查询供货商的供货情况,帐务情况以及该供货商所供商品的销售情况!",
    u"在统计报表中点击\"客户销售统计\",可以查询客户的帐务情况以及该客户的商品销售情况!",
    u"在统计报表中点击\"商品销售统计\",可以查询不同商品的销售情况,包括销售数量,利润和毛利率等!",
    u"在统计报表中点击\"商品销售排行\",可以以列表和图表形式显示不同商品的销售排行情况,排行内容包括销售数量,销售总金额,利润和毛利率等!",
    u"在统计报表中点击\"营业分析\",可以查询不同时间段内的营业状况,包括商品的采购,销售,调拨,报损报溢等!",
};

void seedVersion30(Database &db)
{
    const QString empty = QStringLiteral("");
    db.exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("01"), QStringLiteral("admin"), empty, empty});
    // The built-in operator may do everything; the sixth sales position (the
    // point of sale) comes with version 46.
    db.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("01"), QStringLiteral("11111"), QStringLiteral("11111"), QStringLiteral("1111"),
             QStringLiteral("1111111111"), QStringLiteral("111111"), QStringLiteral("1111111111")});
    db.exec(QStringLiteral("INSERT INTO xtcs (cgdj, xsdj, xgdj, xs, ysdh, spbh, ct, xt) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {0, 0, false, false, false, false, false, false});
    db.exec(QStringLiteral("INSERT INTO gsxx (gsmc, gsjc, lxdh, lxdz) VALUES (?, ?, ?, ?)"), {empty, empty, empty, empty});
    db.exec(QStringLiteral("INSERT INTO bf (zdbf, sj, lj) VALUES (?, ?, ?)"), {false, 0, empty});
    db.exec(QStringLiteral("INSERT INTO ghsxx (id, ghsmc, jm) VALUES (?, ?, ?)"),
            {2, QStringLiteral("普通供货商"), QStringLiteral("PTGHS")});
    db.exec(QStringLiteral("INSERT INTO khxx (id, khmc, jm) VALUES (?, ?, ?)"),
            {11, QStringLiteral("普通客户"), QStringLiteral("PTKH")});
    db.exec(QStringLiteral("INSERT INTO ygxx (id, ygmc, jm) VALUES (?, ?, ?)"),
            {4, QStringLiteral("系统"), QStringLiteral("XT")});
}

void seedVersion37(Database &db)
{
    db.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("现金"), QStringLiteral("现金"), Money(), QStringLiteral("")});
    db.exec(QStringLiteral("INSERT INTO gdzc (qcje, ljje) VALUES (?, ?)"), {Money(), Money()});
}

void seedVersion46(Database &db)
{
    db.exec(QStringLiteral("UPDATE qx SET xsgl = xsgl || ? WHERE czyid = ?"), {QStringLiteral("1"), QStringLiteral("01")});
    db.exec(QStringLiteral("UPDATE qx SET xsgl = xsgl || ? WHERE czyid <> ?"), {QStringLiteral("0"), QStringLiteral("01")});
    int id = 0;
    for (const FunctionKey &k : FunctionKeys)
        db.exec(QStringLiteral("INSERT INTO gnb (id, gn, jz) VALUES (?, ?, ?)"), {++id, QString::fromUtf16(k.name), k.key});
}

void seedVersion58(Database &db)
{
    int id = 0;
    for (const QString &tip : tips()) {
        ++id;
        db.exec(QStringLiteral("INSERT INTO mryt (id, ts, state) VALUES (?, ?, ?)"), {id, tip, id == 1});
    }
}

void seedVersion60(Database &db)
{
    // A type already kept under the same name is not added a second time:
    // the finance report joins the expense rows with the types by name.
    const QList<QPair<QString, int>> types{{QStringLiteral("商品报损支出"), 0}, {QStringLiteral("商品报溢收入"), 1}};
    for (const auto &[name, direction] : types) {
        db.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) "
                               "SELECT CAST(? AS VARCHAR(200)), CAST(? AS INTEGER), CAST(? AS VARCHAR(200)) "
                               "WHERE NOT EXISTS (SELECT 1 FROM fylx WHERE lxmc = ?)"),
                {name, direction, QStringLiteral(""), name});
    }
}

} // namespace

void insertNewDatabaseRows(Database &db)
{
    // The general customer and supplier are the defaults, so that the sale,
    // the receipt and the point of sale open with a partner; cash is the
    // first payment method of the vouchers.
    db.exec(QStringLiteral("UPDATE khxx SET mrkh = ? WHERE id = ?"), {true, 11});
    db.exec(QStringLiteral("UPDATE ghsxx SET mrghs = ? WHERE id = ?"), {true, 2});
    db.exec(QStringLiteral("INSERT INTO fkfs (fkfs) VALUES (?)"), {QStringLiteral("现金")});
}

QStringList functionKeyNames()
{
    QStringList out;
    for (const FunctionKey &k : FunctionKeys)
        out << QString::fromUtf16(k.name);
    return out;
}

QStringList tips()
{
    QStringList out;
    for (const char16_t *tip : Tips)
        out << QString::fromUtf16(tip);
    return out;
}

void insertSeedRows(Database &db, int version)
{
    switch (version) {
    case 30:
        seedVersion30(db);
        break;
    case 37:
        seedVersion37(db);
        break;
    case 46:
        seedVersion46(db);
        break;
    case 58:
        seedVersion58(db);
        break;
    case 60:
        seedVersion60(db);
        break;
    default:
        break;
    }
}

} // namespace lcjxc::schema
