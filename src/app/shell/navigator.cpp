#include "navigator.h"

#include "app/common/messages.h"
#include "app/masterdata/openers.h"
#include "app/masterdata/partneropeners.h"
#include "app/purchase/openers.h"
#include "app/shell/adminopeners.h"
#include "app/shell/mainwindow.h"
#include "app/shell/moduleicons.h"
#include "app/shell/openertable.h"
#include "app/stock/openers.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace lcjxc {

namespace {

struct Entry
{
    int page;
    const char *control;
    const char *caption;
    const char *opener;
    enum Kind { Button, Link, HotSpot } kind;
};

// The entries of the six pages in their order.
const Entry kEntries[] = {
    {1, "SpeedButton13", "采购进货", "SpeedButton13Click", Entry::Button},
    {1, "SpeedButton15", "采购退货", "SpeedButton15Click", Entry::Button},
    {1, "SpeedButton14", "往来帐务", "SpeedButton14Click", Entry::Button},
    {1, "SpeedButton16", "采购查询", "SpeedButton16Click", Entry::Button},
    {1, "SpeedButton17", "库存查询", "SpeedButton17Click", Entry::Button},
    {1, "Image14", "当前库存", "SpeedButton23Click", Entry::HotSpot},
    {1, "Image40", "商品信息", "SpeedButton8Click", Entry::Link},
    {1, "Image41", "供货商信息", "SpeedButton9Click", Entry::Link},
    {1, "Image42", "仓库设置", "SpeedButton12Click", Entry::Link},
    {1, "Image43", "员工信息", "SpeedButton11Click", Entry::Link},

    {2, "SpeedButton20", "商品销售", "SpeedButton20Click", Entry::Button},
    {2, "SpeedButton22", "顾客退货", "SpeedButton22Click", Entry::Button},
    {2, "SpeedButton19", "往来帐务", "SpeedButton19Click", Entry::Button},
    {2, "SpeedButton21", "销售查询", "SpeedButton21Click", Entry::Button},
    {2, "SpeedButton23", "库存查询", "SpeedButton23Click", Entry::Button},
    {2, "TransparentButton2", "POS销售", "TransparentButton2Click", Entry::Button},
    {2, "Image19", "当前库存", "SpeedButton23Click", Entry::HotSpot},
    {2, "Image46", "商品信息", "SpeedButton8Click", Entry::Link},
    {2, "Image47", "客户信息", "SpeedButton10Click", Entry::Link},
    {2, "Image48", "仓库设置", "SpeedButton12Click", Entry::Link},
    {2, "Image49", "员工信息", "SpeedButton11Click", Entry::Link},

    {3, "SpeedButton24", "库存调拨", "SpeedButton24Click", Entry::Button},
    {3, "SpeedButton27", "报损报溢", "SpeedButton27Click", Entry::Button},
    {3, "SpeedButton25", "库存盘点", "SpeedButton25Click", Entry::Button},
    {3, "SpeedButton28", "库存报警", "SpeedButton28Click", Entry::Button},
    {3, "TransparentButton1", "库存变动", "SpeedButton32Click", Entry::Button},
    {3, "TransparentButton3", "拆分捆绑", "TransparentButton3Click", Entry::Button},
    {3, "Image20", "当前库存", "SpeedButton23Click", Entry::HotSpot},
    {3, "Image52", "商品信息", "SpeedButton8Click", Entry::Link},
    {3, "Image54", "仓库设置", "SpeedButton12Click", Entry::Link},
    {3, "Image55", "库存成本", "SpeedButton33Click", Entry::Link},

    {4, "SpeedButton3", "供货商供货统计", "SpeedButton3Click", Entry::Button},
    {4, "SpeedButton4", "商品采购统计", "SpeedButton4Click", Entry::Button},
    {4, "SpeedButton29", "业务员采购统计", "SpeedButton29Click", Entry::Button},
    {4, "SpeedButton32", "库存变动", "SpeedButton32Click", Entry::Button},
    {4, "SpeedButton33", "库存成本", "SpeedButton33Click", Entry::Button},
    {4, "SpeedButton31", "业务员销售统计", "SpeedButton31Click", Entry::Button},
    {4, "SpeedButton2", "商品销售统计", "SpeedButton2Click", Entry::Button},
    {4, "SpeedButton30", "客户销售统计", "SpeedButton30Click", Entry::Button},
    {4, "SpeedButton35", "销售排行", "SpeedButton35Click", Entry::Button},
    {4, "SpeedButton34", "营业分析", "SpeedButton34Click", Entry::Button},
    {4, "Image24", "当前库存", "SpeedButton23Click", Entry::HotSpot},

    {5, "SpeedButton8", "商品信息", "SpeedButton8Click", Entry::Button},
    {5, "SpeedButton9", "供货商信息", "SpeedButton9Click", Entry::Button},
    {5, "SpeedButton42", "操作员设置", "SpeedButton42Click", Entry::Button},
    {5, "SpeedButton1", "其它设置", "SpeedButton1Click", Entry::Button},
    {5, "SpeedButton43", "系统维护", "SpeedButton43Click", Entry::Button},
    {5, "SpeedButton11", "员工信息", "SpeedButton11Click", Entry::Button},
    {5, "SpeedButton10", "客户信息", "SpeedButton10Click", Entry::Button},
    {5, "SpeedButton12", "仓库设置", "SpeedButton12Click", Entry::Button},

    {6, "SpeedButton37", "供货商管理", "SpeedButton37Click", Entry::Button},
    {6, "SpeedButton40", "财务报表", "SpeedButton40Click", Entry::Button},
    {6, "SpeedButton39", "业务员管理", "SpeedButton39Click", Entry::Button},
    {6, "SpeedButton38", "客户管理", "SpeedButton38Click", Entry::Button},
    {6, "SpeedButton36", "客户借货", "SpeedButton36Click", Entry::Button},
    {6, "SpeedButton41", "合同管理", "SpeedButton41Click", Entry::Button},
    {6, "Image29", "当前库存", "SpeedButton23Click", Entry::HotSpot},
};

// The toolbar buttons that run openers.
const struct
{
    const char *control;
    const char *opener;
} kToolbar[] = {
    {"SpeedButton6", "SpeedButton6Click"},
    {"ImgBtn1", "ImgBtn1Click"},
    {"ImgBtn2", "SpeedButton34Click"},
};

const QString kNotYet = QStringLiteral("该功能尚未提供");

// The character on an entry's picture: one that tells entries of a page apart.
QString glyphFor(const QString &caption)
{
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("采购进货"), QStringLiteral("进")}, {QStringLiteral("采购退货"), QStringLiteral("退")},
        {QStringLiteral("往来帐务"), QStringLiteral("账")}, {QStringLiteral("采购查询"), QStringLiteral("查")},
        {QStringLiteral("库存查询"), QStringLiteral("库")}, {QStringLiteral("当前库存"), QStringLiteral("存")},
        {QStringLiteral("商品销售"), QStringLiteral("销")}, {QStringLiteral("顾客退货"), QStringLiteral("退")},
        {QStringLiteral("销售查询"), QStringLiteral("查")}, {QStringLiteral("POS销售"), QStringLiteral("收")},
        {QStringLiteral("库存调拨"), QStringLiteral("调")}, {QStringLiteral("报损报溢"), QStringLiteral("损")},
        {QStringLiteral("库存盘点"), QStringLiteral("盘")}, {QStringLiteral("库存报警"), QStringLiteral("警")},
        {QStringLiteral("库存变动"), QStringLiteral("变")}, {QStringLiteral("拆分捆绑"), QStringLiteral("拆")},
        {QStringLiteral("供货商供货统计"), QStringLiteral("供")}, {QStringLiteral("商品采购统计"), QStringLiteral("购")},
        {QStringLiteral("业务员采购统计"), QStringLiteral("员")}, {QStringLiteral("库存成本"), QStringLiteral("本")},
        {QStringLiteral("业务员销售统计"), QStringLiteral("绩")}, {QStringLiteral("商品销售统计"), QStringLiteral("销")},
        {QStringLiteral("客户销售统计"), QStringLiteral("客")}, {QStringLiteral("销售排行"), QStringLiteral("排")},
        {QStringLiteral("营业分析"), QStringLiteral("析")}, {QStringLiteral("商品信息"), QStringLiteral("商")},
        {QStringLiteral("供货商信息"), QStringLiteral("供")}, {QStringLiteral("操作员设置"), QStringLiteral("操")},
        {QStringLiteral("其它设置"), QStringLiteral("设")}, {QStringLiteral("系统维护"), QStringLiteral("维")},
        {QStringLiteral("员工信息"), QStringLiteral("员")}, {QStringLiteral("客户信息"), QStringLiteral("客")},
        {QStringLiteral("仓库设置"), QStringLiteral("仓")}, {QStringLiteral("供货商管理"), QStringLiteral("供")},
        {QStringLiteral("财务报表"), QStringLiteral("财")}, {QStringLiteral("业务员管理"), QStringLiteral("员")},
        {QStringLiteral("客户管理"), QStringLiteral("客")}, {QStringLiteral("客户借货"), QStringLiteral("借")},
        {QStringLiteral("合同管理"), QStringLiteral("合")},
    };
    return glyphs.value(caption, caption.left(1));
}

} // namespace

