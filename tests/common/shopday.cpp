/*
 * The constructor writes the shop's master data, and each document method then numbers a document
 * for the shop's day, stages its lines for the session's operator, fills the header and hands the
 * entry to that kind's engine save. Most methods stage through pick, which commits the lines under
 * the new number and returns the line ids the entry must list. Transfers stage their own unpriced
 * lines, while conversions, lending returns and vouchers stage none. Every save's result passes
 * through saved, so a failed save throws EngineError at the call that made it and a test stops
 * there.
 */
#include "shopday.h"

#include "engine/accounts/cashjournal.h"
#include "engine/accounts/vouchersave.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/errors.h"
#include "engine/inventory/lossreport.h"
#include "engine/inventory/splitbundlesave.h"
#include "engine/inventory/transfersave.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnsave.h"
#include "engine/sales/customerreturnsave.h"
#include "engine/sales/lendingconversionsave.h"
#include "engine/sales/lendingreturnsave.h"
#include "engine/sales/lendingsave.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "engine/session/session.h"

namespace lcjxc::test {

namespace {

const QString W1 = QStringLiteral("一号仓");
const QString Supplier = QStringLiteral("东方批发");
const QString Customer = QStringLiteral("城东超市");
const QString Staff = QStringLiteral("张三");
const QString Bank = QStringLiteral("工行");

// Hands back the saved number, or throws an EngineError naming `what`. An empty number counts as a
// failure even when the outcome reports a save, so callers can return the result unchecked.
QString saved(bool ok, const QString &number, const char *what)
{
    if (!ok || number.isEmpty())
        throw EngineError(QStringLiteral("the day's %1 was not saved").arg(QLatin1String(what)));
    return number;
}

const QString W2 = QStringLiteral("二号仓");

// This works for any entry with warehouseName, warehouseId, handlerName, handlerId and date. The
// name defaults to W1, so a caller that picks W2 must pass both its id and W2, as receipt does.
template <typename Entry>
void fillHeader(Entry &e, int warehouse, qint64 staff, const QDate &day, const QString &warehouseName = W1)
{
    e.warehouseName = warehouseName;
    e.warehouseId = warehouse;
    e.handlerName = Staff;
    e.handlerId = staff;
    e.date = day;
}

} // namespace

ShopDay::ShopDay(Database &db, const Session &session, const QDate &day) : m_db(db), m_session(session), m_day(day)
{
    // The ids returned by the inserts are kept for the headers. Warehouses are held as int to
    // match fillHeader's parameter.
    m_w1 = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {W1}));
    m_w2 = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {W2}));
    m_supplier = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, 'DFPF')"), {Supplier});
    m_customer = db.insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (?, 'CDCS')"), {Customer});
    m_staff = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {Staff});
    // The bank account that every document and voucher below pays through.
    CashAccounts::add(db, Bank, {});
    db.exec(QStringLiteral("UPDATE xtcs SET xjyh = ?"), {true});
    // Each tuple is (id, stock quantity, cost). spxx gets the quantity as kc with fixed jj 3 and
    // sj 10. The kc row puts the same quantity into W1 at the cost, so goods A starts with 20 at
    // 5.
    const QList<std::tuple<const char *, int, int>> goods{{"A", 20, 5}, {"B", 10, 3}, {"C", 6, 2}, {"D", 8, 4}, {"E", 5, 6}};
    for (const auto &[id, quantity, cost] : goods) {
        const QString goodsId = QString::fromLatin1(id);
        db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, jj, sj) VALUES (?, ?, '个', ?, 3, 10)"),
                {goodsId, QStringLiteral("商品") + goodsId, quantity});
        db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {goodsId, m_w1, quantity, cost});
    }
}

QList<qint64> ShopDay::pick(int kind, int numberKind, const QList<Line> &lines, QString *number)
{
    const auto documentKind = DocumentKind(kind);
    *number = DocumentNumbering::next(m_db, NumberKind(numberKind), m_day, m_session.czyCode);
    ItemStaging staging(m_db, m_session.czyName, documentKind);
    for (const Line &l : lines) {
        // Sale lines go through SaleLines::picked with 1 as its third argument. Every other kind
        // is staged as a priced item of goods, price and quantity.
        if (documentKind == DocumentKind::Sale) {
            staging.stage(SaleLines::picked(l.goods, l.price, 1, l.quantity));
        } else {
            StagedItem item = StagedItem::priced(l.goods, l.price, l.quantity);
            staging.stage(item);
        }
    }
    return staging.commitTo(*number, m_day);
}

