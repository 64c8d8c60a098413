/*
 * Implements the salesman management window and its diary entry dialog. The window starts with no
 * member selected (m_staffId 0). Choosing one from the search pop-up runs chooseMember, which
 * fills the card and totals, the document list, the remark and the diary, and records the id.
 * Every save, diary and results action then checks that id through requireMember. The two results
 * openers live in one function-local static array shared by all windows, and the constructor reads
 * them only once, so setResultsOpener must run before a window is built for that window's entries
 * to be enabled. StaffDiaryDialog only collects a date and a text; the window writes them through
 * StaffDiary.
 */
#include "staffmanagement.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/rightscheck.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/masterdata/managementparts.h"
#include "app/masterdata/openers.h"
#include "engine/accounts/partnerdocuments.h"
#include "engine/accounts/staffdocuments.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/staffdiary.h"
#include "engine/shell/context.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <tuple>

namespace lcjxc {

namespace {

// One slot per Results value, indexed by int(which): Purchase is 0 and Sales is 1, matching the
// array size of 2. Each slot starts with its right guard and an empty open function, so an entry
// stays disabled until an opener is installed.
std::array<StaffManagementWindow::ResultsOpener, 2> &resultsOpeners()
{
    static std::array<StaffManagementWindow::ResultsOpener, 2> openers{
        StaffManagementWindow::ResultsOpener{Rights::tjbb_ywycgtj, {}},
        StaffManagementWindow::ResultsOpener{Rights::tjbb_ywyxstj, {}}};
    return openers;
}

} // namespace

void StaffManagementWindow::setResultsOpener(Results which, ResultsOpener opener)
{
    // Replaces the whole slot, guard included; windows already built keep the enabled states they
    // read at construction.
    resultsOpeners()[int(which)] = std::move(opener);
}

StaffManagementWindow::StaffManagementWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFyggl"));
    setWindowTitle(QStringLiteral("业务员管理"));
    resize(860, 620);
    auto *layout = new QVBoxLayout(this);

    // Top panel.
    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *topRow = new QHBoxLayout(top);
    topRow->addWidget(namedLabel(top, "Label1", QStringLiteral("输入业务员姓名：")));
    m_search = new QLineEdit(top);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setToolTip(QStringLiteral("可以输入业务员姓名，简码，电话，职务或联系地址"));
    topRow->addWidget(m_search, 1);
    QPushButton *all = addPushButton(top, topRow, "Button1", QStringLiteral("查询"));
    QPushButton *quit = addPushButton(top, topRow, "Button4", QStringLiteral("退出"));
    QPushButton *list = addPushButton(top, topRow, "Button9", QStringLiteral("业务员管理"));
    QPushButton *results = addPushButton(top, topRow, "Button10", QStringLiteral("业务员业绩"));
    auto *resultsMenu = new QMenu(this);
    resultsMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // Becomes true once any entry has an opener, and only then is the "业务员业绩" button enabled.
    bool offered = false;
    for (const auto &[which, caption, name] : {std::tuple{Results::Purchase, "采购业绩", "N1"},
                                               std::tuple{Results::Sales, "销售业绩", "N2"}}) {
        QAction *entry = resultsMenu->addAction(QString::fromUtf8(caption));
        entry->setObjectName(QString::fromLatin1(name));
        // An empty std::function converts to false, so an entry with no installed opener is
        // disabled here and also refused again in openResults.
        const bool installed = bool(resultsOpeners()[int(which)].open);
        entry->setEnabled(installed);
        offered = offered || installed;
        // The init-capture copies the Results value into the lambda, so each entry opens its own
        // kind.
        connect(entry, &QAction::triggered, this, [this, which = which] { openResults(which); });
    }
    results->setMenu(resultsMenu);
    results->setEnabled(offered);
    layout->addWidget(top);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(list, &QPushButton::clicked, this, &StaffManagementWindow::openStaffList);

    // Pop-up panel of the search.
    const auto find = [&db = context.db()](const QString &text) {
        QList<QVariantList> rows;
        for (const StaffRow &r : Staff(db).pick(text))
            rows << QVariantList{r.id, r.name, r.post, r.phone, r.address};
        return rows;
    };
    m_popup = new SearchPopup(m_search,
                              {GridColumn("ygmc", "员工姓名", 100), GridColumn("zw", "职务", 80),
                               GridColumn("lxdh", "联系电话", 100), GridColumn("lxdz", "联系地址", 200)},
                              {"id", "ygmc", "zw", "lxdh", "lxdz"}, find, QStringLiteral("取消"), this);
    layout->addWidget(m_popup);
    // The popup reports a row of its model; the member is looked up by that row's id, not by the
    // displayed name.
    connect(m_popup, &SearchPopup::chosen, this, [this](int row) { chooseMember(m_popup->model()->integer(row, "id")); });
    connect(all, &QPushButton::clicked, m_popup, &SearchPopup::listAll);

