/*
 * Implements the keyboard-driven point-of-sale window. Goods numbers typed into one field become
 * open sale lines under the current sale number through CurrentSale, and the grid shows them. An
 * application-wide event filter sends every key of this window through handleKey, which maps key
 * codes to PosKeys functions: pay, quantity, drawer, hold, resume, delete, clear, define keys and
 * change quantity. m_ownLines holds the ids of the current sale's lines. The row query, hold,
 * clear and posting all use it, and reloadLines brings it back in line with what is still open.
 * prepare must run before the window is shown. pay opens PosPaymentDialog, whose callback post
 * saves the sale, and afterPosting then takes up the next sale.
 */
#include "pointofsalewindow.h"

#include "focusedkey.h"

#include "app/common/busycursor.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/numberformat.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/documents/documentheader.h"
#include "app/documents/documentlines.h"
#include "app/documents/documentpartner.h"
#include "app/common/popupnotice.h"
#include "app/pos/heldsalesdialog.h"
#include "app/pos/pospaymentdialog.h"
#include "app/pos/posprinting.h"
#include "app/pos/poskeysdialog.h"
#include "app/pos/receiptsettingsdialog.h"
#include "engine/accounts/cashjournal.h"
#include "engine/documents/openlines.h"
#include "engine/pos/currentsale.h"
#include "engine/pos/heldsales.h"
#include "engine/pos/keycodes.h"
#include "engine/pos/poskeys.h"
#include "engine/pos/till.h"
#include "engine/sales/possalesave.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The caption is passed through the branding's posTitle to form the window title.
const QString Caption = QStringLiteral("岚川商业进销存零售销售POS端");

// The function captions of the key hints, by id; hidden where null.
const char16_t *const HintCaptions[] = {u"付款:", u"数量:", nullptr, u"钱箱:", u"挂单:", u"解挂:",
                                        nullptr,  u"删除:", u"全清:", nullptr,  u"修改已选\n商品数量:"};

// A null name leaves the object name unset, which the unnamed hint labels rely on.
QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

// growBy is added to the current point size. 0 only makes the font bold.
void makeBold(QWidget *w, int growBy = 0)
{
    QFont f = w->font();
    f.setBold(true);
    if (growBy)
        f.setPointSize(f.pointSize() + growBy);
    w->setFont(f);
}

} // namespace

// m_op is the operator name used to select this operator's open lines. The Till is owned by the
// window and lives as long as it does.
PointOfSaleWindow::PointOfSaleWindow(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_op(context.session().czyName),
      m_till(std::make_unique<Till>(context.db(), context.session()))
{
    setObjectName(QStringLiteral("Fposmain"));
    setWindowTitle(context.branding().posTitle(Caption));
    resize(900, 620);

    auto *layout = new QVBoxLayout(this);
    // buildMenu must run first because it creates m_menuBar, which the layout takes next.
    buildMenu();
    layout->setMenuBar(m_menuBar);
    layout->addWidget(buildHeader());
    layout->addWidget(buildEntryBar());

    // The lines are of the Sale kind, so the open-line queries and the engine calls below work on
    // sale lines.
    m_lines = new DocumentLines(context, DocumentKind::Sale, "DBGridEh1", QStringLiteral("zhje"), this);
    // The first column numbers rows and is bound to no field. The quantity and amount columns are
    // summed.
    m_lines->setColumns({GridColumn(QString(), QStringLiteral("序号"), 40).rowNumber(),
                         GridColumn(QStringLiteral("spid"), QStringLiteral("商品编号"), 120),
                         GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 220),
                         GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 80).amount(),
                         GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum(),
                         GridColumn(QStringLiteral("zhje"), QStringLiteral("金额"), 100).amount().sum()});
    // The query reads the open Sale lines of operator m_op under number() together with
    // m_ownLines. number() is read on every reload, so the rows follow each setNumber.
    m_lines->setRows([this] {
        return OpenLines::select(m_context.db(), DocumentKind::Sale, m_op, number(), m_ownLines);
    });
    // The list only shows: the current row moves by the goods number
    // field's arrow keys alone.
    DataGrid *grid = m_lines->grid();
    grid->setFocusPolicy(Qt::NoFocus);
    grid->view()->setFocusPolicy(Qt::NoFocus);
    grid->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With sorting off, grid rows stay in query order, so selecting the last source row selects
    // the last visible row.
    grid->setSortingEnabled(false);
    auto *middle = new QHBoxLayout;
    middle->addWidget(grid, 1);
    middle->addWidget(buildKeyHints());
    layout->addLayout(middle, 1);
    layout->addWidget(buildStatusBar());
    // The quantity panel is a floating child of the window and is not in any layout. It is built
    // after the grid, whose geometry later places it.
    buildQuantityPanel();
    // The tab order is set only once every field it names exists.
    setTabOrder();

    // Enter takes a choice and goes on; in the goods number field it rings
    // the goods up (handleKey), in the customer field it searches.
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_header->warehouse(), m_handler);
    enter->setNext(m_handler, m_payment);
    enter->setNext(m_payment, m_goods);
    // Enter in the quantity edit goes back to the goods field, and Enter in the change-quantity
    // edit confirms the change.
    enter->setAction(m_quantity, [this] { quantityEntered(); });
    enter->setAction(m_newQuantity, [this] { confirmNewQuantity(); });
    // The customer field keeps its own Enter handling, which searches, and hands the rest of the
    // chain to the router.
    m_customer->keepEnter(enter);
    // Installed after the Enter routes: this window sees every key first.
    qApp->installEventFilter(this);

    // Alt+S opens the settings menu with its first action highlighted. handleKey lets Alt chords
    // pass, which is how this shortcut still fires.
    addShortcut(this, QKeySequence(Qt::ALT | Qt::Key_S), [this] {
        m_menuBar->setActiveAction(m_settings->menuAction());
        m_settings->setActiveAction(m_settings->actions().value(0));
    });

    // The panel hides when the focus moves to another widget of this window outside it. A message
    // box is a different window, so the panel stays open while one is shown, for example the
    // zero-quantity notice.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_quantityPanel->isVisible() && now && now->window() == this && !m_quantityPanel->isAncestorOf(now))
            m_quantityPanel->hide();
    });
}

