/*
 * Exercises Partners, the supplier and customer list, together with the opening records that
 * Payments writes and the balances PartnerBalances stores. init gives each test a fresh TestDb, so
 * every case starts with the reserved general partner and no business. Tests add partners through
 * card(), then check the stored rows, balances, voucher numbers and InputError refusals. Most
 * cases run once per PartnerKind, because suppliers and customers differ in tables, balance sign,
 * journal rows and messages.
 */
#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/accounts/partners.h"
#include "engine/text/pinyin.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

// Registering PartnerKind with the meta-type system lets QTest::addColumn and QFETCH carry it in
// data rows.
Q_DECLARE_METATYPE(lcjxc::PartnerKind)

class TestPartners : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openingBalance_data();
    void openingBalance();
    void secondOpeningOfTheDayNumbersOn();
    void openingFixedOnceThereIsBusiness_data();
    void openingFixedOnceThereIsBusiness();
    void editWithoutOpeningRecord();
    void refusals_data();
    void refusals();
    void renameRewritesOnlyOwnJournalRows_data();
    void renameRewritesOnlyOwnJournalRows();
    void deleteRefusedWhileNamed_data();
    void deleteRefusedWhileNamed();
    void generalPartnerIsNotDeleted_data();
    void generalPartnerIsNotDeleted();
    void searchAndPick();
    void typedTextIsSearchedAsTyped_data();
    void typedTextIsSearchedAsTyped();
    void longestValuesAreKept();
    void detailsCardFigures();

private:
    // Contact, phone, address and remark are fixed text. An opening of nullopt means the card
    // states no opening at all, which tests keep apart from an explicit Money(0).
    PartnerCard card(const QString &name, std::optional<Money> opening = std::nullopt, bool isDefault = false)
    {
        return PartnerCard{name, QStringLiteral("张三"), QStringLiteral("0571-1234"), QStringLiteral("西湖路1号"),
                           QStringLiteral("备注"), isDefault, opening};
    }
    std::unique_ptr<TestDb> m_t;
    // The yymmdd of this day, 240501, appears in the opening voucher numbers checked below.
    const QDate m_today{2024, 5, 1};
};

void TestPartners::init() { m_t = std::make_unique<TestDb>(); }
void TestPartners::cleanup() { m_t.reset(); }

void TestPartners::openingBalance_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("records");
    // A supplier opening of 500 is stored as balance -500 while the card still shows 500.
    // Customers keep the sign as entered. A zero opening writes no record.
    QTest::newRow("supplier 500") << PartnerKind::Supplier << "500" << "-500" << "500" << 1;
    QTest::newRow("supplier 0") << PartnerKind::Supplier << "0" << "0" << "0" << 0;
    QTest::newRow("supplier owes the shop 200") << PartnerKind::Supplier << "-200" << "200" << "-200" << 1;
    QTest::newRow("customer 300") << PartnerKind::Customer << "300" << "300" << "300" << 1;
    QTest::newRow("customer 0") << PartnerKind::Customer << "0" << "0" << "0" << 0;
    QTest::newRow("customer paid ahead 50") << PartnerKind::Customer << "-50" << "-50" << "-50" << 1;
}

