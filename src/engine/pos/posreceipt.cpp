/*
 * Gathers a posted point-of-sale sale into a PosReceipt and renders it in two ways: as raw GBK
 * bytes for a receipt printer, or as a report filled with variables and a dataset for a template.
 * PosReceipt::read takes the header and lines from the database, while the amount paid and the
 * payment method come from the caller. RawReceipt::build works only from that struct, through the
 * ReceiptText buffer, which encodes each line and counts widths in bytes. TemplateReceipt::build
 * queries the customer, the company and the lines from the database again.
 */
#include "posreceipt.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/openlines.h"
#include "engine/masterdata/owncompany.h"
#include "engine/report/reportdataset.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>

namespace lcjxc {

namespace {

const char *const Gbk = "GBK";

// The receipt's text lines as GBK bytes.
class ReceiptText
{
public:
    // Bytes are appended without encoding, for control sequences such as the drawer pulse.
    void bytes(const QByteArray &raw) { m_out += raw; }
    void line(const QString &text) { m_out += encode(text) + '\n'; }
    // Writes 32 bytes of the same character, the receipt's full width.
    void rule(char c) { m_out += QByteArray(32, c) + '\n'; }
    // Fields each starting at its byte column, or straight after the text
    // before it when that reaches the column already.
    void columns(const QStringList &fields, const QList<int> &starts)
    {
        // Widths are counted in encoded bytes, so each Chinese character takes two columns.
        QByteArray row;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // starts[i - 1] is the column of field i, and the first field always begins at byte 0.
            // With fields "1001", "12.50", "3", "37.50" and starts 11, 18, 25, the row pads 4 to
            // 11, then 16 to 18, then 19 to 25. A field whose text before it already reaches its
            // column gets no space in front.
            if (i > 0 && row.size() < starts[i - 1])
                row += QByteArray(starts[i - 1] - row.size(), ' ');
            row += encode(fields[i]);
        }
        m_out += row + '\n';
    }
    void feeds(int count) { m_out += QByteArray(count, '\n'); }
    const QByteArray &result() const { return m_out; }

    static QByteArray encode(const QString &text)
    {
        // A fresh encoder is made for each call, so no encoder state carries from one text to the
        // next.
        QStringEncoder encoder(Gbk);
        QString t = text;
        // The yen sign of the locales has no GBK code; the full-width sign has.
        t.replace(QChar(0x00A5), QChar(0xFFE5));
        return encoder.encode(t);
    }

private:
    QByteArray m_out;
};

QString currency(const QLocale &locale, Money value)
{
    // The value is rounded to two decimals before it is turned into a double, then formatted with
    // the locale's own symbol and two decimals.
    return locale.toCurrencyString(value.rounded(2).toDouble(), locale.currencySymbol(), 2);
}

} // namespace

PosReceipt PosReceipt::read(Database &db, const QString &number, Money paid, const QString &paymentMethod)
{
    PosReceipt r;
    r.number = number.trimmed();
    r.paid = paid;
    r.paymentMethod = paymentMethod;
    {
        // Scalar subselects fetch the customer and handler names, so a missing customer or
        // employee row yields NULL instead of dropping the sale's header row.
        QSqlQuery h = db.exec(QStringLiteral("SELECT h.kh, (SELECT k.khmc FROM khxx k WHERE k.id = h.kh), "
                                             "(SELECT y.ygmc FROM ygxx y WHERE y.id = h.jbr), h.czy, h.yfje "
                                             "FROM lsxsd h WHERE h.id = ?"),
                              {r.number});
        if (!h.next())
            throw DbError(QStringLiteral("no sale %1").arg(r.number));
        r.customerId = h.value(0).toLongLong();
        r.customer = h.value(1).toString();
        r.handler = h.value(2).toString();
        r.operatorName = h.value(3).toString();
        // Only the amount due comes from the header; the amount paid and the payment method come
        // from the caller.
        r.due = Money::fromVariant(h.value(4));
    }
    QSqlQuery l = OpenLines::saved(db, DocumentKind::Sale, r.number);
    const QSqlRecord fields = l.record();
    // Columns are found by name, so the order in which the line query returns them does not
    // matter.
    const int goodsId = fields.indexOf(QStringLiteral("spid"));
    const int goodsName = fields.indexOf(QStringLiteral("spmc"));
    const int price = fields.indexOf(QStringLiteral("dj"));
    const int quantity = fields.indexOf(QStringLiteral("sl"));
    const int amount = fields.indexOf(QStringLiteral("zje"));
    while (l.next()) {
        r.lines.append({l.value(goodsId).toString(), l.value(goodsName).toString(), Money::fromVariant(l.value(price)),
                        Money::fromVariant(l.value(quantity)), Money::fromVariant(l.value(amount))});
    }
    return r;
}