// qApp outlives the window, so the filter has to be removed here or later events would reach a
// destroyed object.
PointOfSaleWindow::~PointOfSaleWindow() { qApp->removeEventFilter(this); }

void PointOfSaleWindow::buildMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    m_settings = m_menuBar->addMenu(QStringLiteral("设置"));
    m_settings->setObjectName(QStringLiteral("N1"));
    // The menu entries run the same handlers as the keys, defineKeys and receiptSettings.
    QAction *keys = m_settings->addAction(QStringLiteral("快捷键设置"), this, &PointOfSaleWindow::defineKeys);
    keys->setObjectName(QStringLiteral("N4"));
    QAction *printing = m_settings->addAction(QStringLiteral("打印设置"), this, &PointOfSaleWindow::receiptSettings);
    printing->setObjectName(QStringLiteral("N5"));
}

QFrame *PointOfSaleWindow::buildHeader()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);

    const DocumentPartnerNames names{.caption = "Label2",
                                     .field = "Edit2",
                                     .listButton = "Button7",
                                     .panel = {.panel = "Panel5",
                                               .list = {.caption = "Label21",
                                                        .search = "Edit7",
                                                        .grid = "dxDBGrid1",
                                                        .take = "Button9",
                                                        .leave = "Button10",
                                                        .add = "Button11",
                                                        .modify = "Button12"}}};
    // The customer partner brings its own caption, field row and drop-down list panel, built under
    // the names given above.
    m_customer = new DocumentPartner(m_context, PartnerKind::Customer, names, this);
    m_customer->caption()->setText(QStringLiteral("客户："));
    // A click on the caption lists every customer; the window is for the
    // keyboard, so it does not take the focus.
    grid->addWidget(m_customer->caption(), 0, 0);
    // fieldRow holds the customer field and its list button.
    grid->addLayout(m_customer->fieldRow(), 0, 1);

    // The header supplies the sale-number label and the warehouse field. The warehouse choices are
    // filled later in prepare.
    m_header = new DocumentHeader(m_context, {.number = "Label7", .warehouse = "Edit3", .warehouseList = "ComboBox2"},
                                  this);
    // The point of sale sells today: no date field.
    m_header->dateField()->hide();
    m_header->dateField()->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(label(panel, "Label3", QStringLiteral("仓  库：")), 0, 2);
    grid->addWidget(m_header->warehouse(), 0, 3);

    QLabel *numberLabel = m_header->numberLabel();
    QPalette red = numberLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    // The sale number is shown in bold red.
    numberLabel->setPalette(red);
    makeBold(numberLabel);
    grid->addWidget(label(panel, "Label6", QStringLiteral("单号：")), 0, 4);
    grid->addWidget(numberLabel, 0, 5);

    // "pos" is the section under which the chosen handler is remembered between sessions.
    m_handler = new HandlerField(m_context, QStringLiteral("pos"), "Edit5", "ComboBox3", this);
    grid->addWidget(label(panel, "Label4", QStringLiteral("经 办 人：")), 1, 0);
    grid->addWidget(m_handler, 1, 1);

    // The payment field offers the cash accounts, which prepare fills.
    m_payment = new ChoiceField(ChoiceField::List, this);
    m_payment->setObjectName(QStringLiteral("Edit4"));
    m_payment->comboBox()->setObjectName(QStringLiteral("ComboBox1"));
    grid->addWidget(label(panel, "Label5", QStringLiteral("付款方式：")), 1, 2);
    grid->addWidget(m_payment, 1, 3);

    // The cashier label stays empty until prepare writes the operator name into it.
    m_cashier = label(panel, "Label8");
    grid->addWidget(label(panel, "Label9", QStringLiteral("收银员：")), 1, 4);
    grid->addWidget(m_cashier, 1, 5);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    // Leaving the customer field moves on to the warehouse, the next stop in the tab order.
    m_customer->setNextField(m_header->warehouse());
    return panel;
}

