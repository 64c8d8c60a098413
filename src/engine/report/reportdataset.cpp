/*
 * Holds the rows of one template band as field names plus rows of QVariant values in field order,
 * and turns each value into template text. Rows come from addRow, a query or a model. text() looks
 * a value up by name and formats it with the field's explicit format or, failing that, the one
 * usualFormat gives the name. formatValue and sum share amountOf, so a field prints and sums the
 * same amounts. addRow(QVariantMap) and groupBy pad the existing rows whenever they add a field.
 */
#include "reportdataset.h"

#include "engine/errors.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace lcjxc::report {

namespace {

// True only for a QVariant holding a Money itself; numbers and text holding amounts are left to
// amountOf.
bool isMoneyVariant(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

// The amount a value holds, when it holds one.
std::optional<Money> amountOf(const QVariant &value)
{
    // Numbers go through Money directly. Text is trimmed, and blank text counts as a default Money
    // rather than as no amount. Dates, booleans and other types give no amount.
    if (Money::isNumber(value))
        return Money::fromVariant(value);
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return Money();
        return Money::parse(text);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QString formatValue(const QVariant &value, Format format)
{
    // An empty cell still prints a number under the numeric formats: a money column shows "0.00"
    // and a quantity or integer column "0" instead of a gap. Other formats print nothing.
    if (!value.isValid() || value.isNull()) {
        if (format == Format::Money)
            return QStringLiteral("0.00");
        if (format == Format::Quantity || format == Format::Integer)
            return QStringLiteral("0");
        return {};
    }
    switch (format) {
    case Format::Text:
        // Text gives a Money value two decimals as Money prints it; any other value prints as
        // QVariant::toString gives it.
        if (isMoneyVariant(value))
            return value.value<Money>().toString(2);
        return value.toString();
    case Format::Money:
        // A value amountOf finds no amount in, such as a date or a bool, prints as its plain
        // string.
        if (const auto m = amountOf(value))
            return m->toString(2);
        return value.toString();
    case Format::Quantity:
        if (const auto m = amountOf(value))
            return m->toPlain();
        return value.toString();
    case Format::Integer:
        // The amount is rounded to no decimals before printing, rather than having its fraction
        // cut off.
        if (const auto m = amountOf(value))
            return m->rounded(0).toString(0);
        return value.toString();
    case Format::Date:
        // Only QDate and QDateTime are reformatted, and a date-time loses its time; a date held as
        // text prints as written.
        if (value.metaType().id() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        return value.toString();
    case Format::Auto:
        break;
    }
    // Auto chooses by the value's type: Money gets two decimals and floating point goes through
    // Money's plain form. A bool prints as the yes/no words, a QDate as a date and a QDateTime
    // with its time. Everything else, integers included, goes through toString.
    if (isMoneyVariant(value))
        return value.value<Money>().toString(2);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromVariant(value).toPlain();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

ReportDataset::ReportDataset(QString name) : m_name(std::move(name)) {}

Format ReportDataset::usualFormat(const QString &field)
{
    // Looked up in lower case, so "ZJE" and "zje" both print as money; a name not listed gives
    // Auto.
    static const QHash<QString, Format> usual = {
        {QStringLiteral("dj"), Format::Money},    {QStringLiteral("zje"), Format::Money},
        {QStringLiteral("zhje"), Format::Money},  {QStringLiteral("jj"), Format::Money},
        {QStringLiteral("cbj"), Format::Money},   {QStringLiteral("je"), Format::Money},
        {QStringLiteral("lr"), Format::Money},    {QStringLiteral("yfje"), Format::Money},
        {QStringLiteral("sfje"), Format::Money},  {QStringLiteral("xxje"), Format::Money},
        {QStringLiteral("fkje"), Format::Money},  {QStringLiteral("yhje"), Format::Money},
        {QStringLiteral("qkje"), Format::Money},  {QStringLiteral("yf"), Format::Money},
        {QStringLiteral("sf"), Format::Money},    {QStringLiteral("sl"), Format::Quantity},
        {QStringLiteral("kc"), Format::Quantity}, {QStringLiteral("zsl"), Format::Quantity},
        {QStringLiteral("xssl"), Format::Quantity}, {QStringLiteral("cksl"), Format::Quantity},
        {QStringLiteral("zdkc"), Format::Quantity},
    };
    return usual.value(field.toLower(), Format::Auto);
}

void ReportDataset::addField(const QString &field, Format format)
{
    // Declaring a field twice keeps one entry at its first position. An Auto format leaves an
    // earlier explicit format in place, unlike setFormat, which removes it.
    if (!m_fields.contains(field))
        m_fields.append(field);
    if (format != Format::Auto)
        m_formats.insert(field, format);
}

void ReportDataset::setFormat(const QString &field, Format format)
{
    // Removing the entry makes format() fall back to usualFormat for the name.
    if (format == Format::Auto)
        m_formats.remove(field);
    else
        m_formats.insert(field, format);
}

Format ReportDataset::format(const QString &field) const
{
    // An explicit format wins; otherwise the name's usual one applies, so a field named sl prints
    // as a quantity without any setFormat.
    const auto it = m_formats.constFind(field);
    if (it != m_formats.constEnd())
        return *it;
    return usualFormat(field);
}

void ReportDataset::addRow(const QVariantList &values)
{
    // The row is padded with nulls to the field count and then cut to it. With three fields, two
    // values get a null third, and five values lose the last two.
    QVariantList row = values;
    while (row.size() < m_fields.size())
        row.append(QVariant());
    row.resize(m_fields.size());
    m_rows.append(row);
}

void ReportDataset::addRow(const QVariantMap &values)
{
    // New keys are appended in the map's key order, since QVariantMap iterates sorted by key. A
    // declared field the map lacks gets an invalid QVariant.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        addField(it.key());
    QVariantList row;
    row.reserve(m_fields.size());
    for (const QString &field : std::as_const(m_fields))
        row.append(values.value(field));
    m_rows.append(row);
    // Rows added before a new field get an empty value for it.
    for (QVariantList &r : m_rows)
        while (r.size() < m_fields.size())
            r.append(QVariant());
}

QVariant ReportDataset::value(int row, const QString &field) const
{
    // Fields are matched exactly, case included. An unknown field, an out-of-range row or a short
    // row gives an invalid QVariant, which formatValue prints as empty or zero.
    const int column = int(m_fields.indexOf(field));
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows.at(row).value(column);
}

QString ReportDataset::text(int row, const QString &field) const
{
    return formatValue(value(row, field), format(field));
}

Money ReportDataset::sum(const QString &field) const
{
    // Sums the amounts amountOf finds and skips cells with none; an unknown field gives a default
    // Money.
    const int column = int(m_fields.indexOf(field));
    Money total;
    if (column < 0)
        return total;
    for (const QVariantList &row : m_rows) {
        if (const auto m = amountOf(row.value(column)))
            total += *m;
    }
    return total;
}

ReportDataset ReportDataset::fromQuery(const QString &name, QSqlQuery &query,
                                       const QHash<QString, Format> &formats)
{
    // The query must already be executed; rows are read forward with next() from its current
    // position. Field names are lowered before looking up formats, so the keys of formats must be
    // lower case to match.
    ReportDataset set(name);
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        set.addField(record.fieldName(i).toLower(), formats.value(record.fieldName(i).toLower(), Format::Auto));
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        set.m_rows.append(row);
    }
    return set;
}

ReportDataset ReportDataset::fromModel(const QString &name, const QAbstractItemModel &model,
                                       const QHash<QString, Format> &formats)
{
    ReportDataset set(name);
    // The header text at EditRole, lowered, names each column. setFormat with Auto leaves a column
    // without an entry on its name's usual format.
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString field = model.headerData(c, Qt::Horizontal, Qt::EditRole).toString().toLower();
        set.m_fields.append(field);
        set.setFormat(field, formats.value(field, Format::Auto));
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        // Values are taken at EditRole rather than as the model displays them.
        QVariantList row;
        row.reserve(model.columnCount());
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.data(model.index(r, c), Qt::EditRole));
        set.m_rows.append(row);
    }
    return set;
}

void ReportDataset::groupBy(const QString &field)
{
    const int column = int(m_fields.indexOf(field));
    if (column < 0)
        throw EngineError(QStringLiteral("报表数据没有字段：%1").arg(field));
    // Compares the values' text with QString's operator<, which orders by UTF-16 code units, so
    // "10" sorts before "9".
    std::stable_sort(m_rows.begin(), m_rows.end(), [column](const QVariantList &a, const QVariantList &b) {
        return a.value(column).toString() < b.value(column).toString();
    });
    const QString group = QStringLiteral("group");
    // If the dataset already has a field named group, its column is reused and overwritten.
    addField(group, Format::Text);
    const int groupColumn = int(m_fields.indexOf(group));
    QString previous;
    for (int r = 0; r < m_rows.size(); ++r) {
        QVariantList &row = m_rows[r];
        // Rows are padded first, because the group field may have just been added after them.
        while (row.size() < m_fields.size())
            row.append(QVariant());
        const QString value = row.value(column).toString();
        // The first row always starts a group, even when its value is empty and so equal to the
        // initial previous. Values A, A, B give the group texts A, empty, B.
        row[groupColumn] = r == 0 || value != previous ? value : QString();
        previous = value;
    }
}

} // namespace lcjxc::report
