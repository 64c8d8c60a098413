/*
 * Lets a user edit a report template's source and see it rendered with the report's values. The
 * dialog keeps its own copy of the report and never changes it: each preview renders a further
 * copy that carries the editor's text as its source. Typing restarts a 600 ms single-shot timer
 * that calls refreshPreview, while F5 and "刷新预览" call it at once. The field list is rebuilt from
 * the template catalogue, the report's variables and datasets, fixed snippets and the tags the
 * source already uses. The preview view only points at m_document, so the view is cleared before
 * that document is replaced or freed.
 */
#include "reportdesigner.h"

#include "app/common/messages.h"
#include "app/common/reportpreview.h"
#include "app/common/shortcuts.h"
#include "engine/errors.h"
#include "engine/report/reportcatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Item data holding the exact text an item inserts; group headers have none, so activating one
// inserts nothing.
constexpr int InsertRole = Qt::UserRole;

// For example, "rows_count" becomes "{{rows_count}}".
QString fieldTag(const QString &name) { return QStringLiteral("{{") + name + QStringLiteral("}}"); }

// Names of the plain fields a template uses ({{name}}, {{#name}}, {{^name}}).
QStringList fieldsUsedIn(const QString &source)
{
    // Captures the name after "{{", an optional one of # ^ & {, and spaces, allowing dots inside
    // it: "{{#rows}}" and "{{{ x }}}" give rows and x. A closing "{{/rows}}" does not match,
    // because '/' can start neither the prefix nor the name.
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*[#^&{]?\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*\\}?\\}\\}"));
    QStringList names;
    auto it = tag.globalMatch(source);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // Keeps the order in which names first appear and drops repeats.
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace

ReportDesigner::ReportDesigner(const report::Report &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    // An empty path means no template file exists yet for the report's name, so Save will create
    // the file at newTemplatePath.
    m_path = m_report.templatePath();
    m_isNew = m_path.isEmpty();
    if (m_isNew)
        m_path = m_report.newTemplatePath();
    buildUi();

    QString source;
    // A source that fails to load is reported, and the dialog still opens with an empty editor.
    if (!m_isNew) {
        try {
            source = m_report.loadSource();
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    }
    m_source->setPlainText(source);
    // setPlainText fires textChanged, and clearing the flag keeps the loaded text from counting as
    // an edit; otherwise closing an untouched template would ask to save.
    m_source->document()->setModified(false);
    // The field list comes after the source because its last group scans source() for tags.
    fillFieldList();
    // Renders at once and stops the timer that setPlainText just started.
    refreshPreview();
}

ReportDesigner::~ReportDesigner()
{
    // Members are destroyed before the child widgets, so without this the view would briefly point
    // at a freed document.
    m_preview->setDocument(nullptr);
}

void ReportDesigner::buildUi()
{
    setObjectName(QStringLiteral("RMDesigner"));
    setWindowTitle(QStringLiteral("报表设计 - %1%2")
                       .arg(QFileInfo(m_path).fileName(), m_isNew ? QStringLiteral("（新建）") : QString()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1200, 780);

    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("可用字段（双击插入）："), left));
    m_fields = new QTreeWidget(left);
    m_fields->setObjectName(QStringLiteral("FieldList"));
    m_fields->setColumnCount(2);
    m_fields->setHeaderLabels({QStringLiteral("字段"), QStringLiteral("说明")});
    m_fields->setColumnWidth(0, 150);
    m_fields->header()->setStretchLastSection(true);
    leftLayout->addWidget(m_fields, 1);
    auto *insert = new QPushButton(QStringLiteral("插入字段"), left);
    insert->setObjectName(QStringLiteral("InsertButton"));
    insert->setAutoDefault(false);
    leftLayout->addWidget(insert);
    // Acts on the current item; with none current, or a group header current, nothing is inserted.
    connect(insert, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *item = m_fields->currentItem())
            fieldActivated(item);
    });
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { fieldActivated(item); });

    m_source = new QPlainTextEdit(splitter);
    m_source->setObjectName(QStringLiteral("SourceEdit"));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab types a tab into the template instead of moving focus.
    m_source->setTabChangesFocus(false);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_status = new QLabel(right);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setWordWrap(true);
    rightLayout->addWidget(m_status);
    m_preview = new ReportPageView(right);
    m_preview->setObjectName(QStringLiteral("PreviewView"));
    m_preview->setFitWidth(true);
    rightLayout->addWidget(m_preview, 1);

    // Only the source and the preview grow when the dialog widens; the field list keeps its width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 3);
    splitter->setSizes({300, 480, 420});

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addWidget(new QLabel(QStringLiteral("模板文件：%1").arg(QDir::toNativeSeparators(m_path)), this), 1);
    auto addButton = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button becomes the dialog's default, so Enter never triggers "退出" or "保存".
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(addButton(QStringLiteral("RefreshButton"), QStringLiteral("刷新预览")), &QPushButton::clicked, this,
            &ReportDesigner::refreshPreview);
    connect(addButton(QStringLiteral("SaveButton"), QStringLiteral("保存")), &QPushButton::clicked, this,
            &ReportDesigner::save);
    connect(addButton(QStringLiteral("ExitButton"), QStringLiteral("退出")), &QPushButton::clicked, this,
            &ReportDesigner::reject);
    addShortcut(this, QKeySequence::Save, this, &ReportDesigner::save);
    addShortcut(this, Qt::Key_F5, this, &ReportDesigner::refreshPreview);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(600);
    connect(m_refreshTimer, &QTimer::timeout, this, &ReportDesigner::refreshPreview);
    // qOverload<> picks the no-argument start(), which restarts a running timer, so the preview
    // renders once typing has paused for 600 ms.
    connect(m_source, &QPlainTextEdit::textChanged, m_refreshTimer, qOverload<>(&QTimer::start));
}