QString ShopDay::receipt(const QList<Line> &lines, Money paid, int warehouse)
{
    PurchaseReceipt r;
    r.lineIds = pick(int(DocumentKind::PurchaseReceipt), int(NumberKind::CJ), lines, &r.number);
    // Any warehouse other than W2, including the default 0, means W1.
    if (warehouse == m_w2)
        fillHeader(r, m_w2, m_staff, m_day, W2);
    else
        fillHeader(r, m_w1, m_staff, m_day);
    r.supplierName = Supplier;
    // The payable is whatever PendingLines totals for the lines just staged under this number.
    // Lines of 2 at 5 and 1 at 3 therefore give 13.
    r.payable = PendingLines(m_db, DocumentKind::PurchaseReceipt, m_session.czyName).total(r.number);
    r.paid = paid;
    r.account = Bank;
    const SaveResult s = ReceiptSave::save(m_db, m_session, r, {});
    return saved(s.outcome == SaveResult::Saved, s.number, "receipt");
}

QString ShopDay::purchaseReturn(const QList<Line> &lines, Money refund)
{
    PurchaseReturn r;
    r.lineIds = pick(int(DocumentKind::PurchaseReturn), int(NumberKind::CT), lines, &r.number);
    fillHeader(r, m_w1, m_staff, m_day);
    r.supplierName = Supplier;
    r.due = PendingLines(m_db, DocumentKind::PurchaseReturn, m_session.czyName).total(r.number);
    r.refund = refund;
    r.account = Bank;
    const ReturnSaveResult s = ReturnSave::save(m_db, m_session, r, {});
    return saved(s.outcome == ReturnSaveResult::Saved, s.number, "purchase return");
}

QString ShopDay::sale(const QList<Line> &lines, Money paid, bool discount)
{
    Sale s;
    s.lineIds = pick(int(DocumentKind::Sale), int(NumberKind::XS), lines, &s.number);
    fillHeader(s, m_w1, m_staff, m_day);
    s.partnerName = Customer;
    s.payable = PendingLines(m_db, DocumentKind::Sale, m_session.czyName).total(s.number);
    s.paid = paid;
    s.account = Bank;
    SaveQuestions questions;
    // Every short-payment question gets the same answer whatever amount it passes. With a payable
    // of 100 and 90 paid, the missing 10 becomes a discount or a debt, depending on the flag.
    questions.shortPayment = [discount](Money) { return discount ? ShortPayment::Discount : ShortPayment::Debt; };
    const SaveResult r = SaleSave::save(m_db, m_session, s, questions);
    return saved(r.outcome == SaveResult::Saved, r.number, "sale");
}

QString ShopDay::customerReturn(const QList<Line> &lines, Money refund)
{
    CustomerReturn s;
    s.lineIds = pick(int(DocumentKind::CustomerReturn), int(NumberKind::XT), lines, &s.number);
    fillHeader(s, m_w1, m_staff, m_day);
    s.partnerName = Customer;
    s.payable = PendingLines(m_db, DocumentKind::CustomerReturn, m_session.czyName).total(s.number);
    // A customer return carries its refund in the paid field.
    s.paid = refund;
    s.account = Bank;
    const SaveResult r = CustomerReturnSave::save(m_db, m_session, s, {});
    return saved(r.outcome == SaveResult::Saved, r.number, "customer return");
}

qint64 ShopDay::lend(const QList<Line> &lines)
{
    DocumentEntry e;
    e.lineIds = pick(int(DocumentKind::Lending), int(NumberKind::JH), lines, &e.number);
    fillHeader(e, m_w1, m_staff, m_day);
    e.partnerName = Customer;
    const SaveResult r = LendingSave::save(m_db, m_session, e, {});
    saved(r.outcome == SaveResult::Saved, r.number, "lending");
    // Returns the first staged line's id rather than the number, since convertLending and
    // returnLending address a lending line. saved still throws on failure, but its number is
    // dropped.
    return e.lineIds.first();
}