void TestPartners::openingBalance()
{
    QFETCH(PartnerKind, kind);
    QFETCH(QString, amount);
    QFETCH(QString, balance);
    QFETCH(QString, shown);
    QFETCH(int, records);
    Database &db = m_t->db();
    Partners partners(db, kind);
    const Money v = Money::of(amount.toUtf8());
    // The padded name must be stored trimmed, while the expected code is the first 10 characters
    // of Getpy over the padded text.
    const qint64 id = partners.add(card(QStringLiteral("  华东食品  "), v), m_t->context().session(), m_today);

    const auto row = partners.find(id);
    QVERIFY(row);
    QCOMPARE(row->name, QStringLiteral("华东食品"));
    QCOMPARE(row->code, Getpy(QStringLiteral("  华东食品  ")).left(10));
    QCOMPARE(row->balance, Money::of(balance.toUtf8()));
    QCOMPARE(row->shownAmount, Money::of(shown.toUtf8()));
    // The balance kept on the row must equal what PartnerBalances computes from the records.
    QCOMPARE(PartnerBalances::computed(db, kind, id), row->balance);

    const QString table = Payments::table(kind);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), records);
    if (records) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT id, %1, fkrq, fkfs, fkje, jbr, czy FROM %2")
                                  .arg(Payments::partnerColumn(kind), table));
        QVERIFY(q.next());
        // The opening number is the kind's voucher prefix, the date as 240501 and 010001 for the
        // first of that day.
        QCOMPARE(q.value(0).toString(), Payments::voucherKind(kind) + QStringLiteral("240501010001"));
        QCOMPARE(q.value(1).toLongLong(), id);
        QCOMPARE(q.value(2).toString(), QStringLiteral("2024-05-01"));
        QCOMPARE(q.value(3).toString(), kind == PartnerKind::Supplier ? QStringLiteral("期初应付") : QStringLiteral("期初应收"));
        // The voucher stores the opening with its sign reversed: 500 entered gives fkje -500, -200
        // gives 200.
        QCOMPARE(Money::fromVariant(q.value(4)), -v);
        QCOMPARE(q.value(5).toInt(), 4);
        QCOMPARE(q.value(6).toString(), QStringLiteral("admin"));
    }
    // openingAmount gives back the amount as entered, not the reversed one stored.
    QCOMPARE(partners.openingAmount(id), v);
}

void TestPartners::secondOpeningOfTheDayNumbersOn()
{
    Partners partners(m_t->db(), PartnerKind::Customer);
    const Session &s = m_t->context().session();
    partners.add(card(QStringLiteral("甲"), Money(10)), s, m_today);
    const qint64 second = partners.add(card(QStringLiteral("乙"), Money(20)), s, m_today);
    const qint64 nextDay = partners.add(card(QStringLiteral("丙"), Money(30)), s, m_today.addDays(1));
    // Numbering counts on within a day: the second that day is 010002, while the first of the next
    // day restarts at 010001 under 240502.
    QCOMPARE(Payments::opening(m_t->db(), PartnerKind::Customer, second)->number, QStringLiteral("KF240501010002"));
    QCOMPARE(Payments::opening(m_t->db(), PartnerKind::Customer, nextDay)->number, QStringLiteral("KF240502010001"));
}

void TestPartners::openingFixedOnceThereIsBusiness_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("business");
    // Each row inserts one kind of business naming the partner; the ? is bound to the new
    // partner's id.
    QTest::newRow("supplier receipt") << PartnerKind::Supplier
                                      << "INSERT INTO jhd (id, ghs, yfje, sfje) VALUES ('CJ240501010001', ?, 100, 0)";
    QTest::newRow("supplier return") << PartnerKind::Supplier
                                     << "INSERT INTO thd (id, ghs, yfje, sfje) VALUES ('CT240501010001', ?, -100, 0)";
    QTest::newRow("supplier payment") << PartnerKind::Supplier
                                      << "INSERT INTO ghsfk (id, ghs, fkje, jbr) VALUES ('GF240501010009', ?, 100, 1)";
    QTest::newRow("customer sale") << PartnerKind::Customer
                                   << "INSERT INTO lsxsd (id, kh, yfje, sfje) VALUES ('XS240501010001', ?, 100, 0)";
    QTest::newRow("customer return") << PartnerKind::Customer
                                     << "INSERT INTO xsthd (id, kh, yfje, sfje) VALUES ('XT240501010001', ?, -100, 0)";
    QTest::newRow("customer receipt") << PartnerKind::Customer
                                      << "INSERT INTO khfk (id, kh, fkje, jbr) VALUES ('KF240501010009', ?, 100, 1)";
}

void TestPartners::openingFixedOnceThereIsBusiness()
{
    QFETCH(PartnerKind, kind);
    QFETCH(QString, business);
    Database &db = m_t->db();
    Partners partners(db, kind);
    const Session &s = m_t->context().session();
    const qint64 id = partners.add(card(QStringLiteral("老客"), Money(500)), s, m_today);
    // Its own opening record alone does not count as business here.
    QVERIFY(!partners.hasBusiness(id));
    db.exec(business, {id});
    // The raw insert bypasses the balance upkeep, so balances are recomputed before the stored
    // value is taken as before.
    PartnerBalances::recomputeAll(db);
    const Money before = PartnerBalances::stored(db, kind, id);
    QVERIFY(partners.hasBusiness(id));

    // With business present the opening is frozen: 900 is ignored, the opening stays 500 and the
    // balance is untouched, while the rename still applies.
    partners.modify(id, card(QStringLiteral("老客改名"), Money(900)), s, m_today);
    QCOMPARE(partners.find(id)->name, QStringLiteral("老客改名"));
    QCOMPARE(partners.openingAmount(id), Money(500));
    QCOMPARE(PartnerBalances::stored(db, kind, id), before);
}