    // The card.
    auto *card = new QGroupBox(QStringLiteral("员工信息"), this);
    auto *cardGrid = new QGridLayout(card);
    // Each cell pairs a label object name and caption with the member pointer that receives the
    // value label.
    const std::tuple<const char *, QString, QLabel **> cells[] = {
        {"Label3", QStringLiteral("员工姓名："), &m_name},         {"Label5", QStringLiteral("员工职务："), &m_post},
        {"Label7", QStringLiteral("联系电话："), &m_phone},        {"Label9", QStringLiteral("联系地址："), &m_address},
        {"Label12", QStringLiteral("采购金额："), &m_purchaseDue}, {"Label14", QStringLiteral("我方已付："), &m_purchasePaid},
        {"Label16", QStringLiteral("销售金额："), &m_salesDue},    {"Label18", QStringLiteral("客户已付："), &m_salesPaid}};
    int cell = 0;
    for (const auto &[name, caption, label] : cells) {
        *label = namedLabel(card, name);
        // Two caption/value pairs per grid row. For example, cell 5 ("我方已付") goes to row 5/2 = 2,
        // with its caption in column (5%2)*2 = 2 and its value in column 3.
        cardGrid->addWidget(new QLabel(caption, card), cell / 2, (cell % 2) * 2);
        cardGrid->addWidget(*label, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    }
    layout->addWidget(card);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_tabs, 1);

    // Documents and their lines.
    auto *records = new QWidget(m_tabs);
    auto *recordsLayout = new QVBoxLayout(records);
    auto *docsGroup = new QGroupBox(QStringLiteral("采购/销售情况"), records);
    new QVBoxLayout(docsGroup); // the documents grid goes into it
    m_documentsModel = new QueryModel(this);
    // The first callback previews the selected document; the second shows the lines of the row it
    // is given.
    m_documents = addDocumentsGrid(
        docsGroup,
        {GridColumn("id", "单据号", 130).count("记录数：#"), GridColumn("lxid", "供货商/客户", 140),
         GridColumn("ck", "仓库名称", 90), GridColumn("yfje", "应付金额", 90).amount().sum(),
         GridColumn("sfje", "实付金额", 90).amount().sum(), GridColumn("lx", "单据类型", 80)},
        m_documentsModel, "N3", [this] { showDocument(); }, [this](int row) { showLines(row); });
    recordsLayout->addWidget(docsGroup, 3);
    m_lines = new DocumentLinesGroup(records);
    recordsLayout->addWidget(m_lines, 2);
    m_tabs->addTab(records, QStringLiteral("单据记录"));

    // Remark and diary.
    auto *notes = new QWidget(m_tabs);
    auto *notesLayout = new QVBoxLayout(notes);
    m_remark = addRemarkGroup(notes, notesLayout, Staff::fields().remark, "Button5", [this] { saveRemark(); });
    auto *diaryGroup = new QGroupBox(QStringLiteral("日志"), notes);
    auto *diaryLayout = new QVBoxLayout(diaryGroup);
    m_diary = new DataGrid(diaryGroup);
    m_diary->setObjectName(QStringLiteral("dxDBGrid4"));
    m_diaryModel = new QueryModel(this);
    m_diary->setColumns({GridColumn("rq", "日期", 90), GridColumn("nr", "内容", 440)});
    m_diary->setModel(m_diaryModel);
    // The hint shows the whole entry, so that a long one can be read.
    connect(m_diary, &DataGrid::currentRowChanged, this, [this](int row) {
        // Row -1 (no current row) clears the hint instead of reading a missing row.
        m_diary->view()->setToolTip(row >= 0 ? m_diaryModel->text(row, "nr") : QString());
    });
    diaryLayout->addWidget(m_diary);
    addLogButtons(diaryGroup, diaryLayout, {"Button6", "Button7", "Button8"},
                  {[this] { addDiaryEntry(); }, [this] { modifyDiaryEntry(); }, [this] { deleteDiaryEntry(); }});
    notesLayout->addWidget(diaryGroup, 2);
    m_tabs->addTab(notes, QStringLiteral("备注/日志"));