QString ShopDay::convertLending(qint64 lineId, Quantity quantity, Money price, Money paid)
{
    LendingConversion c;
    c.lineId = lineId;
    c.quantity = quantity;
    c.date = m_day;
    c.handlerId = m_staff;
    c.handlerName = Staff;
    c.price = price;
    c.paid = paid;
    c.account = Bank;
    // The confirmation callback always agrees, so the conversion never stops at a question. A
    // successful conversion reports the new sale's number, which is returned.
    const LendingConversionResult r = LendingConversionSave::save(m_db, m_session, c, [] { return true; });
    return saved(r.saved, r.saleNumber, "lending conversion");
}

QString ShopDay::returnLending(qint64 lineId, Quantity outstanding, Quantity quantity)
{
    LendingReturn r;
    r.lineId = lineId;
    r.shownOutstanding = outstanding;
    // The returned quantity goes in as text, in the plain form toPlain gives.
    r.quantityText = quantity.toPlain();
    r.date = m_day;
    r.handlerId = m_staff;
    r.handlerName = Staff;
    const LendingReturnResult result = LendingReturnSave::save(m_db, m_session, r, {});
    return saved(result.outcome == LendingReturnResult::Saved, result.number, "return of lent goods");
}

QString ShopDay::transfer(const QList<Line> &lines)
{
    Transfer t;
    // A transfer stages bare goods and quantities with no price, and its commitTo gets no day, so
    // it skips pick.
    t.number = DocumentNumbering::next(m_db, NumberKind::DB, m_day, m_session.czyCode);
    ItemStaging staging(m_db, m_session.czyName, DocumentKind::Transfer);
    for (const Line &l : lines) {
        StagedItem item;
        item.goodsId = l.goods;
        item.quantity = l.quantity;
        staging.stage(item);
    }
    t.lineIds = staging.commitTo(t.number);
    t.sourceName = W1;
    t.sourceId = m_w1;
    t.destinationName = W2;
    t.destinationId = m_w2;
    t.handlerName = Staff;
    t.handlerId = m_staff;
    t.date = m_day;
    const TransferSaveResult r = TransferSave::save(m_db, m_session, t, {});
    return saved(r.saved, r.number, "transfer");
}

QString ShopDay::loss(const QList<Line> &lines)
{
    LossReport r;
    r.lineIds = pick(int(DocumentKind::Loss), int(NumberKind::BS), lines, &r.number);
    fillHeader(r, m_w1, m_staff, m_day);
    const LossReportResult s = LossReportSave::save(m_db, m_session, r, {});
    return saved(s.outcome == LossReportResult::Saved, s.number, "loss report");
}

QString ShopDay::split(const QString &goods, Quantity quantity, const QList<Line> &lines)
{
    SplitBundleDocument d;
    d.kind = SplitBundleKind::Split;
    // The lines are staged under the line kind that SplitBundleSave::texts gives for a split. The
    // goods being split and its quantity go into the entry itself.
    d.lineIds = pick(int(SplitBundleSave::texts(SplitBundleKind::Split).lineKind), int(NumberKind::CF), lines, &d.number);
    fillHeader(d, m_w1, m_staff, m_day);
    d.goodsId = goods;
    d.quantity = quantity;
    const SplitBundleSaveResult r = SplitBundleSave::save(m_db, m_session, d, {});
    return saved(r.outcome == SplitBundleSaveResult::Saved, r.number, "split");
}

QString ShopDay::voucher(PartnerKind kind, Money amount, const QString &settles)
{
    VoucherSave::VoucherEntry e;
    e.number = VoucherSave::number(m_db, kind, m_day, m_session);
    // The partner follows the kind, and both the method and the account are the bank. An empty
    // `settles` leaves the voucher on account.
    e.partnerName = kind == PartnerKind::Supplier ? Supplier : Customer;
    e.date = m_day;
    e.method = Bank;
    e.amount = amount;
    e.handlerId = m_staff;
    e.handlerName = Staff;
    e.account = Bank;
    e.settledDoc = settles;
    const SaveResult r = VoucherSave::save(m_db, m_session, kind, e, {});
    return saved(r.outcome == SaveResult::Saved, r.number, "voucher");
}

} // namespace lcjxc::test
