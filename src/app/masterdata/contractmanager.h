#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/masterdata/contracts.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace lcjxc {

class Context;
class ItemListView;

// ContractManagerWindow "合同管理": suppliers and customers, each partner's
// contracts and a search over the contracts, with add, modify and delete of
// partners and contracts.
//
// The list has three levels: the two partner kinds, the partners of one kind
// and the contracts of one partner (or a search result).
class ContractManagerWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Level { Kinds, Partners, Contracts };

    explicit ContractManagerWindow(Context &context, QWidget *parent = nullptr);

    Level level() const { return m_level; }
    PartnerKind kind() const { return m_kind; }
    // The first level: "供货商" and "客户" with their counts.
    void showKinds();
    void showPartners(PartnerKind kind);
    void showContracts(PartnerKind kind, qint64 partnerId);

    // A double click (or Enter) on an item.
    void openItem(int row);
    // "后退".
    void back();
    // "增加", "修改", "删除" of the buttons and the menu.
    void addItem();
    void modifyItem();
    void deleteItem();
    // "查找" shows or hides the search panel; "开始查找" runs it.
    void toggleSearch();
    void runSearch();

private:
    void itemSelected(int row);
    void listContracts(PartnerKind kind, const QList<ContractRow> &rows);
    void addPartner();
    void modifyPartner(int row);
    void deletePartner(int row);
    QString noun() const;

    Context &m_context;
    Level m_level = Level::Kinds;
    PartnerKind m_kind = PartnerKind::Supplier;
    qint64 m_partnerId = 0;
    bool m_searchResult = false;
    ItemListView *m_list = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_itemCaption = nullptr;
    QLabel *m_itemFigure = nullptr;
    QLabel *m_itemHandler = nullptr;
    QGroupBox *m_searchPanel = nullptr;
    QLineEdit *m_searchText = nullptr;
    QComboBox *m_scope = nullptr;
    QLabel *m_searchStatus = nullptr;
};

} // namespace lcjxc