namespace RawReceipt {

QByteArray drawerPulse() { return QByteArray::fromHex("1b70003cff"); }

QString decimalText(Money value)
{
    // The value is rounded before both the sign and the digits are taken. For -0.5, the absolute
    // value gives "0.50", dropping the leading zero gives ".50", and the sign makes "-.50". For
    // 12.5 the text stays "12.50".
    const Money r = value.rounded(2);
    QString digits = r.abs().toString(2);
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    return r.isNegative() ? QStringLiteral("-") + digits : digits;
}

QByteArray build(const PosReceipt &receipt, const ReceiptSettings &settings, const QLocale &locale,
                 const QDateTime &printed)
{
    ReceiptText t;
    // The pulse goes out first, so the drawer opens before the text prints.
    if (settings.openDrawer)
        t.bytes(drawerPulse());
    for (const QString &title : {settings.title1, settings.title2}) {
        if (!title.isEmpty())
            t.line(title);
    }
    t.rule('=');
    t.line(QStringLiteral("销售单号:") + receipt.number);
    t.line(QStringLiteral("客户名称:") + receipt.customer.trimmed());
    // With no lines, the column header and its rules are left out, but the totals still print.
    if (!receipt.lines.isEmpty()) {
        t.rule('-');
        t.line(QStringLiteral("商品名称   单价   数量   金额"));
        t.rule('-');
        for (const PosReceiptLine &l : receipt.lines) {
            t.line(l.goodsName.trimmed());
            // Prices and amounts use the "#.00" form, while the quantity prints as stored, without
            // trailing zeros.
            t.columns({l.goodsId.trimmed(), decimalText(l.price), l.quantity.toPlain(), decimalText(l.amount)},
                      {11, 18, 25});
        }
    }
    t.rule('-');
    // The count is the number of receipt lines, not the total quantity.
    t.line(QStringLiteral("消费%1项,合计:%2").arg(receipt.lines.size()).arg(currency(locale, receipt.due)));
    t.line(QStringLiteral("付款金额:%1,找  零:%2")
               .arg(currency(locale, receipt.paid), currency(locale, receipt.change())));
    t.line(QStringLiteral("付款方式:") + receipt.paymentMethod.trimmed());
    t.rule('=');
    t.line(QStringLiteral("操作员:") + receipt.operatorName);
    t.line(QStringLiteral("经办人:") + receipt.handler.trimmed());
    t.line(QStringLiteral("出单时间:") + locale.toString(printed, QLocale::ShortFormat));
    for (const QString &footer : {settings.footer1, settings.footer2}) {
        if (!footer.isEmpty())
            t.line(footer);
    }
    t.feeds(5);
    return t.result();
}

} // namespace RawReceipt

namespace TemplateReceipt {

report::Report build(Database &db, const ProgramFolder &folder, const PosReceipt &receipt,
                     const ReceiptSettings &settings)
{
    report::Report r(folder, TemplateName);
    r.setVariable(QStringLiteral("id"), receipt.number);
    r.setVariable(QStringLiteral("yfje"), receipt.due);
    r.setVariable(QStringLiteral("sfje"), receipt.paid);
    r.setVariable(QStringLiteral("zl"), receipt.change());
    r.setVariable(QStringLiteral("jbr"), receipt.handler);
    r.setVariable(QStringLiteral("czy"), receipt.operatorName);
    r.setVariable(QStringLiteral("bt1"), settings.title1);
    r.setVariable(QStringLiteral("bt2"), settings.title2);
    r.setVariable(QStringLiteral("jz1"), settings.footer1);
    r.setVariable(QStringLiteral("jz2"), settings.footer2);
    r.setVariable(QStringLiteral("fkfs"), receipt.paymentMethod);

    QString name, contact, phone;
    {
        // The customer is looked up again by id. If no row is found, name, contact and phone stay
        // empty.
        QSqlQuery c = db.exec(QStringLiteral("SELECT khmc, lxr, lxdh FROM khxx WHERE id = ?"), {receipt.customerId});
        if (c.next()) {
            name = c.value(0).toString();
            contact = c.value(1).toString();
            phone = c.value(2).toString();
        }
    }
    r.setVariable(QStringLiteral("ghsmc"), name);
    r.setVariable(QStringLiteral("lxr"), contact);
    r.setVariable(QStringLiteral("lxdh"), phone);
    const OwnCompany company = OwnCompany::read(db);
    r.setVariable(QStringLiteral("dwmc"), company.name);
    r.setVariable(QStringLiteral("dwdh"), company.phone);

    // The saved lines are queried afresh rather than taken from receipt.lines, because the dataset
    // is built from a query.
    QSqlQuery lines = OpenLines::saved(db, DocumentKind::Sale, receipt.number);
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    return r;
}

} // namespace TemplateReceipt
} // namespace lcjxc
