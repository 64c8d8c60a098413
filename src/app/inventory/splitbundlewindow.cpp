#include "splitbundlewindow.h"

#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/inventory/splitbundletab.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace lcjxc {

SplitBundleWindow::SplitBundleWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fcf"));
    setWindowTitle(QStringLiteral("拆分/捆绑"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_split = new SplitBundleTab(context, SplitBundleKind::Split, this);
    m_bundle = new SplitBundleTab(context, SplitBundleKind::Bundle, this);
    m_tabs->addTab(m_split, QStringLiteral("拆分商品"));
    m_tabs->addTab(m_bundle, QStringLiteral("捆绑商品"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    for (SplitBundleTab *tab : {m_split, m_bundle})
        connect(tab, &SplitBundleTab::closeClicked, this, &SplitBundleWindow::close);

    const auto onTab = [this](void (SplitBundleTab::*action)()) {
        return [this, action] {
            if (SplitBundleTab *tab = currentTab())
                (tab->*action)();
        };
    };
    addShortcut(this, Qt::Key_F2, onTab(&SplitBundleTab::openPicker));
    addShortcut(this, Qt::Key_F3, onTab(&SplitBundleTab::editLine));
    addShortcut(this, Qt::Key_F4, onTab(&SplitBundleTab::pressF4));
    addShortcut(this, Qt::Key_F5, onTab(&SplitBundleTab::pressF5));
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    addShortcut(this, Qt::Key_F8, onTab(&SplitBundleTab::showPrintMenu));
    resize(820, 600);
}

SplitBundleWindow::~SplitBundleWindow() = default;

void SplitBundleWindow::prepare()
{
    m_split->prepare();
    m_bundle->prepare();
    m_tabs->setCurrentWidget(m_split);
}

SplitBundleTab *SplitBundleWindow::currentTab() const { return qobject_cast<SplitBundleTab *>(m_tabs->currentWidget()); }

void SplitBundleWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

bool SplitBundleWindow::askToClose(SplitBundleTab *tab, const QString &question)
{
    if (tab->lineCount() == 0)
        return true;
    m_tabs->setCurrentWidget(tab);
    switch (Messages::closeQuestion(this, question)) {
    case QMessageBox::Yes: {
        // Closed only when saved: a save refused or broken off keeps the
        // window with its lines, and nothing more is asked.
        QWidget *field = nullptr;
        return tab->runSave(&field) == SplitBundleTab::SaveOutcome::Saved;
    }
    case QMessageBox::No:
        return tab->discard();
    default:
        return false;
    }
}

void SplitBundleWindow::reject()
{
    m_split->reloadLines();
    m_bundle->reloadLines();
    if (!askToClose(m_split, QStringLiteral("当前拆分单还未保存是否保存?")))
        return;
    if (!askToClose(m_bundle, QStringLiteral("当前捆绑单还未保存是否保存?")))
        return;
    QDialog::reject();
}

} // namespace lcjxc