    // Each newly opened window starts on the documents tab.
    m_tabs->setCurrentIndex(0);
    centreOnScreen(this);
    m_search->setFocus();
}

// Passes the trimmed name from the card, not the id. Once open returns, a selected member is read
// again so that the card and lists reflect anything changed meanwhile.
void StaffManagementWindow::openResults(Results which)
{
    // Taken as a copy, so the function being called stays valid even if setResultsOpener replaces
    // the slot during the call.
    const ResultsOpener opener = resultsOpeners()[int(which)];
    if (!opener.open || !ensureRight(this, m_context, opener.guard))
        return;
    opener.open(this, m_context, m_name->text().trimmed());
    if (m_staffId != 0)
        chooseMember(m_staffId);
}

// True when a member is selected. Otherwise it shows the message, moves focus back to the search
// field and returns false, and callers stop.
bool StaffManagementWindow::requireMember(const QString &message)
{
    if (m_staffId != 0)
        return true;
    Messages::info(this, message);
    m_search->setFocus();
    return false;
}

// An unknown id returns quietly and leaves the previous member on screen. Engine errors are shown
// as a message and do not propagate.
void StaffManagementWindow::chooseMember(qint64 id)
{
    try {
        BusyCursor busy;
        const auto row = Staff(m_context.db()).find(id);
        if (!row)
            return;
        m_tabs->setCurrentIndex(0);
        m_name->setText(row->name);
        m_post->setText(row->post);
        m_phone->setText(row->phone);
        m_address->setText(row->address);
        Database &db = m_context.db();
        const StaffTotals totals = StaffDocuments::totals(db, id);
        m_salesDue->setText(yuanText(totals.salesDue));
        m_salesPaid->setText(yuanText(totals.salesPaid));
        m_purchaseDue->setText(yuanText(totals.purchaseDue));
        m_purchasePaid->setText(yuanText(totals.purchasePaid));
        // Set before the lists are loaded, because loadDiary reads m_staffId.
        m_staffId = id;
        // The previous member's document lines are cleared first, since the reloaded document list
        // has no selection yet.
        m_lines->clear();
        m_documentsModel->load([&db, id] { return StaffDocuments::list(db, id); });
        m_remark->setPlainText(row->remark);
        loadDiary();
        // The popup is closed and the search text selected, so typing the next name replaces the
        // old one.
        m_popup->dismiss();
        m_search->setFocus();
        m_search->selectAll();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// Row -1 gives an empty number. Only kinds for which hasLines holds get a loader; any other kind
// passes its number with an empty std::function.
void StaffManagementWindow::showLines(int row)
{
    const QString number = row >= 0 ? m_documentsModel->text(row, "id") : QString();
    Database &db = m_context.db();
    std::function<QSqlQuery()> load;
    if (PartnerDocuments::hasLines(number))
        load = [&db, number] { return PartnerDocuments::lines(db, number); };
    m_lines->showLines(number, load);
}

ReprintForm StaffManagementWindow::reprintForm(int row) const
{
    // Every kind prints the partner named in the row and the member as its
    // handler; goods documents print the row's amounts, a voucher the amount
    // it actually paid, read by its number.
    ReprintForm form;
    form.partnerName = m_documentsModel->text(row, "lxid");
    form.handlerName = m_name->text();
    // Only documents with lines take their amounts from the row; for other kinds payable and paid
    // stay at their defaults.
    if (PartnerDocuments::hasLines(m_documentsModel->text(row, "id"))) {
        form.payable = m_documentsModel->money(row, "yfje");
        form.paid = m_documentsModel->money(row, "sfje");
    }
    return form;
}

void StaffManagementWindow::showDocument()
{
    // A model row, which reprintForm and the id lookup below both read.
    const int row = m_documents->currentSourceRow();
    if (row < 0) {
        Messages::info(this, QStringLiteral("请选择业务员或记录为空！"));
        m_search->setFocus();
        return;
    }
    // The builder reads the row's document number and form from this window, capturing it by
    // reference.
    ReportPreview::previewBuilt(this, [&]() -> std::optional<report::Report> {
        return DocumentReprint::build(m_context.db(), m_context.folder(), m_documentsModel->text(row, "id"),
                                      reprintForm(row));
    });
}

// Writes the remark edit's whole text to the selected member and confirms with "保存成功！"; an engine
// error is shown instead.
void StaffManagementWindow::saveRemark()
{
    if (!requireMember())
        return;
    try {
        Staff(m_context.db()).saveRemark(m_staffId, m_remark->toPlainText());
        Messages::info(this, QStringLiteral("保存成功！"));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// Replaces all diary rows with the selected member's entries. The field names id, rq and nr are
// the ones the grid columns, the hint and the row lookups use.
void StaffManagementWindow::loadDiary()
{
    QList<QVariantList> rows;
    for (const DatedLogEntry &e : StaffDiary(m_context.db()).entries(m_staffId))
        rows << QVariantList{e.id, e.date, e.text};
    m_diaryModel->setRows({"id", "rq", "nr"}, rows);
}

// The dialog has already refused an empty text. The id returned by add is used to select the new
// entry after the reload.
void StaffManagementWindow::addDiaryEntry()
{
    if (!requireMember())
        return;
    StaffDiaryDialog dialog(m_context, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        const qint64 id = StaffDiary(m_context.db()).add(m_staffId, dialog.date(), dialog.text());
        loadDiary();
        m_diary->selectSourceRow(m_diaryModel->findRow("id", id));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void StaffManagementWindow::modifyDiaryEntry()
{
    if (!requireMember())
        return;
    const int row = m_diary->currentSourceRow();
    if (row < 0)
        return;
    const qint64 id = m_diaryModel->integer(row, "id");
    StaffDiaryDialog dialog(m_context, this);
    // Only the date and text reach the dialog, which shows nothing else; the id stays here for
    // modify.
    dialog.setEntry({id, m_diaryModel->text(row, "rq"), m_diaryModel->text(row, "nr"), 0, {}});
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        StaffDiary(m_context.db()).modify(id, dialog.date(), dialog.text());
        loadDiary();
        // The reload replaces every row, so the edited entry is found again by id and reselected.
        m_diary->selectSourceRow(m_diaryModel->findRow("id", id));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void StaffManagementWindow::deleteDiaryEntry()
{
    if (!requireMember(QStringLiteral("请先选择业务员!")))
        return;
    const int row = m_diary->currentSourceRow();
    if (row < 0)
        return;
    try {
        // Nothing is removed when the question is declined, but the diary is reloaded either way.
        if (Messages::question(this, QStringLiteral("确认删除该日志信息吗?"), QStringLiteral("系统信息")))
            StaffDiary(m_context.db()).remove(m_diaryModel->integer(row, "id"));
        loadDiary();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// The lcjxc:: qualification calls the free opener; unqualified, the name would resolve to this
// member function.
void StaffManagementWindow::openStaffList()
{
    if (ensureRight(this, m_context, Rights::qtcz_ygxx))
        lcjxc::openStaffList(this, m_context);
}

// Lays out a date row and a text box whose length is capped by the diary text field. Enter moves
// from the date to the text, F2 saves and F3 cancels. The caller reads date() and text() after
// Accepted.
StaffDiaryDialog::StaffDiaryDialog(Context &context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFywyrz"));
    setWindowTitle(QStringLiteral("业务员日志"));
    auto *layout = new QVBoxLayout(this);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("日志日期："), this));
    m_date = new DateEdit(this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    dateRow->addWidget(m_date);
    dateRow->addStretch();
    layout->addLayout(dateRow);
    auto *group = new QGroupBox(QStringLiteral("日志内容"), this);
    auto *groupLayout = new QVBoxLayout(group);
    m_text = new QPlainTextEdit(group);
    m_text->setObjectName(QStringLiteral("Memo1"));
    // A StaffDiary is built here only to obtain the text field's limit.
    limitLength(m_text, StaffDiary(context.db()).textField());
    groupLayout->addWidget(m_text);
    layout->addWidget(group);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("保存(F2)"), QStringLiteral("取消(F3)"),
                                                   Qt::Key_F2, Qt::Key_F3);
    connect(buttons.ok, &QPushButton::clicked, this, &StaffDiaryDialog::save);
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_date, m_text);
    centreOnScreen(this);
    m_date->setFocus();
}

void StaffDiaryDialog::setEntry(const DatedLogEntry &entry)
{
    m_date->setDateText(entry.date);
    m_text->setPlainText(entry.text);
}

QDate StaffDiaryDialog::date() const
{
    return m_date->date();
}

QString StaffDiaryDialog::text() const
{
    return m_text->toPlainText();
}

void StaffDiaryDialog::save()
{
    // Emptiness is decided by the engine's isEmptyText rule, not by checking the string here.
    if (StaffDiary::isEmptyText(m_text->toPlainText())) {
        Messages::info(this, QStringLiteral("日志内容不能为空！"));
        m_text->setFocus();
        return;
    }
    accept();
}

} // namespace lcjxc
