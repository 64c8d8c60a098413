/*
 * Provides the shared window for settling one lending line. It shows the customer and warehouse
 * read-only, a date, handler and remark, then the line's goods, lending document and amount still
 * out, then a list of everything the customer still has out. Subclasses supply addLineFields,
 * renumber, prepared, save and optionally more of fieldOf, and must call build() once from their
 * own constructor. prepare(lineId) loads the line into m_view, fills every field, numbers for
 * today, loads the still-out list and ends with prepared(). runSave wraps a subclass's save with
 * confirmation, error reporting that focuses the offending field, and a popup plus accept() on
 * success.
 */
#include "lendingsettlementwindow.h"

#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentheader.h"
#include "engine/documents/documentdefaults.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

QLabel *namedLabel(QWidget *owner, const char *name)
{
    // An empty label with an object name; build or prepare sets its text later.
    auto *label = new QLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A field the window fills and the operator only reads; Tab passes it by.
QLineEdit *readOnlyField(QWidget *owner, const char *name)
{
    auto *field = new QLineEdit(owner);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    // NoFocus keeps Enter and Tab moving between the editable fields only.
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

LendingSettlementWindow::LendingSettlementWindow(Context &context, const char *name, const QString &caption,
                                                 const QString &title, QWidget *parent)
    : QDialog(parent), m_context(context), m_title(title)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
}

void LendingSettlementWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    QLabel *title = namedLabel(this, "Label1");
    title->setText(m_title);
    QFont big = title->font();
    // The title is drawn six points larger and bold than the label's default font.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(new QLabel(QStringLiteral("单号：")));
    m_number = namedLabel(this, "Label5");
    titleRow->addWidget(m_number);
    layout->addLayout(titleRow);

    auto *header = new QGridLayout;
    m_customer = readOnlyField(this, "Edit2");
    m_warehouse = readOnlyField(this, "Edit3");
    m_date = new ChoiceField(ChoiceField::Date, this);
    m_date->setObjectName(QStringLiteral("Edit4"));
    m_date->datePicker()->setObjectName(QStringLiteral("DateTimePicker1"));
    // The handler field is created with the window itself as its parent.
    m_handler = new HandlerField(m_context, QStringLiteral("jhgl"), "Edit5", "ComboBox3", this);
    // The sale window takes the handler chosen here.
    m_handler->rememberIn(QStringLiteral("lsxs"));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("Edit1"));
    header->addWidget(new QLabel(QStringLiteral("客户名称：")), 0, 0);
    header->addWidget(m_customer, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("收货仓库：")), 0, 2);
    header->addWidget(m_warehouse, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("还货日期：")), 1, 0);
    header->addWidget(m_date, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("经 办 人：")), 1, 2);
    header->addWidget(m_handler, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("备    注：")), 2, 0);
    header->addWidget(m_remark, 2, 1, 1, 3);
    layout->addLayout(header);

    auto *lineGrid = new QGridLayout;
    m_goodsName = namedLabel(this, "Label11");
    m_goodsId = namedLabel(this, "Label19");
    m_lending = namedLabel(this, "Label14");
    m_lentOn = namedLabel(this, "Label13");
    m_outstanding = namedLabel(this, "Label15");
    lineGrid->addWidget(new QLabel(QStringLiteral("商品名称：")), 0, 0);
    lineGrid->addWidget(m_goodsName, 0, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("商品编号：")), 0, 2);
    lineGrid->addWidget(m_goodsId, 0, 3);
    lineGrid->addWidget(new QLabel(QStringLiteral("借货单据：")), 1, 0);
    lineGrid->addWidget(m_lending, 1, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("借货日期：")), 1, 2);
    lineGrid->addWidget(m_lentOn, 1, 3);
    lineGrid->addWidget(new QLabel(QStringLiteral("借货数量：")), 2, 0);
    lineGrid->addWidget(m_outstanding, 2, 1);
    // Hook for the subclass's own fields on row 3, after the three rows of line details; the
    // return window puts its quantity label and field in columns 2 and 3.
    addLineFields(lineGrid, 3);
    layout->addLayout(lineGrid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_saveButton = addPushButton(this, buttons, "Button1", QStringLiteral("确定(F5)"));
    QPushButton *leave = addPushButton(this, buttons, "Button2", QStringLiteral("退出(F6)"));
    layout->addLayout(buttons);
    // The button and F5 both go through the virtual save(); F6 and the leave button both reject.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_F5, [this] { save(); });
    addShortcut(this, Qt::Key_F6, [this] { reject(); });

    layout->addWidget(new QLabel(QStringLiteral("该客户的未归还商品列表：")));
    m_stillOut = new QueryModel(this);
    m_stillOutGrid = new DataGrid(this);
    m_stillOutGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    // The quantity column is also totalled.
    m_stillOutGrid->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 80),
                                GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
                                GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
                                GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 80),
                                GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 60),
                                GridColumn(QStringLiteral("js"), QStringLiteral("借货数量"), 70).quantity().sum()});
    m_stillOutGrid->setModel(m_stillOut);
    // NoFocus keeps Enter and Tab from ever landing in the list.
    m_stillOutGrid->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_stillOutGrid, 1);

    // Enter: handler → remark → the window's own fields.
    m_enter = new EnterMovesFocus(this);
    m_enter->setNext(m_handler, m_remark);
    // Choosing another date draws a new number, since numbers depend on the date. If the engine
    // fails, the message is shown and the old number stays.
    connect(m_date, &ChoiceField::dateChosen, this, [this](const QDate &date) {
        try {
            renumber(date);
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    });
    // Any key in the date picker moves on to the handler.
    connect(m_date, &ChoiceField::editingFinished, this, [this] {
        // A null focus widget also counts, so the handler gets focus whenever focus is on the
        // picker or nowhere.
        if (focusWidget() == m_date->datePicker() || !focusWidget())
            m_handler->setFocus(Qt::OtherFocusReason);
    });

    resize(620, 520);
    centreOnScreen(this);
}

