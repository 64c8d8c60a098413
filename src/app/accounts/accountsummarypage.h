#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/runningaccounts.h"

#include <QWidget>

namespace lcjxc {

class Context;
class DataGrid;
class DateEdit;
class DocumentPartner;
class QueryModel;

// The summary page of a running-account window ("供货商帐务" / "客户帐务信息"):
// per partner of the period the sales of its goods (a customer: its
// purchases), its returns and its account, built for the operator by
// "查询(F2)" or by a partner taken from the search panel, and shown for the
// partner field's text ("全部供货商" / "全部客户": every partner). The
// start date used is remembered in sysint.ini (zw).
class AccountSummaryPage : public QWidget
{
    Q_OBJECT
public:
    AccountSummaryPage(Context &context, PartnerKind kind, QWidget *parent = nullptr);

    DocumentPartner *partner() const { return m_partner; }
    bool hasRun() const { return m_run; }
    void setPeriod(const RunningAccounts::Period &period);

    // "查询(F2)".
    void query();
    // "打印".
    void print();

    DataGrid *grid() const { return m_grid; }

Q_SIGNALS:
    void exitRequested();

private:
    QString allText() const;

    Context &m_context;
    PartnerKind m_kind;
    bool m_run = false;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    DocumentPartner *m_partner = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_rows = nullptr;
};

} // namespace lcjxc