void ReportDesigner::fillFieldList()
{
    m_fields->clear();
    // Every insertion text added so far, used to keep report variables and "others" from repeating
    // an entry the catalogue has already listed.
    QSet<QString> listed;
    auto group = [&](const QString &title) {
        auto *item = new QTreeWidgetItem(m_fields, {title});
        // Group rows are enabled but not selectable, and they carry no InsertRole.
        item->setFlags(Qt::ItemIsEnabled);
        item->setExpanded(true);
        return item;
    };
    auto add = [&](QTreeWidgetItem *parent, const QString &insertText, const QString &caption) {
        QString shown = insertText;
        // A multi-line snippet shows each run of newlines as one "…": "{{#rows}}\n\n{{/rows}}" is
        // listed as "{{#rows}}…{{/rows}}", and its tooltip and insertion keep the newlines.
        shown.replace(QRegularExpression(QStringLiteral("\\n+")), QStringLiteral("…"));
        auto *item = new QTreeWidgetItem(parent, {shown, caption});
        item->setData(0, InsertRole, insertText);
        item->setToolTip(0, insertText);
        item->setToolTip(1, caption);
        listed.insert(insertText);
    };

    // Null when the catalogue has no entry for the name; only the report's own variables and
    // datasets are listed then.
    const report::TemplateInfo *info = report::findTemplate(m_report.templateName());

    QTreeWidgetItem *variables = group(QStringLiteral("变量"));
    if (info) {
        for (const report::FieldInfo &field : info->variables)
            add(variables, fieldTag(field.name), field.caption);
    }
    // Variables the report sets but the catalogue lacks, listed without a caption.
    for (auto it = m_report.variables().constBegin(); it != m_report.variables().constEnd(); ++it) {
        if (!listed.contains(fieldTag(it.key())))
            add(variables, fieldTag(it.key()), QString());
    }

    // Datasets: the catalogue's fields with their captions, then any others
    // the report carries.
    QList<report::DatasetInfo> datasets = info ? info->datasets : QList<report::DatasetInfo>();
    // Merges the report's datasets into the catalogue's: an unknown set is appended with no
    // fields, and each field missing from a set is appended with an empty caption.
    for (const report::ReportDataset &set : m_report.datasets()) {
        auto known = std::find_if(datasets.begin(), datasets.end(),
                                  [&](const report::DatasetInfo &d) { return d.name == set.name(); });
        if (known == datasets.end()) {
            datasets.append({set.name(), {}});
            // Re-pointed after append because append can invalidate iterators into the list.
            known = datasets.end() - 1;
        }
        for (const QString &field : set.fields()) {
            const bool present = std::any_of(known->fields.cbegin(), known->fields.cend(),
                                             [&](const report::FieldInfo &f) { return f.name == field; });
            if (!present)
                known->fields.append({field, QString()});
        }
    }
    for (const report::DatasetInfo &set : std::as_const(datasets)) {
        QTreeWidgetItem *band = group(QStringLiteral("明细数据 %1").arg(set.name));
        add(band, QStringLiteral("{{#%1}}\n\n{{/%1}}").arg(set.name), QStringLiteral("明细区（每行重复）"));
        add(band, QStringLiteral("{{^%1}}\n\n{{/%1}}").arg(set.name), QStringLiteral("没有明细时显示"));
        add(band, fieldTag(QStringLiteral("_no")), QStringLiteral("序号"));
        for (const report::FieldInfo &field : set.fields)
            add(band, fieldTag(field.name), field.caption);
        add(band, fieldTag(set.name + QStringLiteral("_count")), QStringLiteral("行数"));
        // Money and Quantity fields get a "_sum." tag, and Money fields also get "_sum_dx.". For a
        // set "rows" and a Money field "je", that gives "{{rows_sum.je}}" and
        // "{{rows_sum_dx.je}}". The caption falls back to the field name.
        for (const report::FieldInfo &field : set.fields) {
            const report::Format format = report::ReportDataset::usualFormat(field.name);
            // A sum of unit prices means nothing.
            if (field.name == QLatin1String("dj") || field.name == QLatin1String("jj")
                || field.name == QLatin1String("cbj"))
                continue;
            if (format == report::Format::Money || format == report::Format::Quantity)
                add(band, fieldTag(set.name + QStringLiteral("_sum.") + field.name),
                    QStringLiteral("合计：") + (field.caption.isEmpty() ? field.name : field.caption));
            if (format == report::Format::Money)
                add(band, fieldTag(set.name + QStringLiteral("_sum_dx.") + field.name),
                    QStringLiteral("合计（大写）：") + (field.caption.isEmpty() ? field.name : field.caption));
        }
    }

    QTreeWidgetItem *system = group(QStringLiteral("系统"));
    for (const report::FieldInfo &field : report::commonFields())
        add(system, fieldTag(field.name), field.caption);
    // Page bands and page settings are inserted as literal markup snippets, not as field tags.
    add(system, QStringLiteral("<pageheader>\n\n</pageheader>"), QStringLiteral("页眉（每页重复）"));
    add(system, QStringLiteral("<pagefooter>\n第 {{page}} 页 / 共 {{pages}} 页\n</pagefooter>"),
        QStringLiteral("页脚（每页重复）"));
    add(system, QStringLiteral("<meta name=\"page-size\" content=\"A4\"/>"), QStringLiteral("纸张：A4、A5、B5 或 宽x高(毫米)"));
    add(system, QStringLiteral("<meta name=\"orientation\" content=\"landscape\"/>"), QStringLiteral("横向打印"));
    add(system, QStringLiteral("<meta name=\"margins\" content=\"12,12,12,12\"/>"), QStringLiteral("页边距：上,右,下,左(毫米)"));

    // Fields the template uses that no list above names.
    QTreeWidgetItem *others = nullptr;
    // Tags the source uses that no group lists; page and pages are skipped (the footer snippet
    // uses them), and so are dataset names, which appear only as section tags such as "{{#rows}}".
    for (const QString &name : fieldsUsedIn(source())) {
        const QString tag = fieldTag(name);
        if (listed.contains(tag) || name == QLatin1String("page") || name == QLatin1String("pages"))
            continue;
        bool isBand = false;
        for (const report::DatasetInfo &set : std::as_const(datasets))
            isBand = isBand || set.name == name;
        if (isBand)
            continue;
        // The group is created only when the first such field is found.
        if (!others)
            others = group(QStringLiteral("模板中的其他字段"));
        add(others, tag, QString());
    }
    m_fields->expandAll();
}

