#pragma once

#include "numberformat.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace lcjxc {

// What a grid shows under one column.
struct GridFooter
{
    enum Kind {
        None,  // empty cell
        Count, // number of rows shown: "记录数：#", "商品合计：#", "共#条记录"
        Sum,   // exact sum of the column's values, in `format`
        Text,  // fixed text
    };
    Kind kind = None;
    // Count and Sum: a number pattern (see numberformat.h); '#' stands for the
    // figure. Sum with an empty format uses the column's own display format.
    // Text: the text itself.
    QString format;
};

// One column of a DataGrid. Build it with the chainable setters:
//
//   GridColumn("spmc", "商品名称", 140).count("商品合计：#")
//   GridColumn("jj", "预设进价").currency()                  // ￥1,234.50
//   GridColumn("sl", "数量").quantity().sum()                 // 2.5, footer sum
//   GridColumn("zje", "总金额").amount().sum("合计：0.00")    // 1234.50
//   GridColumn("tjsp", "特价商品").checkBox()
//   GridColumn({}, "序号", 40).rowNumber()                    // 1, 2, 3 as shown
//
// `field` names a column of the model: for a QueryModel the SQL column name,
// for any other model the text of its horizontal header (both matched without
// regard to case); or give `sourceColumn` directly. A field the model does not
// have shows empty cells (a model that has not loaded rows yet has no fields).
struct GridColumn
{
    QString field;
    QString caption;
    int width = 80;
    // Zero means: right-aligned for number columns, left-aligned otherwise.
    Qt::Alignment alignment = {};
    // Number pattern for the cells (numberformat.h); empty shows the value as
    // the model gives it (numbers in their shortest exact form).
    QString format;
    bool isCheckBox = false;    // shows a check box, ticked for true / non-zero / "True"
    bool checkEditable = false; // the operator may tick it (DataGrid::checkToggled)
    bool visible = true;
    // Shows the row's position in the list, 1 for the first row ("序号").
    bool isRowNumber = false;
    GridFooter footer;
    int sourceColumn = -1;
    // Custom cell text, for values that need a word instead of a code.
    std::function<QString(const QVariant &)> display;

    GridColumn() = default;
    GridColumn(QString field, QString caption, int width = 80)
        : field(std::move(field)), caption(std::move(caption)), width(width) {}

    // Display formats.
    GridColumn &currency() { format = NumberPattern::Currency; return *this; }    // "￥,0.00"
    GridColumn &amount() { format = NumberPattern::TwoDecimals; return *this; }   // "0.00"
    GridColumn &grouped() { format = NumberPattern::Grouped; return *this; }      // ",0.00"
    GridColumn &quantity() { format = NumberPattern::Plain; return *this; }       // "2.5"
    GridColumn &withFormat(const QString &pattern) { format = pattern; return *this; }
    GridColumn &align(Qt::Alignment a) { alignment = a; return *this; }
    GridColumn &checkBox(bool editable = false)
    {
        isCheckBox = true;
        checkEditable = editable;
        return *this;
    }
    GridColumn &hidden() { visible = false; return *this; }
    // A column of row positions: needs no field.
    GridColumn &rowNumber() { isRowNumber = true; return *this; }
    GridColumn &displayedAs(std::function<QString(const QVariant &)> fn) { display = std::move(fn); return *this; }

    // Footers.
    GridColumn &count(const QString &pattern = QStringLiteral("#"))
    {
        footer = {GridFooter::Count, pattern};
        return *this;
    }
    GridColumn &sum(const QString &pattern = QString())
    {
        footer = {GridFooter::Sum, pattern};
        return *this;
    }
    GridColumn &footerText(const QString &text)
    {
        footer = {GridFooter::Text, text};
        return *this;
    }

    // Whether the column holds numbers (a format or a Sum footer says so).
    bool isNumeric() const { return !format.isEmpty() || footer.kind == GridFooter::Sum; }
};

// A caption over the adjacent columns `first` to `last` (DataGrid::setBands).
struct GridBand
{
    QString caption;
    int first = 0;
    int last = 0;
};

} // namespace lcjxc
