#pragma once

#include "engine/inventory/lossreport.h"

#include <QDialog>

namespace lcjxc {

class DataGrid;

// LossReviewDialog "报损确认" / "报溢确认": the confirmation list of a loss or
// surplus report before its save, one row per line with the cost the save
// prices it at, and the total. "确定(F5)" accepts, "退出(F4)" leaves.
//
//   LossReviewDialog dlg(review, this);
//   if (dlg.exec() == QDialog::Accepted) ...
class LossReviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LossReviewDialog(const LossReview &review, QWidget *parent = nullptr);

    // The shown answer to a save's review question.
    static bool ask(QWidget *parent, const LossReview &review);

private:
    DataGrid *m_list = nullptr;
};

} // namespace lcjxc
