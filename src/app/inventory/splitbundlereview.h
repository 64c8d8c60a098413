#pragma once

#include "engine/inventory/splitbundlesave.h"

#include <QDialog>

namespace lcjxc {

class DataGrid;

// SplitBundleReviewDialog "拆分确认" / "捆绑确认": the list a split or bundle
// save shows before it asks anything else. The warehouse, the main goods
// with its quantity before, the change and after, and per line its goods
// with the quantity of the document's warehouse before, the change and
// after. "确定(F5)" goes on (Accepted), "退出(F4)" or closing breaks the
// save off (Rejected).
//
// Controls: Label1 heading; Label2 / Label3 warehouse caption and value;
// Label4 / Label5 main goods; Label6 to Label11 before, change, after;
// Label12 the list caption; ListView1 the lines; Button1, Button2.
class SplitBundleReviewDialog : public QDialog
{
    Q_OBJECT
public:
    SplitBundleReviewDialog(SplitBundleKind kind, const SplitBundleReview &review, QWidget *parent = nullptr);

    DataGrid *list() const { return m_list; }
    // The value shown beside a caption (Label3, Label5, Label7, Label9, Label11).
    QString valueText(const char *name) const;

private:
    DataGrid *m_list = nullptr;
};

} // namespace lcjxc
