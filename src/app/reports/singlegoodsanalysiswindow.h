#pragma once

#include <QDialog>
#include <QString>

class QChart;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;

namespace lcjxc {

class Context;
class ReportPeriod;
struct SingleGoodsFigures;

// 单品分析: the sales of one goods (SingleGoodsAnalysis) as a table of nine
// figures for today's year, month and day, and a line of the quantity sold
// per day or per month over a chosen range. Opened by the goods sales
// statistics for the goods of its current line.
class SingleGoodsAnalysisWindow : public QDialog
{
    Q_OBJECT
public:
    SingleGoodsAnalysisWindow(Context &context, const QString &goodsId, const QString &goodsName,
                              const QString &supplierName, QWidget *parent = nullptr);

    QTreeWidget *table() const { return m_table; }
    QChart *chart() const { return m_chart; }
    QTabWidget *pages() const { return m_pages; }
    // The cell of a row ("销售数量") and a column (1 全年合计, 2 当月合计, 3 当日合计).
    QString cell(const QString &item, int column) const;

    // The table for today, as the opener fills it before showing the window.
    void fillTable();
    // "查询" of the two strips: the quantity per day of the day range, or
    // per month of the month range.
    void chartByDay();
    void chartByMonth();

private:
    Context &m_context;
    QString m_goodsId;
    QTabWidget *m_pages = nullptr;
    QTreeWidget *m_table = nullptr;
    QRadioButton *m_byDay = nullptr;
    QRadioButton *m_byMonth = nullptr;
    QStackedWidget *m_strips = nullptr;
    ReportPeriod *m_days = nullptr;
    QSpinBox *m_fromYear = nullptr;
    QSpinBox *m_fromMonth = nullptr;
    QSpinBox *m_toYear = nullptr;
    QSpinBox *m_toMonth = nullptr;
    QChart *m_chart = nullptr;
};

} // namespace lcjxc