// Returns false, after showing the message to the parent window, when the line is not found or the
// engine fails. Fields already filled by then stay filled, and m_view may already hold the new
// line.
bool LendingSettlementWindow::prepare(qint64 lineId)
{
    Database &db = m_context.db();
    try {
        const std::optional<LendingLineView> view = LendingSettlements::line(db, lineId);
        if (!view) {
            // A missing line is reported with the save-failed message.
            Messages::info(parentWidget(), DocumentSave::SaveFailed);
            return false;
        }
        m_view = *view;
        m_customer->setText(m_view.customerName);
        m_warehouse->setText(m_view.warehouseName);
        // Every prepare resets the date to today and numbers the document for it.
        const QDate today = QDate::currentDate();
        m_date->setDate(today);
        renumber(today);
        m_handler->fillStaff(StaffCounter::Sales);
        m_goodsName->setText(m_view.goodsName);
        m_goodsId->setText(m_view.line.goodsId);
        m_lending->setText(m_view.line.number);
        m_lentOn->setText(m_view.line.date);
        // The label captioned as the lending quantity actually shows what is still out on the
        // line.
        m_outstanding->setText(m_view.line.outstanding.toPlain());
        const qint64 customer = m_view.line.customer;
        // The loader captures the database by reference and the customer id by value; it runs when
        // load calls it.
        m_stillOut->load([&db, customer] { return LendingSettlements::goodsStillOut(db, customer); });
        // Called last, so subclasses see every field and m_view already filled.
        prepared();
    } catch (const EngineError &e) {
        Messages::info(parentWidget(), e.message());
        return false;
    }
    return true;
}

QString LendingSettlementWindow::number() const { return m_number->text(); }

QDate LendingSettlementWindow::date() const { return m_date->date(); }

void LendingSettlementWindow::setNumber(const QString &number) { m_number->setText(number); }

// The save callback gets a confirm function it may call to ask the operator before saving. It
// returns true only when it saved; false returns silently and leaves the window open.
void LendingSettlementWindow::runSave(const std::function<bool(const std::function<bool()> &confirm)> &save,
                                      QWidget *onFailure)
{
    const auto confirm = [this] { return Messages::confirmSave(this, LendingSettlements::Confirmation); };
    try {
        if (!save(confirm))
            return;
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        focusAndSelect(fieldOf(e.field()));
        return;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        focusAndSelect(onFailure);
        return;
    }
    // The notice is shown on the parent window because accept() closes this one.
    PopupNotice::show(parentWidget());
    accept();
}

QWidget *LendingSettlementWindow::fieldOf(DocumentField field) const
{
    switch (field) {
    case DocumentField::Handler:
        return m_handler;
    case DocumentField::Remark:
        return m_remark;
    // Fields this window does not hold, such as those a subclass has not mapped, fall back to the
    // save button.
    default:
        return m_saveButton;
    }
}

void LendingSettlementWindow::focusAndSelect(QWidget *field)
{
    field->setFocus(Qt::OtherFocusReason);
    // Only line edits get their text selected; other widgets just take focus.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

} // namespace lcjxc
