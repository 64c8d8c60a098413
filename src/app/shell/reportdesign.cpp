/*
 * Lays out one button per ButtonOrder entry in a four-column grid, each captioned from its
 * matching document template, and opens that template's designer from BtnCli. A button's tag
 * serves twice: as the suffix of its object name, which button() looks up, and as the template tag
 * BtnCli searches for. Each designer gets a report filled with 20 rows of sample data, built under
 * a busy cursor, and runs modally.
 */
#include "reportdesign.h"

#include "app/common/busycursor.h"
#include "app/common/reportdesigner.h"
#include "engine/report/report.h"
#include "engine/report/reportcatalog.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {
// The order of the buttons on the window, by tag; 8 (wholesale) is hidden.
constexpr int ButtonOrder[] = {1, 2, 3, 4, 5, 6, 9, 12, 13, 10, 11, 14, 15, 7, 17, 16, 8};
// For example, the seventh visible button (position 6) goes to row 1, column 2, and the 16 visible
// buttons make four rows of four.
constexpr int Columns = 4;
} // namespace

ReportDesignWindow::ReportDesignWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFbbsj"));
    setWindowTitle(QStringLiteral("常用报表设计"));

    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("请选择要设计的单据，在设计窗口中修改后保存即可。"), this);
    layout->addWidget(hint);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    int position = 0;
    for (int tag : ButtonOrder) {
        const report::TemplateInfo *info = nullptr;
        for (const report::TemplateInfo &t : report::documentTemplates())
            if (t.tag == tag)
                info = &t;
        // A tag with no template still gets a button, with an empty caption, and BtnCli then does
        // nothing for it.
        auto *b = new QPushButton(info ? info->caption : QString(), this);
        b->setObjectName(QStringLiteral("Button%1").arg(tag));
        b->setProperty("tag", tag);
        b->setMinimumSize(130, 36);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, tag] { BtnCli(tag); });
        // The hidden button is still created and connected, so button(8) finds it, but it takes no
        // grid position.
        if (tag == 8) {
            b->hide();
            continue;
        }
        grid->addWidget(b, position / Columns, position % Columns);
        ++position;
    }
    auto *close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName(QStringLiteral("ExitButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
}

QPushButton *ReportDesignWindow::button(int tag) const
{
    return findChild<QPushButton *>(QStringLiteral("Button%1").arg(tag));
}

void ReportDesignWindow::BtnCli(int tag)
{
    const report::TemplateInfo *info = nullptr;
    // If several templates share a tag, the last one in the list is used.
    for (const report::TemplateInfo &t : report::documentTemplates())
        if (t.tag == tag)
            info = &t;
    if (!info)
        return;
    std::unique_ptr<ReportDesigner> designer;
    {
        BusyCursor busy;
        report::Report report(m_context.folder(), info->baseName);
        report::fillSampleData(report, *info, 20);
        designer = std::make_unique<ReportDesigner>(report, this);
    }
    designer->exec();
}

void openReportDesign(QWidget *parent, Context &context)
{
    ReportDesignWindow window(context, parent);
    window.exec();
}

} // namespace lcjxc
