#pragma once

#include "app/documents/partnersearchlist.h"

#include <QFrame>
#include <QPointer>

class QLineEdit;

namespace lcjxc {

class Context;
class EnterMovesFocus;

// The control names of a document window's partner search panel.
struct PartnerPanelNames
{
    const char *panel = nullptr;
    PartnerListNames list;
};

// The partner search panel of a document window: a partner search list laid
// over the window under the partner name field, shown while the operator
// looks for a partner. Typing in the field lists the partners matching it;
// Enter or Down there takes a single match, goes to the list of several, or
// (with an add button) offers to add the partner typed; while hidden they
// list every partner. Leaving the panel for any other control hides it.
// The window routes its keys through handleKey() first, so that F4, F5, F8
// and F9 act on the panel while it is shown.
//
//   auto *panel = new PartnerPanel(context, PartnerKind::Supplier, ui.Edit2, names, this);
//   connect(panel, &PartnerPanel::taken, this, [this](const PartnerRow &p) { setSupplier(p); });
//   addShortcut(this, Qt::Key_F5, [this] { if (!panel->handleKey(Qt::Key_F5)) save(); });
class PartnerPanel : public QFrame
{
    Q_OBJECT
public:
    PartnerPanel(Context &context, PartnerKind kind, QLineEdit *field, const PartnerPanelNames &names,
                 QWidget *window);

    PartnerSearchList *list() const { return m_list; }
    bool isShown() const { return isVisible(); }

    // Typing in the field: the partners matching `text`, panel shown.
    void search(const QString &text);
    // Every partner, panel shown, the list focused.
    void listAll();
    // Enter or Down in the field.
    void fieldKey();
    // "确定(F5)": emits taken() with the list's current partner and hides.
    void take();
    // "新增(F8)": a new partner named as the field; emits added() and hides.
    void addPartner();
    // "修改(F9)": the partner current in the list (also while hidden, as long
    // as the list holds it).
    void modifyPartner();
    // "退出(F4)".
    void hidePanel();

    // F4, F5, F8 and F9 while the panel is shown: true when the panel acted,
    // false when the key is the window's.
    bool handleKey(int key);
    // Enter in the field and in the search box keeps its meaning here.
    void keepEnter(EnterMovesFocus *enter);

Q_SIGNALS:
    void taken(const PartnerRow &partner);
    void added(const PartnerRow &partner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void showPanel();
    void onFocusChanged(QWidget *old, QWidget *now);

    Context &m_context;
    PartnerKind m_kind;
    QPointer<QLineEdit> m_field;
    QPointer<QWidget> m_window;
    PartnerSearchList *m_list = nullptr;
};

} // namespace lcjxc