ModuleOpeners::ModuleOpeners() = default;

void ModuleOpeners::add(const QString &opener, OpenerFunction function)
{
    m_functions.insert(opener, std::move(function));
}

bool ModuleOpeners::isAvailable(const QString &opener) const { return m_functions.contains(opener); }

bool ModuleOpeners::run(const QString &opener, QWidget *parent, Context &context) const
{
    if (!ensureOpenerRight(parent, context, opener))
        return false;
    const auto it = m_functions.constFind(opener);
    if (it != m_functions.constEnd())
        (*it)(parent, context);
    return true;
}

Navigator::Navigator(MainWindow &window, Context &context, ModuleOpeners openers)
    : QObject(&window), m_window(window), m_context(context), m_openers(std::move(openers))
{
    setObjectName(QStringLiteral("navigator"));
    build();
}

bool Navigator::open(const QString &opener) { return m_openers.run(opener, &m_window, m_context); }

QAbstractButton *Navigator::entry(const QString &controlName) const { return m_entries.value(controlName); }

QAbstractButton *Navigator::makeEntry(QWidget *parent, const QString &control, const QString &caption,
                                      const QString &opener, int page, bool link)
{
    QAbstractButton *button;
    if (link) {
        auto *b = new QPushButton(caption, parent);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #1565c0; text-decoration: underline; border: none; padding: 2px 10px; }"
                                        "QPushButton:disabled { color: #9e9e9e; }"));
        button = b;
    } else {
        auto *b = new QToolButton(parent);
        b->setText(caption);
        b->setIcon(ModuleIcons::tile(glyphFor(caption), ModuleIcons::pageColor(page)));
        b->setIconSize(QSize(48, 48));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumSize(112, 88);
        button = b;
    }
    button->setObjectName(control);
    const bool available = m_openers.isAvailable(opener);
    button->setEnabled(available);
    button->setToolTip(available ? caption : kNotYet);
    connect(button, &QAbstractButton::clicked, this, [this, opener] { open(opener); });
    m_entries.insert(control, button);
    return button;
}