void TestPartners::editWithoutOpeningRecord()
{
    Database &db = m_t->db();
    Partners partners(db, PartnerKind::Supplier);
    const Session &s = m_t->context().session();
    // No opening at all, so no record is written yet.
    const qint64 id = partners.add(card(QStringLiteral("新供货商")), s, m_today);
    // Saving the card with a zero opening writes no record, so the partner
    // stays deletable.
    partners.modify(id, card(QStringLiteral("新供货商"), Money(0)), s, m_today);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ghsfk")).toInt(), 0);
    // A non-zero opening written later creates the record: 250 for a supplier is stored as -250.
    partners.modify(id, card(QStringLiteral("新供货商"), Money(250)), s, m_today);
    QCOMPARE(PartnerBalances::stored(db, PartnerKind::Supplier, id), Money(-250));
    QCOMPARE(partners.openingAmount(id), Money(250));
    // Going back to zero resets the balance, but the record written before stays, so the count is
    // 1.
    partners.modify(id, card(QStringLiteral("新供货商"), Money(0)), s, m_today);
    QCOMPARE(PartnerBalances::stored(db, PartnerKind::Supplier, id), Money(0));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ghsfk")).toInt(), 1);
}

void TestPartners::refusals_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("editExisting");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    // field is the InputError field compared as int. A name of blanks only counts as empty, names
    // are trimmed before the duplicate check, and 201 characters exceed the 200 limit on both add
    // and modify.
    QTest::newRow("empty supplier name") << PartnerKind::Supplier << "   " << false << false << "供货商名称不能为空！" << int(InputError::Name);
    QTest::newRow("empty customer name") << PartnerKind::Customer << "" << false << false << "客户名称不能为空！" << int(InputError::Name);
    QTest::newRow("second default supplier") << PartnerKind::Supplier << "新" << true << false << "默认供货商只能有一个！" << int(InputError::DefaultFlag);
    QTest::newRow("second default customer") << PartnerKind::Customer << "新" << true << false << "默认客户只能有一个！" << int(InputError::DefaultFlag);
    QTest::newRow("taken supplier name with blanks") << PartnerKind::Supplier << " 已有 " << false << false << "供货商名称不能重复！" << int(InputError::Name);
    QTest::newRow("taken customer name") << PartnerKind::Customer << "已有" << false << false << "客户名称不能重复！" << int(InputError::Name);
    QTest::newRow("edit to a taken name") << PartnerKind::Supplier << "已有" << false << true << "供货商名称不能重复！" << int(InputError::Name);
    QTest::newRow("201-character supplier name") << PartnerKind::Supplier << QString(201, u'长') << false << false
                                                 << "供货商名称不能超过200个字符！" << int(InputError::Name);
    QTest::newRow("edit to a 201-character customer name") << PartnerKind::Customer << QString(201, u'x') << false << true
                                                           << "客户名称不能超过200个字符！" << int(InputError::Name);
}

void TestPartners::refusals()
{
    QFETCH(PartnerKind, kind);
    QFETCH(QString, name);
    QFETCH(bool, isDefault);
    QFETCH(bool, editExisting);
    QFETCH(QString, message);
    QFETCH(int, field);
    Database &db = m_t->db();
    Partners partners(db, kind);
    const Session &s = m_t->context().session();
    // The general partner is the default of a new database.
    partners.add(card(QStringLiteral("已有")), s, m_today);
    const qint64 other = partners.add(card(QStringLiteral("另一个")), s, m_today);
    // Row count before the attempt; a refusal must leave it unchanged.
    const int before = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(partners.table())).toInt();
    try {
        if (editExisting)
            partners.modify(other, card(name, std::nullopt, isDefault), s, m_today);
        else
            partners.add(card(name, std::nullopt, isDefault), s, m_today);
        // Reached only if neither add nor modify threw.
        QFAIL("the input must be refused");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(int(e.field()), field);
    }
    // Nothing is written on refusal, and the edited partner keeps its old name.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(partners.table())).toInt(), before);
    QCOMPARE(partners.find(other)->name, QStringLiteral("另一个"));
    // The default partner itself keeps its flag when edited.
    const auto current = partners.defaultPartner();
    QVERIFY(current);
    // The default found is the kind's reserved general partner.
    QCOMPARE(current->id, Partners::reservedId(kind));
    // Saving the default with its flag still set must not raise the second-default refusal; a
    // throw here fails the test.
    partners.modify(current->id, card(current->name, std::nullopt, true), s, m_today);
}

