/*
 * Edits one OtherSettings record on three tabs: company texts; the purchase price source with
 * eight on/off switches; and the web access port with its switch. setSettings copies a record into
 * the widgets and keeps it in m_loaded. settings() starts from that copy and overwrites only what
 * the window edits, so unshown fields and the hidden sale price index pass through unchanged. save
 * checks the port when web access is on, stores the record through the engine, restarts the
 * context's web server and closes. The example text is rebuilt from the local address and the port
 * when either is set and when the port field is left.
 */
#include "othersettings.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lcjxc {

namespace {
// The captions follow the order of the eight bool fields that setSettings and settings() pair with
// CheckBox1 to CheckBox8. Reordering one list without the others would swap which switch a box
// controls.
const char *const kSwitchCaptions[8] = {
    "销售时允许修改销售单价", "库存为零时允许销售", "采购进货或销售时有原始单号", "增加商品基本信息时商品自动编号",
    "采购退货时只能退该供货商供应的商品", "销售退货时只能退该客户销售的商品", "销售完成后退出商品销售窗口",
    "启用现金银行功能",
};
} // namespace

OtherSettingsWindow::OtherSettingsWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFqtsz"));
    setWindowTitle(QStringLiteral("其它设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(m_pages, 1);

    // 公司信息
    auto *companyPage = new QWidget(m_pages);
    auto *companyForm = new QFormLayout(companyPage);
    const char *const companyCaptions[4] = {"公司全名：", "公司简名：", "联系电话：", "联系地址："};
    // Edit1 to Edit4 follow the order gsmc, gsjc, lxdh, lxdz, the same order setSettings and
    // settings() use.
    for (int i = 0; i < 4; ++i) {
        m_company[i] = new QLineEdit(companyPage);
        m_company[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        m_company[i]->setMaxLength(200);
        companyForm->addRow(QString::fromUtf8(companyCaptions[i]), m_company[i]);
    }
    m_pages->addTab(companyPage, QStringLiteral("公司信息"));

    // 系统参数
    auto *switchPage = new QWidget(m_pages);
    auto *switchLayout = new QVBoxLayout(switchPage);
    auto *prices = new QFormLayout;
    m_purchasePrice = new QComboBox(switchPage);
    m_purchasePrice->setObjectName(QStringLiteral("ComboBox1"));
    m_purchasePrice->addItems({QStringLiteral("平均进价"), QStringLiteral("最近进价")});
    prices->addRow(QStringLiteral("采购/退货的单价取"), m_purchasePrice);
    // The sale price source is kept as stored; its list stays hidden.
    m_salePrice = new QComboBox(switchPage);
    m_salePrice->setObjectName(QStringLiteral("ComboBox2"));
    m_salePrice->addItems({QStringLiteral("参考售价"), QStringLiteral("最近售价")});
    m_salePrice->hide();
    switchLayout->addLayout(prices);
    for (int i = 0; i < 8; ++i) {
        m_switches[i] = new QCheckBox(QString::fromUtf8(kSwitchCaptions[i]), switchPage);
        m_switches[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        switchLayout->addWidget(m_switches[i]);
    }
    switchLayout->addStretch(1);
    m_pages->addTab(switchPage, QStringLiteral("系统参数"));

    // 远程访问设置
    auto *webPage = new QWidget(m_pages);
    auto *webLayout = new QVBoxLayout(webPage);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QStringLiteral("远程访问端口："), webPage));
    m_port = new QLineEdit(webPage);
    m_port->setObjectName(QStringLiteral("Edit5"));
    m_port->setMaxLength(5);
    // The validator only limits typing to five digits, so values such as 0 or 99999 still get
    // through; save checks the range 1 to 65535.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_port));
    // The width of seven zeros plus 16 pixels leaves room for five digits.
    m_port->setMaximumWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    portRow->addWidget(m_port);
    m_test = new QPushButton(QStringLiteral("测试连接(F3)"), webPage);
    m_test->setObjectName(QStringLiteral("Button3"));
    // Not auto-default, so Enter does not press it as the dialog's default button.
    m_test->setAutoDefault(false);
    portRow->addWidget(m_test);
    portRow->addStretch(1);
    webLayout->addLayout(portRow);
    m_webAccess = new QCheckBox(QStringLiteral("启用远程Web访问功能"), webPage);
    m_webAccess->setObjectName(QStringLiteral("CheckBox9"));
    webLayout->addWidget(m_webAccess);
    m_example = new QLabel(webAccessDesignExample(), webPage);
    m_example->setObjectName(QStringLiteral("Label8"));
    m_example->setWordWrap(true);
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    webLayout->addWidget(m_example);
    webLayout->addStretch(1);
    m_pages->addTab(webPage, QStringLiteral("远程访问设置"));

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("保存(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &OtherSettingsWindow::save);
    connect(m_test, &QPushButton::clicked, this, &OtherSettingsWindow::testConnection);
    connect(m_webAccess, &QCheckBox::toggled, this, &OtherSettingsWindow::webAccessToggled);
    connect(m_port, &QLineEdit::editingFinished, this, &OtherSettingsWindow::portLeft);
    addShortcut(this, Qt::Key_F3, this, &OtherSettingsWindow::testConnection);

    // With setOnlyListed, Enter is handled just for the widgets given here. It moves through the
    // four company edits, where the last one saves, and from the price box to the first two
    // switches, where the second saves.
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    for (int i = 0; i < 3; ++i)
        enter->setNext(m_company[i], m_company[i + 1]);
    enter->setAction(m_company[3], [this] { save(); });
    enter->setNext(m_purchasePrice, m_switches[0]);
    enter->setNext(m_switches[0], m_switches[1]);
    enter->setAction(m_switches[1], [this] { save(); });

    // The port and test button start disabled, matching the unticked web access box until
    // setSettings says otherwise.
    webAccessToggled(false);
    m_pages->setCurrentIndex(0);
    // Wide enough for each line of the example to stay whole.
    setMinimumWidth(480);
}

void OtherSettingsWindow::setSettings(const OtherSettings &s)
{
    m_loaded = s;
    m_pages->setCurrentIndex(0);
    const QString company[4] = {s.gsmc, s.gsjc, s.lxdh, s.lxdz};
    for (int i = 0; i < 4; ++i)
        m_company[i]->setText(company[i]);
    // qBound keeps out-of-range stored indexes on the two list entries: -1 shows the first entry
    // and 5 shows the second.
    m_purchasePrice->setCurrentIndex(qBound(0, s.cgdj, 1));
    m_salePrice->setCurrentIndex(qBound(0, s.xsdj, 1));
    const bool switches[8] = {s.xgdj, s.xs, s.ysdh, s.spbh, s.ct, s.xt, s.shtc, s.xjyh};
    for (int i = 0; i < 8; ++i)
        m_switches[i]->setChecked(switches[i]);
    m_port->setText(s.webport);
    m_webAccess->setChecked(s.webOpen);
    // Called directly because setChecked emits toggled only when the state changes, so the enabled
    // state follows s.webOpen either way.
    webAccessToggled(s.webOpen);
    // Rebuilds the example with the newly loaded port.
    showExample();
}

void OtherSettingsWindow::showExample()
{
    // Without an address of its own the workstation gets the sample one,
    // still with the port that is set.
    m_example->setText(m_address.isEmpty() ? webAccessDesignExample(m_port->text())
                                           : webAccessExample(m_address, m_port->text()));
}

void OtherSettingsWindow::setLocalAddress(const QString &address)
{
    m_address = address;
    showExample();
}

OtherSettings OtherSettingsWindow::settings() const
{
    // Starting from m_loaded keeps every field the window does not show.
    OtherSettings s = m_loaded;
    s.gsmc = m_company[0]->text();
    s.gsjc = m_company[1]->text();
    s.lxdh = m_company[2]->text();
    s.lxdz = m_company[3]->text();
    s.cgdj = m_purchasePrice->currentIndex();
    // The hidden box is never read; the stored value is written back as it was loaded.
    s.xsdj = m_loaded.xsdj;
    bool *switches[8] = {&s.xgdj, &s.xs, &s.ysdh, &s.spbh, &s.ct, &s.xt, &s.shtc, &s.xjyh};
    for (int i = 0; i < 8; ++i)
        *switches[i] = m_switches[i]->isChecked();
    s.webport = m_port->text();
    s.webOpen = m_webAccess->isChecked();
    return s;
}

void OtherSettingsWindow::webAccessToggled(bool on)
{
    m_port->setEnabled(on);
    m_test->setEnabled(on);
}

// Runs when the port field loses focus or takes Enter, so the example shows the edited port.
void OtherSettingsWindow::portLeft() { m_example->setText(webAccessExample(m_address, m_port->text())); }

void OtherSettingsWindow::save()
{
    const OtherSettings s = settings();
    if (s.webOpen) {
        bool ok = false;
        // For example, "8080" passes. "", "0" and "70000" each fail, and the third tab opens with
        // the port selected.
        const int port = s.webport.toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            Messages::info(this, QStringLiteral("远程访问端口应为1到65535之间的数字！"));
            m_pages->setCurrentIndex(2);
            m_port->setFocus();
            m_port->selectAll();
            return;
        }
    }
    try {
        // On a storage error the window stays open with its edits, and the web server is left as
        // it was.
        s.save(m_context);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // The server is restarted only after the record is stored, using the saved switch and the flag
    // set through setBrandingInForce.
    m_context.webServer().restart(s.webOpen, m_branding);
    Messages::info(this, QStringLiteral("保存成功！"));
    accept();
}

void OtherSettingsWindow::testConnection()
{
    // The test needs web access ticked (F3 included).
    if (!m_webAccess->isChecked())
        return;
    WebServer &server = m_context.webServer();
    // The server is stopped first and started again only when branding is not in force, so with
    // branding the test leaves it stopped.
    server.stop();
    if (!m_branding)
        server.start();
    if (!m_address.isEmpty())
        QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + m_address + u':' + m_port->text()));
}

} // namespace lcjxc
