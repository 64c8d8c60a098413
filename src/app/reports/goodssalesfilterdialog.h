#pragma once

#include "engine/reports/goodssales.h"

#include <QDialog>

namespace lcjxc {

class ChoiceField;
class Context;
class DocumentPartner;

// 过滤: the goods sales statistics' further conditions for its first page, a
// customer (with its search panel), a warehouse, a handler and the kind of
// document. "确定(F5)" accepts, "退出(F4)" leaves; the window runs the list.
class GoodsSalesFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GoodsSalesFilterDialog(Context &context, QWidget *parent = nullptr);

    DocumentPartner *customer() const { return m_customer; }
    ChoiceField *warehouse() const { return m_warehouse; }
    ChoiceField *handler() const { return m_handler; }
    ChoiceField *kind() const { return m_kind; }

    GoodsSalesFilter filter() const;

private:
    DocumentPartner *m_customer = nullptr;
    ChoiceField *m_warehouse = nullptr;
    ChoiceField *m_handler = nullptr;
    ChoiceField *m_kind = nullptr;
};

} // namespace lcjxc