QFrame *PointOfSaleWindow::buildEntryBar()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(panel);
    QLabel *prompt = label(panel, "Label10", QStringLiteral("请输入商品编号："));
    makeBold(prompt, 2);
    row->addWidget(prompt);
    // The arrow that points at the field a few times after opening.
    auto *arrowRoom = new QWidget(panel);
    arrowRoom->setFixedSize(80, 24);
    // moveArrow shifts the arrow between x 40 and 55. The fixed 80-wide room keeps that movement
    // from shifting the rest of the row.
    m_arrow = label(arrowRoom, "Image1", QStringLiteral("➜"));
    makeBold(m_arrow, 4);
    m_arrow->move(40, 0);
    row->addWidget(arrowRoom);

    m_goods = new QLineEdit(panel);
    m_goods->setObjectName(QStringLiteral("Edit1"));
    makeBold(m_goods, 4);
    // Letters turn to capitals as they are typed.
    connect(m_goods, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        // setText does not emit textEdited, so this handler does not call itself. The early return
        // skips resetting text that is already uppercase.
        if (upper == text)
            return;
        const int at = m_goods->cursorPosition();
        m_goods->setText(upper);
        // setText moves the cursor to the end, so the saved position is put back to keep typing in
        // the middle working.
        m_goods->setCursorPosition(at);
    });
    row->addWidget(m_goods, 2);

    row->addWidget(label(panel, "Label11", QStringLiteral("数量：")));
    m_quantity = new QuantityEdit(panel);
    m_quantity->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    // The quantity shows four decimals and starts at 1. Each ring-up resets it to 1.
    m_quantity->setDisplayPattern(QStringLiteral("0.0000"));
    m_quantity->setValue(Money(1));
    row->addWidget(m_quantity, 1);

    row->addWidget(label(panel, "Label12", QStringLiteral("总计金额：")));
    // The total is a label that only displays the amount; showTotal writes it.
    m_total = label(panel, "dxCurrencyEdit2");
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(140);
    QPalette red = m_total->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_total->setPalette(red);
    makeBold(m_total, 6);
    row->addWidget(m_total, 1);
    return panel;
}

QFrame *PointOfSaleWindow::buildKeyHints()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    int row = 0;
    // All eleven labels are created and stored even when hidden, so index k.id - 1 in showKeyHints
    // lines up with the function id. Only shown labels use up a grid row.
    for (int i = 0; i < 11; ++i) {
        QLabel *key = label(panel, nullptr);
        key->setObjectName(QStringLiteral("Label%1").arg(100 + i));
        makeBold(key);
        m_keyLabels << key;
        if (!HintCaptions[i]) {
            // 锁机, 换班 and 定义键盘 have no key to show.
            key->hide();
            continue;
        }
        grid->addWidget(label(panel, nullptr, QString::fromUtf16(HintCaptions[i])), row, 0);
        grid->addWidget(key, row, 1);
        ++row;
        // The pay hint gets an extra row naming its fixed system key, which handleKey always
        // honours besides the configured key.
        if (i == 0)
            grid->addWidget(label(panel, nullptr, QStringLiteral("(系统设定:F5)")), row++, 1);
    }
    grid->addWidget(label(panel, nullptr, QStringLiteral("退出系统:")), row, 0);
    QLabel *escape = label(panel, nullptr, QStringLiteral("ESC"));
    makeBold(escape);
    grid->addWidget(escape, row++, 1);
    // The stretch row below the last hint keeps the hints packed at the top.
    grid->setRowStretch(row, 1);
    return panel;
}

void PointOfSaleWindow::buildQuantityPanel()
{
    // The panel is a child of the window and not in a layout, so move() places it in window
    // coordinates. autoFillBackground keeps the grid from showing through.
    m_quantityPanel = new QFrame(this);
    auto *panel = static_cast<QFrame *>(m_quantityPanel);
    panel->setObjectName(QStringLiteral("Panel6"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(label(panel, nullptr, QStringLiteral("商品名称:")), 0, 0);
    m_changedGoods = label(panel, "Label29");
    grid->addWidget(m_changedGoods, 0, 1, 1, 2);
    grid->addWidget(label(panel, nullptr, QStringLiteral("原 数 量:")), 1, 0);
    m_oldQuantity = label(panel, "Label31");
    grid->addWidget(m_oldQuantity, 1, 1, 1, 2);
    grid->addWidget(label(panel, nullptr, QStringLiteral("新 数 量:")), 2, 0);
    m_newQuantity = new QuantityEdit(panel);
    m_newQuantity->setObjectName(QStringLiteral("dxCurrencyEdit3"));
    grid->addWidget(m_newQuantity, 2, 1, 1, 2);
    auto *confirm = new QPushButton(QStringLiteral("确定"), panel);
    confirm->setObjectName(QStringLiteral("Button1"));
    // Neither button takes the focus, so a click leaves it in the new-quantity edit. Without
    // autoDefault, Enter does not click them; the Enter router confirms instead.
    confirm->setFocusPolicy(Qt::NoFocus);
    confirm->setAutoDefault(false);
    auto *leave = new QPushButton(QStringLiteral("退出"), panel);
    leave->setObjectName(QStringLiteral("Button2"));
    leave->setFocusPolicy(Qt::NoFocus);
    leave->setAutoDefault(false);
    grid->addWidget(confirm, 3, 1);
    grid->addWidget(leave, 3, 2);
    connect(confirm, &QPushButton::clicked, this, &PointOfSaleWindow::confirmNewQuantity);
    connect(leave, &QPushButton::clicked, this, &PointOfSaleWindow::hideQuantityPanel);
    // The panel is sized now so changeQuantity can clamp its position on first use.
    panel->adjustSize();
    panel->hide();
}

QFrame *PointOfSaleWindow::buildStatusBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 1, 2, 1);
    m_statusCashier = label(bar, nullptr);
    m_statusCashier->setFixedWidth(200);
    m_statusState = label(bar, nullptr);
    m_statusState->setFixedWidth(300);
    m_statusClock = label(bar, nullptr);
    row->addWidget(m_statusCashier);
    row->addWidget(m_statusState);
    row->addWidget(m_statusClock, 1);

    // The clock refreshes the whole status bar every second, so the selling state follows the
    // lines without other calls.
    auto *clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("Timer1"));
    clock->setInterval(1000);
    connect(clock, &QTimer::timeout, this, &PointOfSaleWindow::showStatus);
    clock->start();
    // The arrow timer is only created here. prepare starts it, and moveArrow stops it after five
    // moves.
    m_arrowTimer = new QTimer(this);
    m_arrowTimer->setObjectName(QStringLiteral("Timer2"));
    m_arrowTimer->setInterval(500);
    connect(m_arrowTimer, &QTimer::timeout, this, &PointOfSaleWindow::moveArrow);
    return bar;
}

