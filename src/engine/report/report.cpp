#include "report.h"

#include "engine/errors.h"
#include "engine/report/printsystem.h"
#include "engine/text/moneywords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>

#include <kainjow/mustache.hpp>

namespace lcjxc::report {

namespace mu = kainjow::mustache;

namespace {

const QString TemplateSuffix = QStringLiteral(".html");

std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// A variable's value for the renderer: an empty text is "false" so that
// `{{#name}}…{{/name}}` shows only for a filled variable; `{{name}}` prints
// nothing for it either way.
mu::data valueData(const QString &text)
{
    if (text.isEmpty())
        return mu::data(false);
    return mu::data(utf8(Report::escapeValue(text)));
}

// Money sums print "0.00" (and in capital money words), the other numbers
// as the quantities print; texts and dates have no sum.
bool isSummed(Format format) { return format != Format::Text && format != Format::Date; }

// A printed figure with its mark (Report::MoneyMark, QuantityMark); a text
// that is not a number (a field's words, "------") goes unmarked.
mu::data figureData(const QString &text, QLatin1StringView mark)
{
    if (!Money::parse(text.trimmed()))
        return valueData(text);
    return mu::data(utf8(QStringLiteral("<span title=\"%1\">%2</span>").arg(mark, Report::escapeValue(text))));
}

// A value of a dataset field: money and quantities as marked figures.
mu::data fieldData(const QString &text, Format format)
{
    switch (format) {
    case Format::Money:
        return figureData(text, Report::MoneyMark);
    case Format::Quantity:
    case Format::Integer:
        return figureData(text, Report::QuantityMark);
    default:
        return valueData(text);
    }
}

// The fields a template reads from its datasets that they do not give: a
// name inside a dataset's band that is neither one of its fields, "_no",
// a variable nor a name every report has; a sum ("rows_sum.zje") of a field
// the dataset does not sum (texts and dates are not summed, and only money
// has capital money words). Names outside the bands are variables,
// which may well be empty, and are not looked at; nor is what a section on
// an empty variable leaves out (a column a list shows only when it has it).
QStringList missingFields(const QString &source, const QList<ReportDataset> &datasets,
                          const QMap<QString, QString> &variables)
{
    QSet<QString> common{QStringLiteral("."), QStringLiteral("page"), QStringLiteral("pages"),
                         QStringLiteral("printdate")};
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        common.insert(it.key());
    QHash<QString, const ReportDataset *> byName;
    for (const ReportDataset &set : datasets) {
        byName.insert(set.name(), &set);
        for (const char *suffix : {"", "_count", "_sum", "_sum_dx"})
            common.insert(set.name() + QLatin1String(suffix));
    }
    QStringList missing;
    auto note = [&missing](const QString &name) {
        if (!missing.contains(name))
            missing.append(name);
    };
    // Every tag: {{name}}, {{{name}}}, {{&name}}, {{#name}}, {{^name}}, {{/name}}.
    static const QRegularExpression tag(QStringLiteral("\\{\\{(\\{?)\\s*([#^/&!>=]?)\\s*(.*?)\\s*\\}?\\}\\}"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // The sections open at a tag: the dataset of a band, and whether the
    // section shows nothing (on a variable that is empty, or inverted on
    // one that is not).
    struct Section
    {
        const ReportDataset *band = nullptr;
        bool hidden = false;
    };
    QList<Section> open;
    for (auto it = tag.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        const QString kind = m.captured(2);
        const QString name = m.captured(3);
        if (kind == u'!' || kind == u'>' || kind == u'=')
            continue;
        if (kind == u'/') {
            if (!open.isEmpty())
                open.removeLast();
            continue;
        }
        bool inBand = false;
        bool hidden = false;
        bool field = false;
        for (const Section &section : std::as_const(open)) {
            hidden = hidden || section.hidden;
            inBand = inBand || section.band;
            field = field || (section.band && (section.band->fields().contains(name) || name == QLatin1String("_no")));
        }
        const qsizetype dot = name.indexOf(u'.');
        if (!hidden && dot > 0) {
            const QString prefix = name.left(dot);
            const QString sum = name.mid(dot + 1);
            for (const ReportDataset &set : datasets) {
                const bool words = prefix == set.name() + QStringLiteral("_sum_dx");
                if (!words && prefix != set.name() + QStringLiteral("_sum"))
                    continue;
                const Format f = set.fields().contains(sum) ? set.format(sum) : Format::Text;
                if (words ? f != Format::Money : !isSummed(f))
                    note(name);
            }
        } else if (!hidden && inBand && !field && !common.contains(name)) {
            note(name);
        }
        if (kind == u'#' || kind == u'^') {
            const bool variable = !field && variables.contains(name);
            const bool empty = variables.value(name).isEmpty();
            open.append({kind == u'#' ? byName.value(name) : nullptr,
                         variable && (kind == u'#' ? empty : !empty)});
        }
    }
    return missing;
}

} // namespace

Report::Report(const ProgramFolder &folder, const QString &templateName)
    : m_name(baseNameOf(templateName)), m_reportDir(folder.reportDir())
{
}

Report Report::fromSource(const QString &source, const QString &baseDir)
{
    Report report;
    report.m_source = source;
    report.m_fromSource = true;
    report.m_reportDir = baseDir;
    return report;
}

QString Report::baseNameOf(const QString &templateReference)
{
    QString name = templateReference.trimmed();
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName();
    for (const QString &suffix : {QStringLiteral(".mtf"), TemplateSuffix}) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            name.chop(suffix.size());
            break;
        }
    }
    return name;
}

QString Report::fileNameFor(const QString &templateName)
{
    return baseNameOf(templateName) + TemplateSuffix;
}

QString Report::templatePath() const
{
    if (m_name.isEmpty())
        return {};
    return ProgramFolder::findCaseInsensitive(m_reportDir, fileNameFor(m_name));
}

QString Report::newTemplatePath() const
{
    return QDir(m_reportDir).filePath(fileNameFor(m_name));
}

QString Report::describeFile() const
{
    const QString found = templatePath();
    return QDir::toNativeSeparators(found.isEmpty() ? newTemplatePath() : found);
}

void Report::setVariable(const QString &name, const QString &text) { m_variables.insert(name, text); }
void Report::setVariable(const QString &name, Money amount) { m_variables.insert(name, amount.toString(2)); }
void Report::setVariable(const QString &name, int number) { m_variables.insert(name, QString::number(number)); }

void Report::setVariable(const QString &name, const QDate &date)
{
    m_variables.insert(name, date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

void Report::setAmount(const QString &name, Money amount)
{
    setVariable(name, amount);
    setVariable(name + QStringLiteral("_dx"), DXRmb(amount));
}

void Report::addDataset(const ReportDataset &dataset)
{
    for (ReportDataset &existing : m_datasets) {
        if (existing.name() == dataset.name()) {
            existing = dataset;
            return;
        }
    }
    m_datasets.append(dataset);
}

QString Report::escapeValue(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '{': out += QLatin1String("&#123;"); break;
        case '}': out += QLatin1String("&#125;"); break;
        case '\n': out += QLatin1String("<br/>"); break;
        case '\r': break;
        default:
            if (c == ReportDocument::PageToken || c == ReportDocument::PageCountToken)
                break;
            out += c;
        }
    }
    return out;
}

QString Report::loadSource() const
{
    if (m_fromSource)
        return m_source;
    const QString path = templatePath();
    if (m_name.isEmpty() || path.isEmpty())
        throw EngineError(QStringLiteral("找不到报表模板文件：%1").arg(describeFile()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("无法读取报表模板文件：%1").arg(QDir::toNativeSeparators(path)),
                          file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EngineError(QStringLiteral("无法读取报表模板文件：%1").arg(QDir::toNativeSeparators(path)),
                          file.errorString());
    return QString::fromUtf8(bytes);
}

QString Report::renderHtml() const
{
    const QString source = loadSource();

    mu::data root(mu::data::type::object);
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
        root.set(utf8(it.key()), valueData(it.value()));
    root.set("page", mu::data(utf8(QString(ReportDocument::PageToken))));
    root.set("pages", mu::data(utf8(QString(ReportDocument::PageCountToken))));
    if (!m_variables.contains(QStringLiteral("printdate")))
        root.set("printdate", mu::data(utf8(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));

    for (const ReportDataset &set : m_datasets) {
        mu::data rows(mu::data::type::list);
        for (int r = 0; r < set.rowCount(); ++r) {
            mu::data row(mu::data::type::object);
            for (const QString &field : set.fields())
                row.set(utf8(field), fieldData(set.text(r, field), set.format(field)));
            row.set("_no", mu::data(std::to_string(r + 1)));
            rows.push_back(row);
        }
        mu::data sums(mu::data::type::object);
        mu::data words(mu::data::type::object);
        for (const QString &field : set.fields()) {
            const Format f = set.format(field);
            if (f == Format::Money) {
                sums.set(utf8(field), figureData(set.sum(field).toString(2), MoneyMark));
                words.set(utf8(field), mu::data(utf8(DXRmb(set.sum(field)))));
            } else if (isSummed(f)) {
                sums.set(utf8(field), figureData(set.sum(field).toPlain(), QuantityMark));
            }
        }
        root.set(utf8(set.name()), rows);
        root.set(utf8(set.name() + QStringLiteral("_sum")), sums);
        root.set(utf8(set.name() + QStringLiteral("_sum_dx")), words);
        root.set(utf8(set.name() + QStringLiteral("_count")), mu::data(std::to_string(set.rowCount())));
    }

    const QString where = m_fromSource ? QStringLiteral("（设计中的模板）") : describeFile();
    // A field the rows do not give is an error, never an empty column.
    const QStringList missing = missingFields(source, m_datasets, m_variables);
    if (!missing.isEmpty())
        throw EngineError(QStringLiteral("报表模板有错误：%1\r没有字段：%2").arg(where, missing.join(QStringLiteral("、"))));
    mu::mustache tmpl(utf8(source));
    if (!tmpl.is_valid())
        throw EngineError(QStringLiteral("报表模板有错误：%1").arg(where), QString::fromStdString(tmpl.error_message()));
    // Values are escaped above, once; the renderer inserts them as they are.
    tmpl.set_custom_escape([](const std::string &s) { return s; });
    const std::string html = tmpl.render(root);
    if (!tmpl.is_valid())
        throw EngineError(QStringLiteral("报表模板有错误：%1").arg(where), QString::fromStdString(tmpl.error_message()));
    return QString::fromUtf8(html.data(), qsizetype(html.size()));
}

std::unique_ptr<ReportDocument> Report::render() const
{
    return std::make_unique<ReportDocument>(renderHtml(), m_reportDir);
}

bool Report::writePdf(const QString &path) const
{
    return render()->writePdf(path, m_name);
}

bool Report::print(QPrinter &printer) const
{
    return render()->print(printer);
}

bool Report::printToDefaultPrinter() const
{
    return printOnDefaultPrinter(*render(), m_name);
}

} // namespace lcjxc::report