void TestPartners::renameRewritesOnlyOwnJournalRows_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::newRow("supplier") << PartnerKind::Supplier;
    QTest::newRow("customer") << PartnerKind::Customer;
}

void TestPartners::renameRewritesOnlyOwnJournalRows()
{
    QFETCH(PartnerKind, kind);
    Database &db = m_t->db();
    Partners partners(db, kind);
    const Session &s = m_t->context().session();
    const qint64 id = partners.add(card(QStringLiteral("同名单位")), s, m_today);
    // A supplier and a customer may share a name; each keeps its own rows.
    for (const char *bz : {"cj", "ct", "xs", "xt"})
        db.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, ywf) VALUES (?, 'X', '同名单位')"), {QString::fromLatin1(bz)});
    // Saving under the unchanged name leaves all four rows as they were.
    partners.modify(id, card(QStringLiteral("同名单位")), s, m_today);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE ywf = '同名单位'")).toInt(), 4);
    // Trimmed before use, so the rows read back carry the name without blanks; ORDER BY bz gives
    // the same order as own.
    partners.modify(id, card(QStringLiteral(" 新名称 ")), s, m_today);
    QSqlQuery q = db.exec(QStringLiteral("SELECT bz FROM tempxsph WHERE ywf = '新名称' ORDER BY bz"));
    QStringList renamed;
    while (q.next())
        renamed << q.value(0).toString();
    const QStringList own = kind == PartnerKind::Supplier ? QStringList{QStringLiteral("cj"), QStringLiteral("ct")}
                                                          : QStringList{QStringLiteral("xs"), QStringLiteral("xt")};
    QCOMPARE(renamed, own);
}

void TestPartners::deleteRefusedWhileNamed_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message");
    const QString supplierMsg = QStringLiteral("该供货商已经发生过业务，不能删除！");
    const QString customerMsg = QStringLiteral("该客户已经发生过业务，不能删除！");
    // Each row inserts a reference to the partner in one table, which must block removal. An empty
    // row instead gives the partner an opening of 5, whose record alone must block it.
    QTest::newRow("jhd") << PartnerKind::Supplier << "INSERT INTO jhd (id, ghs) VALUES ('CJ1', ?)" << supplierMsg;
    QTest::newRow("thd") << PartnerKind::Supplier << "INSERT INTO thd (id, ghs) VALUES ('CT1', ?)" << supplierMsg;
    QTest::newRow("ghsfk") << PartnerKind::Supplier << "INSERT INTO ghsfk (id, ghs, jbr) VALUES ('GF1', ?, 1)" << supplierMsg;
    QTest::newRow("htgl") << PartnerKind::Supplier << "INSERT INTO htgl (ghs) VALUES (?)" << supplierMsg;
    QTest::newRow("ghslx") << PartnerKind::Supplier << "INSERT INTO ghslx (ghs) VALUES (?)" << supplierMsg;
    QTest::newRow("lsxsd") << PartnerKind::Customer << "INSERT INTO lsxsd (id, kh) VALUES ('XS1', ?)" << customerMsg;
    QTest::newRow("xsthd") << PartnerKind::Customer << "INSERT INTO xsthd (id, kh) VALUES ('XT1', ?)" << customerMsg;
    QTest::newRow("pfxsd") << PartnerKind::Customer << "INSERT INTO pfxsd (id, kh) VALUES ('PF1', ?)" << customerMsg;
    QTest::newRow("khfk") << PartnerKind::Customer << "INSERT INTO khfk (id, kh, jbr) VALUES ('KF1', ?, 1)" << customerMsg;
    QTest::newRow("jhgl") << PartnerKind::Customer << "INSERT INTO jhgl (khid) VALUES (?)" << customerMsg;
    QTest::newRow("khhtgl") << PartnerKind::Customer << "INSERT INTO khhtgl (kh) VALUES (?)" << customerMsg;
    QTest::newRow("khlx") << PartnerKind::Customer << "INSERT INTO khlx (kh) VALUES (?)" << customerMsg;
    QTest::newRow("supplier opening record") << PartnerKind::Supplier << "" << supplierMsg;
    QTest::newRow("customer opening record") << PartnerKind::Customer << "" << customerMsg;
}

