#pragma once

#include <QDialog>

class QTabWidget;

namespace lcjxc {

class Context;
class SplitBundleTab;
class StockHistoryPage;

// SplitBundleWindow "拆分/捆绑": the split and the bundle of goods in one
// warehouse, each on its own tab ("拆分商品" first, then "捆绑商品") with its
// own pending document. A split takes a quantity of one goods out of stock
// and brings the goods it yields in; a bundle takes its components out and
// brings the goods made in; each save moves the costs between them. The
// function keys act on the tab shown: F2 add, F3 modify, F4 delete (or
// leave the search panel), F5 save (or take from the search panel), F6
// close, F8 the print menu. Closing asks about the unsaved split first,
// then about the unsaved bundle.
//
// The third tab "拆分/捆绑查询" (TabSheet3) lists the saved splits or
// bundles of a period (StockHistoryPage): F2 there queries, "查看单据"
// prints the selected document again, "高级查询" opens "拆分/捆绑查询".
// Changing the tab closes its lists.
//
// Controls: PageControl1 the tabs (TabSheet1, TabSheet2, TabSheet3); the
// controls of each entry tab are listed with SplitBundleTab's names.
class SplitBundleWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SplitBundleWindow(Context &context, QWidget *parent = nullptr);
    ~SplitBundleWindow() override;

    // The opener's preparation of both tabs. Throws EngineError.
    void prepare();

    QTabWidget *tabs() const { return m_tabs; }
    SplitBundleTab *splitTab() const { return m_split; }
    SplitBundleTab *bundleTab() const { return m_bundle; }
    StockHistoryPage *history() const { return m_history; }
    // The entry tab shown; null when another page is shown.
    SplitBundleTab *currentTab() const;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The close question of one tab; false keeps the window open.
    bool askToClose(SplitBundleTab *tab, const QString &question);
    void buildHistory();

    Context &m_context;
    QTabWidget *m_tabs = nullptr;
    SplitBundleTab *m_split = nullptr;
    SplitBundleTab *m_bundle = nullptr;
    StockHistoryPage *m_history = nullptr;
};

} // namespace lcjxc