void Navigator::build()
{
    for (int page = 1; page <= 6; ++page) {
        QWidget *panel = m_window.buttonPanel(page);
        auto *grid = new QGridLayout(panel);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(18);
        QWidget *strip = m_window.linkStrip(page);
        QHBoxLayout *links = nullptr;
        if (strip) {
            links = new QHBoxLayout(strip);
            links->addStretch(1);
        }
        int index = 0;
        const int columns = page == 4 ? 5 : 3;
        for (const Entry &e : kEntries) {
            if (e.page != page)
                continue;
            const QString control = QString::fromLatin1(e.control);
            const QString caption = QString::fromUtf8(e.caption);
            const QString opener = QString::fromLatin1(e.opener);
            switch (e.kind) {
            case Entry::Button: {
                QAbstractButton *b = makeEntry(panel, control, caption, opener, page, false);
                grid->addWidget(b, index / columns, index % columns);
                ++index;
                break;
            }
            case Entry::Link:
                if (links)
                    links->addWidget(makeEntry(strip, control, caption, opener, page, true));
                break;
            case Entry::HotSpot: {
                QWidget *corner = m_window.cornerArea(page);
                QAbstractButton *b = makeEntry(corner, control, caption, opener, page, false);
                corner->layout()->addWidget(b);
                break;
            }
            }
        }
        if (links)
            links->addStretch(1);
    }
    for (const auto &t : kToolbar) {
        QToolButton *button = m_window.toolButton(QString::fromLatin1(t.control));
        const QString opener = QString::fromLatin1(t.opener);
        const bool available = m_openers.isAvailable(opener);
        button->setEnabled(available);
        if (!available)
            button->setToolTip(kNotYet);
        connect(button, &QToolButton::clicked, this, [this, opener] { open(opener); });
    }
}

ModuleOpeners standardOpeners()
{
    ModuleOpeners openers;
    openers.add(QStringLiteral("SpeedButton6Click"), SpeedButton6Click);
    openers.add(QStringLiteral("SpeedButton1Click"), SpeedButton1Click);
    openers.add(QStringLiteral("SpeedButton8Click"), openGoodsEntry);
    openers.add(QStringLiteral("SpeedButton9Click"), SpeedButton9Click);
    openers.add(QStringLiteral("SpeedButton10Click"), SpeedButton10Click);
    openers.add(QStringLiteral("SpeedButton11Click"), SpeedButton11Click);
    openers.add(QStringLiteral("SpeedButton12Click"), SpeedButton12Click);
    openers.add(QStringLiteral("SpeedButton42Click"), SpeedButton42Click);
    openers.add(QStringLiteral("SpeedButton13Click"), SpeedButton13Click);
    return openers;
}

} // namespace lcjxc