void PointOfSaleWindow::setTabOrder()
{
    // Customer, warehouse, handler, payment method, goods number, quantity;
    // each choice field's list right after it, so that Shift+Tab from the
    // list goes on to the field before.
    ChoiceField *warehouse = m_header->warehouse();
    const QList<QWidget *> order{m_customer->field(), warehouse,          warehouse->comboBox(),
                                 m_handler,           m_handler->comboBox(), m_payment,
                                 m_payment->comboBox(), m_goods,          m_quantity};
    // Each widget is chained to the next pair by pair: nine widgets give eight links.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    // Hints, captions and the menu bar never take the focus.
    m_menuBar->setFocusPolicy(Qt::NoFocus);
}

// Must run after construction and before the window is shown. It fills the customer default,
// warehouses, sales staff and payment accounts, then takes up the current sale before it focuses
// the goods field.
void PointOfSaleWindow::prepare()
{
    Database &db = m_context.db();
    m_customer->takeDefault();
    m_header->fillWarehouses();
    m_handler->fillStaff(StaffCounter::Sales);
    QList<ChoiceField::Choice> accounts;
    // Each account name is trimmed and used as both the shown text and the id.
    for (const QString &name : CashAccounts::names(db))
        accounts.append({name.trimmed(), name.trimmed()});
    m_payment->setChoices(accounts);
    // The first account becomes the current payment method. With no accounts, the field stays
    // empty.
    if (!accounts.isEmpty())
        m_payment->setCurrent(accounts.first().text, accounts.first().id);
    m_cashier->setText(m_op);
    // Lines left by a till of this login that is gone are the current sale.
    const CurrentSale::OpenSale sale = CurrentSale::takeUp(*m_till);
    showSale(sale.number, sale.lineIds);
    // The quantity starts at 1 for the first goods entered.
    m_quantity->setValue(Money(1));
    showKeyHints();
    showStatus();
    m_arrowTimer->start();
    m_goods->setFocus(Qt::OtherFocusReason);
}

QString PointOfSaleWindow::number() const { return m_header->number(); }

QList<qint64> PointOfSaleWindow::lineIds() const { return m_lines->ids(); }

Money PointOfSaleWindow::total() const { return m_lines->total(); }

// Any shown line puts the window in the selling state. Holding, resuming and paying are decided by
// this test.
bool PointOfSaleWindow::isSelling() const { return m_lines->count() > 0; }

qint64 PointOfSaleWindow::customerId() const { return m_customer->id(); }

int PointOfSaleWindow::warehouseId() const { return m_header->warehouseId(); }

qint64 PointOfSaleWindow::handlerId() const { return m_handler->handlerId(); }

// The payment text is trimmed before being used as the posting account.
QString PointOfSaleWindow::paymentMethod() const { return m_payment->text().trimmed(); }

void PointOfSaleWindow::showSale(const QString &number, const QList<qint64> &ids)
{
    // The number is set before the reload because the row query reads number().
    m_header->setNumber(number);
    m_ownLines = ids;
    reloadLines();
}

void PointOfSaleWindow::reloadLines()
{
    m_lines->reload();
    // A line that is no longer open (given back elsewhere) is not kept.
    m_ownLines = m_lines->ids();
    if (m_lines->count() > 0)
        m_lines->grid()->selectSourceRow(m_lines->count() - 1);
    showTotal();
}

void PointOfSaleWindow::showTotal() { m_total->setText(formatNumber(total(), NumberPattern::Grouped)); }

