#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace lcjxc {

class Context;
class DocumentPartner;
class EnterMovesFocus;
class ReportToolBar;

// The base of every report window of the statistics: the tool bar panel on
// top and the window's pages below it, F2 running the query of the page
// shown (from any control), Enter moving through the conditions
// (EnterMovesFocus), and the one way a query runs and reports an empty
// result. A window adds its buttons to toolBar(), its pages to body(), and
// names each page's query:
//
//   addQuery(page, [this] { queryDocuments(); });
//   void queryDocuments() {
//       runQuery({.run = [&] { return model->load(...), model->rowCount() > 0; },
//                 .conditions = [&] { return QStringList{period->conditionLine(), "仓库：" + ...}; },
//                 .goodsText = m_goods});
//   }
class ReportWindow : public QDialog
{
    Q_OBJECT
public:
    ReportWindow(Context &context, const QString &title, QWidget *parent = nullptr);
    ~ReportWindow() override;

    Context &context() const { return m_context; }
    ReportToolBar *toolBar() const { return m_toolBar; }
    QVBoxLayout *body() const { return m_body; }
    EnterMovesFocus *enter() const { return m_enter; }

    // The query F2 runs while `page` is visible (the first page registered
    // that is visible wins; a window of one page passes itself).
    void addQuery(QWidget *page, std::function<void()> query);
    // F2: the query of the page shown; false when no page is visible.
    bool runShownQuery();

    struct Query
    {
        // Runs the query; true when it found rows.
        std::function<bool()> run;
        // The condition lines of the empty-result box.
        std::function<QStringList()> conditions;
        // Gets the focus back with its text selected (null: none).
        QLineEdit *goodsText = nullptr;
    };
    // A partner field with its search panel (Algorithm of the partner
    // search): Enter in the field takes the only row or goes to the list,
    // F5 takes the current row and F4 leaves while its panel is shown.
    void addPartnerSearch(DocumentPartner *partner);

    // The hourglass while it runs, the focus back in the goods text, and
    // the empty-result box when nothing was found. Returns what run gave.
    bool runQuery(const Query &query);

private:
    struct PageQuery
    {
        QPointer<QWidget> page;
        std::function<void()> query;
    };

    Context &m_context;
    ReportToolBar *m_toolBar = nullptr;
    QVBoxLayout *m_body = nullptr;
    EnterMovesFocus *m_enter = nullptr;
    QList<PageQuery> m_queries;
    QList<QPointer<DocumentPartner>> m_partners;
};

} // namespace lcjxc
