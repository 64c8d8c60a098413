#pragma once

#include "engine/db/money.h"
#include "engine/db/programfolder.h"
#include "engine/report/reportdataset.h"
#include "engine/report/reportdocument.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class QPrinter;

namespace lcjxc::report {

// A document or list to print: a template, named variables and the rows of
// its detail bands.
//
// The template of a name such as "rmcgjh" is the file report/rmcgjh.html of
// the program folder, found without regard to case. It is HTML with Mustache
// fields: `{{name}}` prints a variable, `{{#rows}}…{{/rows}}` repeats for
// each row of the dataset "rows" (see ReportDataset; its money sums are also
// in capital money words: `{{rows_sum_dx.zje}}`), `{{^rows}}…{{/rows}}`
// shows when it has none, and `{{#name}}…{{/name}}` shows when a variable is
// not empty. Every value is inserted as text, HTML-escaped, never evaluated:
// a quote, "<" or "&" in a name prints as typed, even in triple braces.
// `{{page}}` and `{{pages}}` give page number and count, in the page header
// and footer on every page, in the body where they stand; `{{printdate}}` is
// today ("yyyy-MM-dd"). See ReportDocument for the page size, margins,
// header and footer.
//
// A figure of a dataset's money or quantity field, and a sum, is rendered
// marked as such: <span title="m">1234.50</span> (money), <span title="q">12</span>
// (quantities and other numbers). The mark neither prints nor shows; the
// prepared report keeps it as the text's tool tip (MoneyMark, QuantityMark),
// so that its workbook writes the figure as a number in its format.
class Report
{
public:
    // The marks a rendered figure carries, as QTextCharFormat::toolTip().
    static constexpr QLatin1StringView MoneyMark{"m"};
    static constexpr QLatin1StringView QuantityMark{"q"};

    // The template `name` ("rmcgjh", "RMcgjh", "report\\RMcgjh.mtf" all
    // mean report/rmcgjh.html) of the program folder.
    Report(const ProgramFolder &folder, const QString &templateName);
    // A template given as text (list reports, the designer's live preview).
    static Report fromSource(const QString &source, const QString &baseDir = {});

    // The template's name without folder and extension ("rmcgjh"), empty for
    // a template given as text.
    const QString &templateName() const { return m_name; }
    const QString &reportDir() const { return m_reportDir; }
    // The file name a template of this name has: "rmcgjh.html".
    static QString fileNameFor(const QString &templateName);
    // The base name a template reference stands for: "report\\RMcgjh.mtf" → "RMcgjh".
    static QString baseNameOf(const QString &templateReference);
    // The template file of this report, or an empty string when the report
    // folder has none of that name.
    QString templatePath() const;
    // Where a new template of this name is created.
    QString newTemplatePath() const;

    // Typed variables, turned into text once, here.
    void setVariable(const QString &name, const QString &text);
    void setVariable(const QString &name, const char *text) { setVariable(name, QString::fromUtf8(text)); }
    void setVariable(const QString &name, Money amount);   // "0.00"
    void setVariable(const QString &name, int number);
    void setVariable(const QString &name, const QDate &date); // "yyyy-MM-dd"
    // Sets a variable to the amount ("0.00") and `<name>_dx` to the amount in
    // capital money words ("壹佰贰拾叁元肆角伍分").
    void setAmount(const QString &name, Money amount);
    const QMap<QString, QString> &variables() const { return m_variables; }
    QString variable(const QString &name) const { return m_variables.value(name); }

    // A dataset for a detail band; one of the same name is replaced.
    void addDataset(const ReportDataset &dataset);
    const QList<ReportDataset> &datasets() const { return m_datasets; }
    // Renders `source` in place of the template file: the designer's live
    // preview of text not saved yet.
    void setSourceOverride(const QString &source) { m_source = source; m_fromSource = true; }

    // The template's text. Throws EngineError "找不到报表模板文件：<file>" when
    // the file is missing and "无法读取报表模板文件：<file>" when it cannot be
    // read; there is never a fall-back to another template.
    QString loadSource() const;
    // The template filled with the values: HTML. Throws EngineError for a
    // missing or unreadable template and "报表模板有错误：<file>" for a
    // template the renderer cannot read.
    QString renderHtml() const;
    // The prepared report, laid out on its pages.
    std::unique_ptr<ReportDocument> render() const;

    // Conveniences over render(); false (and nothing written or printed)
    // when the prepared report has no page.
    bool writePdf(const QString &path) const;
    bool print(QPrinter &printer) const;
    // Prints on the default printer without a dialog (printOnDefaultPrinter).
    // Throws EngineError "没有找到默认打印机！" when there is none.
    bool printToDefaultPrinter() const;

    // The text a value is inserted as: HTML-escaped, braces included, so that
    // nothing in a value is ever read as markup or as a template field.
    static QString escapeValue(const QString &text);

private:
    Report() = default;
    QString describeFile() const;

    QString m_name;
    QString m_reportDir;
    QString m_source;
    bool m_fromSource = false;
    QMap<QString, QString> m_variables;
    QList<ReportDataset> m_datasets;
};

} // namespace lcjxc::report
