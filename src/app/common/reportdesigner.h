#pragma once

#include "engine/report/report.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace lcjxc {

class ReportPageView;

// The report template designer: the template's source beside a list of the
// variables and line fields it can print and a live preview of the pages.
// "保存" writes the template back to its file (creating it for a template
// that did not exist yet). The values of `report` fill the preview: the
// document being printed when opened from a preview, made-up rows when opened
// from the report design window.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    explicit ReportDesigner(const report::Report &report, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // The file Save writes: the template found for the name, or the new
    // file report/<name>.html.
    const QString &templatePath() const { return m_path; }
    bool isNewTemplate() const { return m_isNew; }

    QString source() const;
    void setSource(const QString &source);
    // Names offered for insertion, as inserted ("{{ghsmc}}", "{{#rows}}"…).
    QStringList insertableFields() const;
    // Inserts a field at the cursor of the source.
    void insertField(const QString &text);

    // Renders the source with the report's values now (otherwise it follows
    // typing after a short pause). The error text is empty when it renders.
    void refreshPreview();
    const QString &previewError() const { return m_previewError; }
    int previewPageCount() const;

    // Writes the source to the template file; reports a failure and returns
    // false. A source the renderer cannot read is saved only after a Yes.
    bool save();
    bool wasSaved() const { return m_saved; }
    bool isModified() const;

public Q_SLOTS:
    // Esc, the close box and "退出": asks to save a changed template first.
    void reject() override;

private:
    void buildUi();
    void fillFieldList();
    void fieldActivated(QTreeWidgetItem *item);
    bool askToSave();

    report::Report m_report;
    QString m_path;
    bool m_isNew = false;
    bool m_saved = false;
    QString m_previewError;
    std::unique_ptr<report::ReportDocument> m_document;
    QPlainTextEdit *m_source = nullptr;
    QTreeWidget *m_fields = nullptr;
    ReportPageView *m_preview = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_refreshTimer = nullptr;
};

} // namespace lcjxc