void ReportDesigner::fieldActivated(QTreeWidgetItem *item)
{
    // An empty text is a group header, which inserts nothing.
    const QString text = item->data(0, InsertRole).toString();
    if (!text.isEmpty())
        insertField(text);
}

void ReportDesigner::insertField(const QString &text)
{
    QTextCursor cursor = m_source->textCursor();
    // Replaces any selection. The edit fires textChanged, which schedules a preview.
    cursor.insertText(text);
    m_source->setTextCursor(cursor);
    m_source->setFocus();
}

QString ReportDesigner::source() const { return m_source->toPlainText(); }

void ReportDesigner::setSource(const QString &source)
{
    m_source->setPlainText(source);
    m_source->moveCursor(QTextCursor::End);
    // Marked modified so that closing asks to save the text set here.
    m_source->document()->setModified(true);
}

QStringList ReportDesigner::insertableFields() const
{
    QStringList names;
    // Walks every item depth-first in tree order, skipping group headers.
    for (QTreeWidgetItemIterator it(m_fields); *it; ++it) {
        const QString text = (*it)->data(0, InsertRole).toString();
        if (!text.isEmpty())
            names.append(text);
    }
    return names;
}

bool ReportDesigner::isModified() const { return m_source->document()->isModified(); }

// 0 until a render has succeeded.
int ReportDesigner::previewPageCount() const { return m_document ? m_document->pageCount() : 0; }