void TestPartners::deleteRefusedWhileNamed()
{
    QFETCH(PartnerKind, kind);
    QFETCH(QString, row);
    QFETCH(QString, message);
    Database &db = m_t->db();
    Partners partners(db, kind);
    const Session &s = m_t->context().session();
    // An opening of 5 only for the empty-row cases, so there the opening record is the only link.
    const qint64 id = partners.add(card(QStringLiteral("有业务"), row.isEmpty() ? std::optional<Money>(Money(5)) : std::nullopt),
                                   s, m_today);
    const qint64 free = partners.add(card(QStringLiteral("无业务")), s, m_today);
    if (!row.isEmpty())
        db.exec(row, {id});
    try {
        partners.remove(id);
        QFAIL("the delete must be refused");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(partners.find(id));
    // A partner with nothing attached is removed, which shows the refusal came from the inserted
    // link.
    partners.remove(free);
    QVERIFY(!partners.find(free));
}

void TestPartners::generalPartnerIsNotDeleted_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("supplier") << PartnerKind::Supplier << "普通供货商为系统默认，不能删除！";
    QTest::newRow("customer") << PartnerKind::Customer << "普通客户为系统默认，不能删除！";
}

void TestPartners::generalPartnerIsNotDeleted()
{
    QFETCH(PartnerKind, kind);
    QFETCH(QString, message);
    Partners partners(m_t->db(), kind);
    // A fresh database already holds the reserved partner.
    QVERIFY(partners.find(partners.reservedId()));
    try {
        partners.remove(partners.reservedId());
        QFAIL("the general partner must stay");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), message);
    }
    // It is still present after the refused removal.
    QVERIFY(partners.find(partners.reservedId()));
}

void TestPartners::searchAndPick()
{
    Partners partners(m_t->db(), PartnerKind::Supplier);
    const Session &s = m_t->context().session();
    const qint64 a = partners.add(card(QStringLiteral("华东食品"), Money(300)), s, m_today);
    const qint64 b = partners.add(PartnerCard{QStringLiteral("南方日化"), QStringLiteral("李四"), QStringLiteral("020-88"),
                                              QStringLiteral("广州"), {}, false, {}},
                                  s, m_today);
    // Pinyin code in lower case, a part of the name, the contact.
    QList<qint64> ids;
    // Only a matches when its pinyin code is typed in lower case.
    for (const auto &r : partners.pick(QStringLiteral("hdsp")))
        ids << r.id;
    QCOMPARE(ids, QList<qint64>{a});
    QCOMPARE(partners.pick(QStringLiteral("日化")).size(), 1);
    // Blanks around the typed contact are trimmed before matching.
    QCOMPARE(partners.pick(QStringLiteral(" 李四 ")).first().id, b);
    bool byId = false;
    // The typed id may also match other rows through their text, so only the presence of b is
    // checked.
    for (const auto &r : partners.pick(QString::number(b)))
        byId = byId || r.id == b;
    QVERIFY(byId);
    QVERIFY(partners.pick(QStringLiteral("没有这个")).isEmpty());

    // search matches the code typed in upper case and returns the shown amount, the 300 entered as
    // opening.
    const auto found = partners.search(PartnerSearch{QStringLiteral("HD"), {}, {}, {}});
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().shownAmount, Money(300));
    QCOMPARE(partners.search(PartnerSearch{{}, QStringLiteral("李"), QStringLiteral("020"), QStringLiteral("广州")}).first().id, b);
    // Empty fields list everything, the general supplier included.
    QCOMPARE(partners.search({}).size(), partners.all().size());
    // The general supplier plus the two added here.
    QCOMPARE(partners.all().size(), 3);
}