void PointOfSaleWindow::showStatus()
{
    m_statusCashier->setText(QStringLiteral("  收银员:") + m_op);
    // The state text changes between selling and waiting on the next clock tick after lines appear
    // or vanish.
    m_statusState->setText(isSelling() ? QStringLiteral("  系统状态：销售状态") : QStringLiteral("  系统状态：待销售状态"));
    m_statusClock->setText(QStringLiteral("  ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void PointOfSaleWindow::moveArrow()
{
    // Starting at x 40, the five moves go to 55, 40, 55, 40, 55, so the arrow comes to rest at 55.
    // m_arrowMoves is never reset.
    m_arrow->move(m_arrow->x() == 40 ? 55 : 40, m_arrow->y());
    if (++m_arrowMoves >= 5)
        m_arrowTimer->stop();
}

void PointOfSaleWindow::showKeyHints()
{
    BusyCursor busy;
    QList<PosKey> keys;
    try {
        // A failed read is reported and every label keeps its old text.
        keys = PosKeys::all(m_context.db());
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(this, e.message());
        return;
    }
    for (const PosKey &k : keys) {
        // A key record whose id is outside 1 to the label count is skipped. Labels with no record
        // keep their previous text.
        if (k.id >= 1 && k.id <= m_keyLabels.size())
            m_keyLabels[k.id - 1]->setText(PosKeys::keyName(k.code));
    }
}

// --- Keys -------------------------------------------------------------------

bool PointOfSaleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key before the focused control sees it. Returning false lets it
    // reach the control as usual.
    QWidget *receiver = focusedKeyReceiver(this, watched, event);
    return receiver && handleKey(static_cast<QKeyEvent *>(event), receiver);
}

bool PointOfSaleWindow::handleKey(QKeyEvent *event, QWidget *receiver)
{
    // Unmapped keys, code 0, and chords with Alt, Ctrl or Meta pass untouched, which keeps Alt+S
    // and the edit shortcuts working. Shift is not in the mask, so shifted keys go on.
    const int code = KeyCodes::fromQt(event->key(), event->modifiers());
    if (code == 0 || (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const bool inGoods = receiver == m_goods;
    // Typing keys are never swallowed outside the goods field, so the customer and choice fields
    // receive them. Inside it, only a non-goods character is swallowed, and it empties the field.
    if (PosKeys::types(code)) {
        // Digits, letters and the point type into the goods number; any
        // other character (a shifted digit) empties it.
        if (inGoods && !isGoodsCharacter(event->text())) {
            m_goods->clear();
            return true;
        }
        return false;
    }
    // This code closes the window through reject, which asks about unsaved lines first.
    if (code == 27) {
        reject();
        return true;
    }
    // While the customer drop-down is open, its search key and the four codes below reach the
    // panel first.
    if (m_customer->panel()->isShown()) {
        // "查找客户(F2)："; the panel's F4, F5, F8 and F9 then go on to the
        // window's functions.
        if (code == 113) {
            QLineEdit *search = m_customer->panel()->list()->searchBox();
            search->setFocus(Qt::ShortcutFocusReason);
            search->selectAll();
            return true;
        }
        // There is no return after the panel handles these four codes, so the window's own
        // handling below runs for them as well.
        if (code == 115 || code == 116 || code == 119 || code == 120)
            m_customer->handleKey(event->key());
    }
    // This code pays from any control, before and apart from the configured key mapping.
    if (code == 116) {
        pay();
        return true;
    }
    // This code moves to the quantity from any control.
    if (code == 32) {
        focusQuantity();
        return true;
    }
    if (!inGoods) {
        // Outside the goods number only F1 to F12 run functions.
        const std::optional<int> function = PosKeys::isFunctionKey(code) ? functionOf(code) : std::nullopt;
        if (!function)
            return false;
        runFunction(*function, true);
        m_goods->clear();
        return true;
    }
    // The goods number field's own keys.
    if (code == 13) {
        enterGoods();
        return true;
    }
    // The arrow codes move the current line first. If an arrow is also mapped to a function, that
    // function runs as well. Otherwise the arrow is swallowed so the edit does not see it.
    const bool arrow = code == 38 || code == 40;
    if (arrow)
        moveCurrentLine(code == 38 ? -1 : 1);
    if (const std::optional<int> function = functionOf(code)) {
        runFunction(*function, false);
        m_goods->clear();
        return true;
    }
    if (arrow)
        return true;
    // Backspace and any other character empty the field.
    const QString text = event->text();
    // Backspace and any printable character that is neither typing nor mapped empty the field.
    // Keys with no text, such as Tab, pass on.
    if (code == 8 || (!text.isEmpty() && text.at(0).isPrint())) {
        m_goods->clear();
        return true;
    }
    return false;
}

// An empty text counts as a goods character, so keys without text never empty the field. The test
// is limited to ASCII, so full-width digits and letters fail it.
bool PointOfSaleWindow::isGoodsCharacter(const QString &text)
{
    if (text.isEmpty())
        return true;
    const QChar c = text.at(0);
    return c.unicode() < 128 && (c.isDigit() || c.isLetter() || c == u'.');
}

// A database error is reported and treated as no mapping, so the key falls through as unmapped.
std::optional<int> PointOfSaleWindow::functionOf(int code)
{
    try {
        return PosKeys::functionOf(m_context.db(), code);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
}

void PointOfSaleWindow::runFunction(int id, bool fromWindow)
{
    // The stored id is cast straight to PosFunction. An id that matches no case does nothing.
    switch (PosFunction(id)) {
    case PosFunction::Pay:
        pay();
        break;
    case PosFunction::Quantity:
        focusQuantity();
        break;
    case PosFunction::Drawer:
        openDrawer();
        break;
    case PosFunction::Hold:
        hold();
        break;
    case PosFunction::Resume:
        resume();
        break;
    case PosFunction::DeleteLine:
        deleteLine();
        break;
    case PosFunction::ClearAll:
        clearAll();
        break;
    case PosFunction::DefineKeys:
        // Only from F1 to F12 outside the goods number field.
        if (fromWindow)
            defineKeys();
        break;
    case PosFunction::ChangeQuantity:
        changeQuantity();
        break;
    // Lock and ShiftChange are accepted as ids but do nothing in this window.
    case PosFunction::Lock:
    case PosFunction::ShiftChange:
        break;
    }
}

void PointOfSaleWindow::moveCurrentLine(int step)
{
    DataGrid *grid = m_lines->grid();
    const int count = m_lines->count();
    if (count == 0)
        return;
    // The target row is clamped to the lines. With three lines and row 2 current, +1 stays at 2.
    // With no current row, -1 either way, the result is 0.
    const int row = std::clamp(grid->currentSourceRow() + step, 0, count - 1);
    grid->selectSourceRow(row);
}

// --- Goods entry ------------------------------------------------------------

void PointOfSaleWindow::enterGoods()
{
    const QString goods = m_goods->text();
    // An empty field does nothing, so a stray Enter rings nothing up.
    if (goods.isEmpty())
        return;
    BusyCursor busy;
    EnteredGoods entered;
    try {
        // The engine gets the current number, the typed goods, the warehouse and the quantity, and
        // returns the number it used with the new line ids.
        entered = CurrentSale::enterGoods(*m_till, {number(), goods, warehouseId(), m_quantity->value()});
    } catch (const SaleEntryRefused &e) {
        busy.release();
        if (e.reason() == SaleEntryRefused::NoWarehouse) {
            Messages::info(this, e.message());
            // The missing-warehouse refusal keeps the typed goods number and sends the cashier to
            // the warehouse field.
            m_header->warehouse()->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Every other refusal empties the goods field for a fresh entry.
        Messages::info(this, e.message(), QStringLiteral("系统提示"));
        m_goods->clear();
        return;
    } catch (const EngineError &e) {
        // The field keeps the goods number.
        busy.release();
        Messages::info(this, e.message());
        return;
    }
    // If the engine put the entry under a different number, the old own lines no longer belong to
    // the shown sale and are dropped.
    if (entered.number != number())
        m_ownLines.clear();
    m_ownLines += entered.lineIds;
    m_header->setNumber(entered.number);
    // The quantity returns to 1 after each ring-up, so a set quantity applies to one entry only.
    m_quantity->setValue(Money(1));
    reloadLines();
    m_goods->clear();
}

void PointOfSaleWindow::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
    m_goods->clear();
}

void PointOfSaleWindow::quantityEntered()
{
    // A zero quantity is turned back into 1 rather than refused.
    if (m_quantity->value().isZero())
        m_quantity->setValue(Money(1));
    m_goods->setFocus(Qt::OtherFocusReason);
    m_goods->clear();
}

// --- Lines ------------------------------------------------------------------

void PointOfSaleWindow::deleteLine()
{
    const int row = m_lines->grid()->currentSourceRow();
    if (m_lines->count() == 0 || row < 0)
        return;
    {
        BusyCursor busy;
        try {
            // The line's database id is read from the model row. The reload below runs even after
            // an error, so the grid matches what is stored.
            CurrentSale::removeLine(*m_till, m_lines->model()->integer(row, QStringLiteral("id")));
        } catch (const EngineError &e) {
            busy.release();
            Messages::info(this, e.message());
        }
        reloadLines();
    }
    m_goods->clear();
}

void PointOfSaleWindow::clearAll()
{
    // The question is asked only when lines exist. Declining it, or having no lines, only empties
    // the goods field.
    if (m_lines->count() == 0 || !Messages::question(this, QStringLiteral("是否删除全部销售记录？"))) {
        m_goods->clear();
        return;
    }
    {
        BusyCursor busy;
        try {
            // Only the lines in m_ownLines are cleared.
            CurrentSale::clear(*m_till, m_ownLines);
        } catch (const EngineError &e) {
            busy.release();
            Messages::info(this, e.message());
        }
        reloadLines();
    }
    m_goods->clear();
}

void PointOfSaleWindow::changeQuantity()
{
    DataGrid *grid = m_lines->grid();
    const int row = grid->currentSourceRow();
    if (m_lines->count() == 0 || row < 0) {
        Messages::info(this, QStringLiteral("列表中没有选择商品的记录,不能修改数量!"), QStringLiteral("系统提示"));
        m_goods->clear();
        return;
    }
    const QueryModel *lines = m_lines->model();
    // The line id is remembered for confirmNewQuantity, since the current row can move while the
    // panel is open.
    m_changedLine = lines->integer(row, QStringLiteral("id"));
    m_changedGoods->setText(lines->text(row, QStringLiteral("spmc")));
    const Money old = lines->money(row, QStringLiteral("sl"));
    m_oldQuantity->setText(old.toPlain());
    m_newQuantity->setValue(old);
    // Beside the current row, right of the first four columns.
    QTableView *view = grid->view();
    // visualRowOf turns the source row into the view row, so the panel lines up with the row as
    // drawn.
    const QRect rowRect = view->visualRect(view->model()->index(grid->visualRowOf(row), 0));
    // With the initial widths the offset is 17 + 40 + 120 + 220 + 80 = 477, which puts the panel
    // over the quantity column.
    int left = 17;
    for (int c = 0; c < 4; ++c)
        left += grid->columnWidth(c);
    // The point is mapped into window coordinates because the panel is a direct child of the
    // window.
    QPoint at = view->viewport()->mapTo(this, QPoint(left, rowRect.top()));
    m_quantityPanel->adjustSize();
    // The clamp keeps the panel inside the window. max(0, …) keeps the range valid when the window
    // is smaller than the panel.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - m_quantityPanel->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, height() - m_quantityPanel->height())));
    m_quantityPanel->move(at);
    m_quantityPanel->show();
    m_quantityPanel->raise();
    m_newQuantity->setFocus(Qt::OtherFocusReason);
    m_newQuantity->selectAll();
    m_goods->clear();
}

void PointOfSaleWindow::confirmNewQuantity()
{
    const Money quantity = m_newQuantity->value();
    // A zero quantity is refused with the panel left open and the value selected for retyping.
    if (quantity.isZero()) {
        Messages::info(this, QStringLiteral("数量不能为零!"), QStringLiteral("系统提示"));
        m_newQuantity->setFocus(Qt::OtherFocusReason);
        m_newQuantity->selectAll();
        return;
    }
    {
        BusyCursor busy;
        try {
            // The change goes to the remembered line under the current number. The reload runs
            // even after an error.
            CurrentSale::changeQuantity(*m_till, number(), m_changedLine, quantity);
        } catch (const EngineError &e) {
            busy.release();
            Messages::info(this, e.message());
        }
        reloadLines();
    }
    // The panel closes whether or not the change succeeded.
    hideQuantityPanel();
}

void PointOfSaleWindow::hideQuantityPanel()
{
    m_quantityPanel->hide();
    m_goods->clear();
    m_goods->setFocus(Qt::OtherFocusReason);
}

// --- Held sales -------------------------------------------------------------

void PointOfSaleWindow::hold()
{
    // Holding needs at least one line.
    if (!isSelling()) {
        Messages::info(this, QStringLiteral("系统处于待销售状态,不能挂单!"), QStringLiteral("系统提示"));
        m_goods->clear();
        return;
    }
    if (!Messages::question(this, QStringLiteral("确定挂单吗?"), QStringLiteral("系统提示"), true)) {
        m_goods->clear();
        return;
    }
    {
        BusyCursor busy;
        try {
            // The own lines are held under the current number, and the next open sale is taken up
            // at once. An error from either call skips the success message.
            HeldSales::hold(*m_till, number(), m_ownLines);
            const CurrentSale::OpenSale next = CurrentSale::takeUp(*m_till);
            showSale(next.number, next.lineIds);
        } catch (const EngineError &e) {
            // The sale stays current with its number and lines.
            busy.release();
            Messages::info(this, e.message());
            return;
        }
    }
    m_goods->clear();
    Messages::info(this, QStringLiteral("挂单成功！"));
}

void PointOfSaleWindow::resume()
{
    m_goods->clear();
    // Resuming is refused while any line is shown, so a resumed sale never mixes with current
    // lines.
    if (isSelling()) {
        Messages::info(this, QStringLiteral("系统处于销售状态,不能解挂!"), QStringLiteral("系统提示"));
        return;
    }
    QString chosen;
    try {
        // The list is checked first, so with no held sales the cashier gets a message and the
        // dialog never opens.
        if (HeldSales::list(*m_till).isEmpty()) {
            Messages::info(this, QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"), QStringLiteral("系统提示"));
            return;
        }
        HeldSalesDialog dialog(*m_till, this);
        if (dialog.exec() != QDialog::Accepted) {
            // After a cancel, the dialog may have deleted held sales, and the total is shown
            // again.
            showTotal();
            return;
        }
        chosen = dialog.chosenNumber();
        // HeldSales::resume returns the line ids of the chosen sale, which become the own lines
        // under its number.
        showSale(chosen, HeldSales::resume(*m_till, chosen));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    Messages::info(this, QStringLiteral("解挂成功！"));
}

void PointOfSaleWindow::defineKeys()
{
    {
        // The dialog is scoped so it is gone before the hints are read again.
        PosKeysDialog dialog(m_context, this);
        dialog.exec();
    }
    // The keys are read again so the hints show any change made in the dialog.
    showKeyHints();
    m_goods->clear();
    m_goods->setFocus(Qt::OtherFocusReason);
}

// --- Closing ----------------------------------------------------------------

void PointOfSaleWindow::reject()
{
    // With lines shown, closing asks whether to save. Yes pays and closes only when the sale was
    // posted. No clears the own lines first. Any other answer keeps the window open.
    if (m_lines->count() > 0) {
        switch (Messages::closeQuestion(this, QStringLiteral("所选商品没有保存，是否保存？"))) {
        case QMessageBox::Yes: {
            const PayResult paid = pay();
            // Left means the payment dialog was cancelled, and Refused means the input check
            // failed; either way the window stays.
            if (paid == PayResult::Left || paid == PayResult::Refused)
                return;
            break;
        }
        case QMessageBox::No:
            try {
                CurrentSale::clear(*m_till, m_ownLines);
            } catch (const EngineError &e) {
                // The lines stay, and so does the window.
                Messages::info(this, e.message());
                reloadLines();
                return;
            }
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

// --- Payment and cash drawer ------------------------------------------------

QWidget *PointOfSaleWindow::fieldOf(DocumentField field) const
{
    // Any field other than warehouse, handler or account leads back to the customer field.
    switch (field) {
    case DocumentField::Warehouse:
        return m_header->warehouse();
    case DocumentField::Handler:
        return m_handler;
    case DocumentField::Account:
        return m_payment;
    default:
        return m_customer->field();
    }
}

PointOfSaleWindow::PayResult PointOfSaleWindow::pay()
{
    // Nothing is returned with no lines, which lets reject close without a payment.
    if (!isSelling())
        return PayResult::Nothing;
    qint64 customer = 0;
    try {
        // check validates the customer, warehouse, handler and account names as typed and returns
        // the customer's id.
        customer = PosSaleSave::check(m_context.db(), {m_customer->name(), m_header->warehouse()->text(),
                                                       m_handler->text(), m_payment->text()});
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        // The focus goes to the field the input error names.
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return PayResult::Refused;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return PayResult::Refused;
    }
    m_customer->setId(customer);

    const QString account = paymentMethod();
    QString posted;
    Money paid;
    bool accepted = false;
    {
        // The dialog is held in a unique_ptr so the callback can pass it as the parent for its
        // messages. The busy cursor covers only its construction.
        std::unique_ptr<PosPaymentDialog> dialog;
        {
            BusyCursor busy;
            dialog = std::make_unique<PosPaymentDialog>(
                PosSaleSave::amountDue(total()),
                [&](Money handed) {
                    // The callback may run for each attempt. paid keeps the amount of the latest
                    // call, and posted is set only by a successful save.
                    const PosPaymentDialog::Outcome outcome = post(dialog.get(), customer, account, handed, posted);
                    paid = handed;
                    return outcome;
                },
                this);
        }
        accepted = dialog->exec() == QDialog::Accepted;
    }
    // Whatever came of it, the next payment starts in cash.
    m_payment->setCurrent(CashJournal::CashAccount, CashJournal::CashAccount);
    // A cancelled dialog returns Left, and nothing further is done.
    if (!accepted)
        return PayResult::Left;
    afterPosting(posted, paid, account);
    return PayResult::Posted;
}

PosPaymentDialog::Outcome PointOfSaleWindow::post(QWidget *dialog, qint64 customer, const QString &account,
                                                  Money paid, QString &posted)
{
    // The sale carries the current number, the own lines, the due amount from the lines total and
    // the handed amount. Its owner is the till token.
    PosSale sale;
    sale.number = number();
    sale.lineIds = m_ownLines;
    sale.customerId = customer;
    sale.warehouseId = warehouseId();
    sale.handlerId = handlerId();
    sale.account = account;
    sale.due = PosSaleSave::amountDue(total());
    sale.paid = paid;
    sale.date = QDate::currentDate();
    sale.owner = m_till->token();
    BusyCursor busy;
    try {
        // save returns the number the sale was posted under, which the receipt prints.
        posted = PosSaleSave::save(m_context.db(), m_context.session(), sale);
        return PosPaymentDialog::Outcome::Posted;
    } catch (const LinesTakenError &e) {
        // Another window posted or gave back lines of this sale: the window
        // shows what is left of it, and the cashier pays that anew.
        busy.release();
        Messages::info(dialog, e.message());
        reloadLines();
        // Abandoned ends this payment after the reload has shown the remaining lines.
        return PosPaymentDialog::Outcome::Abandoned;
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(dialog, e.message());
        // Another sale may hold the number meanwhile: the lines move to the
        // number the next payment gets (a resumed held sale keeps its own).
        try {
            // The lines move to the number numberAfterFailure returns, and the grid is reloaded
            // under it.
            m_header->setNumber(PosSaleSave::numberAfterFailure(m_context.db(), m_context.session(), number(),
                                                                m_ownLines, QDate::currentDate(), m_till->token()));
            reloadLines();
        } catch (const EngineError &) {
            // The lines stay where they are; the next payment takes its
            // number inside its own transaction all the same.
        }
        // Failed tells the payment dialog that this attempt did not post.
        return PosPaymentDialog::Outcome::Failed;
    }
}

void PointOfSaleWindow::afterPosting(const QString &posted, Money paid, const QString &account)
{
    try {
        // The next open sale and the default customer and warehouse are taken up. An error here is
        // reported, but the receipt still prints.
        const CurrentSale::OpenSale next = CurrentSale::takeUp(*m_till);
        showSale(next.number, next.lineIds);
        m_customer->takeDefault();
        m_header->takeDefaultWarehouse();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // The quantity, goods field and focus are reset for the next customer before the notice and
    // the receipt.
    m_quantity->setValue(Money(1));
    m_goods->clear();
    m_goods->setFocus(Qt::OtherFocusReason);
    PopupNotice::show(this);
    // The receipt gets the posted number, the amount handed and the account.
    PosPrinting::printReceipt(this, m_context, posted, paid, account);
}

void PointOfSaleWindow::openDrawer()
{
    // The drawer opens through the receipt printing settings, and the goods field is emptied.
    PosPrinting::openDrawer(this, m_context);
    m_goods->clear();
}

void PointOfSaleWindow::receiptSettings()
{
    {
        // The dialog works on the context's ini settings. The focus returns to the goods field
        // afterwards.
        ReceiptSettingsDialog dialog(m_context.ini(), this);
        dialog.exec();
    }
    m_goods->setFocus(Qt::OtherFocusReason);
}

} // namespace lcjxc