void ReportDesigner::refreshPreview()
{
    // Stops any timed refresh still pending, so the same text is not rendered twice.
    m_refreshTimer->stop();
    report::Report draft = m_report;
    // The override goes to a copy, so m_report keeps the values it was opened with.
    draft.setSourceOverride(source());
    try {
        auto document = draft.render();
        // Clears the view before the old document is freed by the assignment below.
        m_preview->setDocument(nullptr);
        m_document = std::move(document);
        m_preview->setDocument(m_document.get());
        m_previewError.clear();
        m_status->setStyleSheet(QString());
        m_status->setText(QStringLiteral("预览：共 %1 页").arg(m_document->pageCount()));
    } catch (const EngineError &e) {
        // On failure the last good pages stay on show, with the error and its detail, on a second
        // line, in red.
        m_previewError = e.message() + (e.detail().isEmpty() ? QString() : QStringLiteral("\n") + e.detail());
        m_status->setStyleSheet(QStringLiteral("color: #c00000;"));
        m_status->setText(m_previewError);
    }
}

bool ReportDesigner::save()
{
    // Renders first so that m_previewError matches the text about to be written.
    refreshPreview();
    if (!m_previewError.isEmpty()
        && !Messages::question(this, QStringLiteral("模板有错误，打印时将不能使用：\n%1\n\n仍然保存吗？").arg(m_previewError)))
        return false;

    const QString text = source();
    // Creates the folder of a new template's file if it is missing.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the template only on commit, so a failed
    // or short write leaves the old file in place.
    QSaveFile file(m_path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = text.toUtf8();
        ok = file.write(bytes) == bytes.size();
        ok = ok && file.commit();
    }
    if (!ok) {
        Messages::info(this, QStringLiteral("保存失败！"));
        return false;
    }
    // Stays true once any save succeeds; a preview that opened the designer reloads when it sees
    // it.
    m_saved = true;
    m_isNew = false;
    m_source->document()->setModified(false);
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(QFileInfo(m_path).fileName()));
    // Rebuilt so that fields the saved text now uses are listed.
    fillFieldList();
    return true;
}

bool ReportDesigner::askToSave()
{
    if (!isModified())
        return true;
    // Yes closes only if the save succeeds (a failed write or a declined "仍然保存" keeps the dialog
    // open), No discards the changes, and any other answer cancels.
    switch (Messages::closeQuestion(this, QStringLiteral("报表模板已经修改，是否保存？"))) {
    case QMessageBox::Yes:
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void ReportDesigner::reject()
{
    // Closes only when askToSave agrees.
    if (askToSave())
        QDialog::reject();
}

} // namespace lcjxc
