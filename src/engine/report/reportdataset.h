#pragma once

#include "engine/db/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QSqlQuery;

namespace lcjxc::report {

// How a value reaches a template as text.
enum class Format {
    Auto,     // by the value: Money "0.00", numbers as written, dates "yyyy-MM-dd"
    Text,     // as it stands
    Money,    // "0.00"
    Quantity, // shortest text that keeps the value: "5", "2.5"
    Integer,  // whole number
    Date,     // "yyyy-MM-dd"
};

// Formats one value for a template or a printed list. Never throws; a value
// that is not a number under Money/Quantity/Integer prints as it stands.
QString formatValue(const QVariant &value, Format format);

// The rows of one detail band: `{{#rows}}…{{/rows}}` repeats its body for
// each row, whose fields are read by name (`{{spmc}}`). Each row also has
// `_no`, its 1-based position. Money and quantity fields are summed: the
// template reads `{{rows_sum.zje}}` and `{{rows_count}}` (for a dataset named
// "rows").
class ReportDataset
{
public:
    explicit ReportDataset(QString name = QStringLiteral("rows"));

    const QString &name() const { return m_name; }

    // Declares a field (in order); `format` Auto takes the usual format of
    // the system's field names (dj, zje, je… money; sl, kc… quantities).
    void addField(const QString &field, Format format = Format::Auto);
    void setFormat(const QString &field, Format format);
    Format format(const QString &field) const;
    const QStringList &fields() const { return m_fields; }

    // One row, values in the order of the declared fields.
    void addRow(const QVariantList &values);
    // One row by field name; fields not declared yet are added.
    void addRow(const QVariantMap &values);
    int rowCount() const { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const;
    // Sum of a money or quantity field over all rows.
    Money sum(const QString &field) const;

    // Every row of an executed query, fields named as its columns (lower
    // case). `formats` overrides the format of single fields.
    static ReportDataset fromQuery(const QString &name, QSqlQuery &query,
                                   const QHash<QString, Format> &formats = {});
    // Every row of a model, each column a field named as the model's
    // horizontal header gives it (EditRole: a query's column name; lower
    // case), so that a template's field reads the column of its name
    // wherever the query puts it. Values are the model's edit role.
    static ReportDataset fromModel(const QString &name, const QAbstractItemModel &model,
                                   const QHash<QString, Format> &formats = {});

    // Orders the rows by the text of `field` (stably: the rows keep their
    // order within each value) and adds the field "group", which carries the
    // value on the first row of each group and is empty on the others (a
    // heading shown with {{#group}}…{{/group}}). Throws EngineError when the
    // dataset has no such field.
    void groupBy(const QString &field);

    // The format the system's usual field names print with.
    static Format usualFormat(const QString &field);

private:
    QString m_name;
    QStringList m_fields;
    QHash<QString, Format> m_formats;
    QList<QVariantList> m_rows;
};

} // namespace lcjxc::report