void TestPartners::typedTextIsSearchedAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // Wildcard characters and the escape character ! must match literally: _ finds a_b but not ab
    // or a%b. Blanks are trimmed and letter case is ignored, and both search and pick must agree.
    QTest::newRow("underscore") << "_" << QStringList{"a_b"};
    QTest::newRow("percent") << "%" << QStringList{"a%b"};
    QTest::newRow("backslash") << "\\" << QStringList{"x\\y"};
    QTest::newRow("letter and underscore") << "a_" << QStringList{"a_b"};
    QTest::newRow("the escape character itself") << "!" << QStringList{"a!b"};
    QTest::newRow("other letter case") << " A_B " << QStringList{"a_b"};
    QTest::newRow("plain letter") << "b" << QStringList{"a!b", "a%b", "a_b", "ab"};
}

void TestPartners::typedTextIsSearchedAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    Partners partners(m_t->db(), PartnerKind::Supplier);
    // Five names that differ only in a wildcard or escape character.
    for (const char *name : {"a_b", "a%b", "ab", "x\\y", "a!b"})
        partners.add(PartnerCard{QString::fromLatin1(name), {}, {}, {}, {}, false, std::nullopt}, m_t->context().session(),
                     m_today);
    // Sorted, so that the order in which search and pick return rows does not matter.
    auto names = [](const QList<PartnerRow> &rows) {
        QStringList out;
        for (const PartnerRow &r : rows)
            out << r.name;
        out.sort();
        return out;
    };
    QCOMPARE(names(partners.search(PartnerSearch{typed, {}, {}, {}})), found);
    QCOMPARE(names(partners.pick(typed)), found);
}

void TestPartners::longestValuesAreKept()
{
    Database &db = m_t->db();
    Partners partners(db, PartnerKind::Supplier);
    const Session &s = m_t->context().session();
    // 200 characters, one of them beyond the Basic Multilingual Plane (two
    // UTF-16 units): both backends store it.
    const QString name = QString(199, u'长') + QString::fromUcs4(U"\U00020000");
    // Exactly the 50-character phone limit, which must be accepted.
    const QString phone(50, u'8');
    const qint64 id = partners.add(PartnerCard{name, QString(200, u'人'), phone, QString(200, u'路'), QString(200, u'注'),
                                               false, std::nullopt},
                                   s, m_today);
    QCOMPARE(partners.find(id)->name, name);
    QCOMPARE(partners.find(id)->phone, phone);

    const int before = db.scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt();
    try {
        // One character over the limit is refused with the phone message and adds no row.
        partners.add(PartnerCard{QStringLiteral("新"), {}, phone + u'8', {}, {}, false, std::nullopt}, s, m_today);
        QFAIL("a 51-character telephone number was stored");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), QStringLiteral("联系电话不能超过50个字符！"));
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt(), before);
}

void TestPartners::detailsCardFigures()
{
    Database &db = m_t->db();
    Partners partners(db, PartnerKind::Supplier);
    const qint64 id = partners.add(card(QStringLiteral("预付供货商"), Money(500)), m_t->context().session(), m_today);
    // A supplier with an opening of 500 gives due 0 and paid -500, and difference() is due minus
    // paid: 0 - (-500) = 500.
    PartnerAccount a = partners.account(id);
    QCOMPARE(a.due, Money(0));
    QCOMPARE(a.paid, Money(-500));
    QCOMPARE(a.difference(), Money(500));
    // A receipt due 100 paid 80 and a payment of 700 make due 100, paid 80 + 700 - 500 = 280, and
    // difference 100 - 280 = -180.
    db.exec(QStringLiteral("INSERT INTO jhd (id, ghs, yfje, sfje) VALUES ('CJ1', ?, 100, 80)"), {id});
    db.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkje, jbr) VALUES ('GF1', ?, 700, 1)"), {id});
    a = partners.account(id);
    QCOMPARE(a.due, Money(100));
    QCOMPARE(a.paid, Money(280));
    QCOMPARE(a.difference(), Money(-180));
}

QTEST_GUILESS_MAIN(TestPartners)
#include "tst_partners.moc"
