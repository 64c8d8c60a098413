#include "app/shell/mainentries.h"
#include "app/shell/mainwindow.h"
#include "engine/shell/rightstable.h"
#include "entryrun.h"
#include "shopday.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The entries inside the windows that check a right of their own, each by
// its path from the main window and the guard the window checks (its
// column, position and refusal come from the guard itself). A step of a
// path is a control's name (a button or a menu entry), a function key, or
// `Field=text` typed into a field. The main window's own entries are not
// listed: they come from its table, and the rights needed on the way to a
// later entry from the rows of the steps before it.
struct LaterEntry
{
    const char *path;
    const Rights::Guard *right;
};

using namespace Rights;
const LaterEntry LaterEntries[] = {
    // Purchase receipt: the supplier's running account, receipts and returns,
    // new goods, a new or changed supplier
    {"SpeedButton13/N32", &cggl_wlzw},
    {"SpeedButton13/N9", &cggl_wlzw},
    {"SpeedButton13/N33", &cggl_cgthcx_jh},
    {"SpeedButton13/N34", &cggl_cgthcx_th},
    {"SpeedButton13/SpeedButton2", &qtcz_spxx},
    {"SpeedButton13/Button5", &qtcz_ghsxx},
    {"SpeedButton13/Edit2=DFPF/Button6", &qtcz_ghsxx},
    {"SpeedButton13/SpeedButton1/SpeedButton1", &qtcz_spxx},
    {"SpeedButton13/SpeedButton1/N2", &qtcz_spxx},
    {"SpeedButton13/SpeedButton1/F9", &qtcz_spxx},
    // Purchase return
    {"SpeedButton15/N2", &cggl_wlzw},
    {"SpeedButton15/N13", &cggl_wlzw},
    {"SpeedButton15/N14", &cggl_cgthcx_jh},
    {"SpeedButton15/N15", &cggl_cgthcx_th},
    {"SpeedButton15/Edit2=DFPF/Button12", &qtcz_ghsxx},
    // Purchase query: a return of the chosen receipt
    {"SpeedButton16/F2/N1", &cggl_cgth},
    {"SpeedButton16/F2/N2", &cggl_cgth},
    // Sale
    {"SpeedButton20/N32", &xsgl_wlzw},
    {"SpeedButton20/N9", &xsgl_wlzw},
    {"SpeedButton20/N33", &xsgl_xsthcx_xs},
    {"SpeedButton20/N34", &xsgl_xsthcx_th},
    {"SpeedButton20/Button3/SpeedButton1", &qtcz_spxx},
    {"SpeedButton20/Button11", &qtcz_khxx},
    {"SpeedButton20/Edit2=CDCS/Button12", &qtcz_khxx},
    // Customer return
    {"SpeedButton22/N32", &xsgl_wlzw},
    {"SpeedButton22/N9", &xsgl_wlzw},
    {"SpeedButton22/N33", &xsgl_xsthcx_xs},
    {"SpeedButton22/N34", &xsgl_xsthcx_th},
    {"SpeedButton22/Edit2=CDCS/Button12", &qtcz_khxx},
    // Sales query: a return of the chosen sale
    {"SpeedButton21/F2/N1", &xsgl_gkth},
    {"SpeedButton21/F2/N2", &xsgl_gkth},
    // Lending query: a new lending, and the lending window's later entries
    {"SpeedButton36/SpeedButton4", &xsgl_spxs},
    {"SpeedButton36/SpeedButton4/N32", &xsgl_wlzw},
    {"SpeedButton36/SpeedButton4/N33", &xsgl_xsthcx_xs},
    {"SpeedButton36/SpeedButton4/N34", &xsgl_xsthcx_th},
    // Business analysis links
    {"SpeedButton34/Label7", &tjbb_spcgtj},
    {"SpeedButton34/Label21", &tjbb_spxstj},
    {"SpeedButton34/Label35", &kcgl_kcdb},
    {"SpeedButton34/Label71", &tjbb_kcspbdcx},
    {"SpeedButton34/XP_Url5", &tjbb_spxsph},
    {"SpeedButton34/XP_Url6", &rcgl_cwbbgl},
    // Management windows: the lists and the salesman's results
    {"SpeedButton37/Button8", &qtcz_ghsxx},
    {"SpeedButton38/Button8", &qtcz_khxx},
    {"SpeedButton39/Button9", &qtcz_ygxx},
    {"SpeedButton39/N1", &tjbb_ywycgtj},
    {"SpeedButton39/N2", &tjbb_ywyxstj},
    // Maintenance hub: backup and restore, the log, clearing the log
    {"SpeedButton43/SpeedButton1", &qtcz_bfhf},
    {"SpeedButton43/SpeedButton5", &qtcz_ckrz},
    {"SpeedButton43/SpeedButton5/SpeedButton1", &qtcz_qcrz},
};

// The functions reserved to "admin" that are reached by an entry alone,
// with the refusal the window shows to anybody else.
struct AdminEntry
{
    const char *path;
    const QStringView *refusal;
};

const AdminEntry AdminEntries[] = {
    {"SpeedButton43/SpeedButton2", &adminOnly}, // system initialisation
    {"SpeedButton43/SpeedButton4", &adminOnly}, // year-end closing
};

bool sameGuard(const Guard &a, const Guard &b)
{
    return a.column == b.column && a.position == b.position && a.refusal == b.refusal;
}

QString describe(const Guard &g)
{
    return QStringLiteral("%1 %2 \"%3\"").arg(columnName(g.column)).arg(g.position).arg(g.refusal.toString());
}

// One row: the path of controls and the guard of every step that has one.
struct MatrixRow
{
    QStringList path;
    const Guard *right;
    QList<const Guard *> reach; // the rights needed on the way
};

const Guard *guardOf(const QStringList &path)
{
    if (path.size() == 1) {
        const MainEntry *e = mainEntry(path.first());
        return e ? e->right : nullptr;
    }
    for (const LaterEntry &l : LaterEntries) {
        if (QString::fromUtf8(l.path) == path.join(u'/'))
            return l.right;
    }
    return nullptr;
}

QList<MatrixRow> matrix()
{
    QList<QStringList> paths;
    for (const MainEntry &e : mainEntries()) {
        if (e.right)
            paths << QStringList{e.control.toString()};
    }
    for (const LaterEntry &l : LaterEntries)
        paths << QString::fromUtf8(l.path).split(u'/');
    QList<MatrixRow> rows;
    for (const QStringList &path : paths) {
        MatrixRow row{path, guardOf(path), {}};
        for (qsizetype n = 1; n < path.size(); ++n) {
            if (const Guard *g = guardOf(path.mid(0, n)))
                row.reach << g;
        }
        rows << row;
    }
    return rows;
}

// Steps that only prepare a window: a function key ("F2" runs a query) or
// a text typed into a field ("Edit2=DFPF" finds a partner).
bool isPreparation(const QString &step)
{
    static const QRegularExpression key(QStringLiteral("^F\\d+$"));
    return key.match(step).hasMatch() || step.contains(u'=');
}

// Runs the step `step` in `window`: a click on the button, the choice of
// the menu entry, the function key or the typing it names. Null, with the
// reason in `trouble`, when the window has no such control or it is
// disabled.
std::function<void()> activation(QWidget *window, const QString &step, QString *trouble)
{
    if (isPreparation(step) && !step.contains(u'=')) {
        const auto key = Qt::Key(Qt::Key_F1 + step.mid(1).toInt() - 1);
        return [window, key] {
            QWidget *focused = QApplication::focusWidget();
            pressIn(focused && focused->window() == window ? focused : window, key);
        };
    }
    if (isPreparation(step)) {
        const QByteArray field = step.section(u'=', 0, 0).toLatin1();
        if (!window->findChild<QLineEdit *>(QString::fromLatin1(field))) {
            *trouble = step + QStringLiteral(": no such field in ") + window->windowTitle();
            return {};
        }
        return [window, field, text = step.section(u'=', 1)] { typeInto(window, field.constData(), text); };
    }
    QAction *action = window->findChild<QAction *>(step);
    QAbstractButton *button = action ? nullptr : window->findChild<QAbstractButton *>(step);
    if (!action && !button) {
        *trouble = step + QStringLiteral(": no such control in ") + window->windowTitle();
        return {};
    }
    if (!(action ? action->isEnabled() : button->isEnabled())) {
        *trouble = step + QStringLiteral(" is disabled (no window is built for it)");
        return {};
    }
    if (action)
        return [action] { action->trigger(); };
    return [button] { button->click(); };
}

} // namespace

// For every guarded entry, main window or later: an operator without that
// one right is refused with its text and gets no window; an operator with
// only that right and the rights on the way gets through.
class TestRightsMatrix : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyGuardOfTheRightsTableHasARow();
    void lackingTheRightRefusesHavingItOpens_data();
    void lackingTheRightRefusesHavingItOpens();
    void adminOnlyFunctionsRefuseEveryOtherOperator_data();
    void adminOnlyFunctionsRefuseEveryOtherOperator();

private:
    struct Outcome
    {
        QString stuck;         // the step that opened nothing on the way
        OpenedWindow last;     // what the last step opened
        QList<Messages::Shown> boxes;
    };
    Outcome run(const QStringList &path);
    void runFrom(QWidget *host, QStringList steps, Outcome &out);
    void grantOnly(const QList<const Guard *> &rights);
    void grantAllBut(const Guard &right);
    void logInAs(const QString &name, const QString &code);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    std::unique_ptr<MainWindow> m_main;
};

void TestRightsMatrix::initTestCase()
{
    m_t = std::make_unique<TestDb>();
    Database &db = m_t->db();
    ShopDay day(db, m_t->context().session());
    day.receipt({{QStringLiteral("A"), Money(10), Money(5)}}, Money(20));
    day.sale({{QStringLiteral("B"), Money(2), Money(8)}}, Money(10));
    day.lend({{QStringLiteral("C"), Money(1), {}}});
    // A clerk of our own: not "admin", rights set per row.
    db.exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('02', '王五', '', '')"));
    db.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) "
                           "VALUES ('02', '', '', '', '', '', '')"));
    logInAs(QStringLiteral("王五"), QStringLiteral("02"));
    m_boxes = std::make_unique<MessageRecorder>(MessageRecorder::No);
    m_main = std::make_unique<MainWindow>(m_t->context());
    m_main->show();
}

void TestRightsMatrix::cleanupTestCase()
{
    m_main.reset();
    m_boxes.reset();
    m_t.reset();
}

void TestRightsMatrix::logInAs(const QString &name, const QString &code)
{
    Session &session = m_t->context().session();
    session.czyName = name;
    session.czyCode = code;
}

void TestRightsMatrix::grantOnly(const QList<const Guard *> &rights)
{
    RightsStrings none;
    for (const RightsTable::Module &m : RightsTable::modules())
        RightsTable::stringOf(none, m.column) = QString(m.functionCount, u'0');
    for (const Guard *g : rights)
        RightsTable::stringOf(none, g->column)[g->position - 1] = u'1';
    m_t->context().session().czyRights = none;
}

void TestRightsMatrix::grantAllBut(const Guard &right)
{
    RightsStrings all = RightsTable::allAllowed();
    RightsTable::stringOf(all, right.column)[right.position - 1] = u'0';
    m_t->context().session().czyRights = all;
}

void TestRightsMatrix::runFrom(QWidget *host, QStringList steps, Outcome &out)
{
    const QString step = steps.takeFirst();
    QString trouble;
    const std::function<void()> trigger = activation(host, step, &trouble);
    if (!trigger) {
        out.stuck = trouble;
        return;
    }
    if (steps.isEmpty()) {
        out.last = runAndClose(trigger);
    } else if (isPreparation(step)) {
        trigger();
        runFrom(host, steps, out);
    } else if (!runAndClose(trigger, [&](QWidget *window) { runFrom(window, steps, out); }).opened) {
        out.stuck = step + QStringLiteral(" opened nothing");
    }
}

TestRightsMatrix::Outcome TestRightsMatrix::run(const QStringList &path)
{
    Outcome out;
    m_boxes->clear();
    runFrom(m_main.get(), path, out);
    out.boxes = m_boxes->shown();
    return out;
}

// Each guard the rights table names (each refusal text of each position) is
// checked at one entry at least.
void TestRightsMatrix::everyGuardOfTheRightsTableHasARow()
{
    const QList<MatrixRow> rows = matrix();
    QStringList unchecked;
    for (const RightsTable::Function &f : RightsTable::allFunctions()) {
        for (const Guard &g : f.refusals) {
            const bool checked = std::any_of(rows.begin(), rows.end(),
                                             [&](const MatrixRow &r) { return r.right && sameGuard(*r.right, g); });
            if (!checked)
                unchecked << f.identifier + u' ' + describe(g);
        }
    }
    QVERIFY2(unchecked.isEmpty(), qPrintable(QStringLiteral("checked at no entry: ") + unchecked.join(QStringLiteral("; "))));
}

void TestRightsMatrix::lackingTheRightRefusesHavingItOpens_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<const Guard *>("right");
    QTest::addColumn<QList<const Guard *>>("reach");
    for (const MatrixRow &r : matrix()) {
        QTest::addRow("%s %s", qPrintable(r.path.join(u'/')), r.right ? qPrintable(describe(*r.right)) : "")
            << r.path << r.right << r.reach;
    }
}

void TestRightsMatrix::lackingTheRightRefusesHavingItOpens()
{
    QFETCH(QStringList, path);
    QFETCH(const Guard *, right);
    QFETCH(QList<const Guard *>, reach);
    const QString where = path.join(u'/');
    QVERIFY2(right, qPrintable(where + QStringLiteral(": no guard")));
    const QString refusal = right->refusal.toString();

    grantAllBut(*right);
    Outcome lacking = run(path);
    QVERIFY2(lacking.stuck.isEmpty(), qPrintable(where + QStringLiteral(": ") + lacking.stuck));
    QVERIFY2(!lacking.boxes.isEmpty() && lacking.boxes.last().text == refusal,
             qPrintable(where + QStringLiteral(" without ") + describe(*right) + QStringLiteral(" was not refused; boxes: ") +
                        m_boxes->texts().join(QStringLiteral(" | ")) + QStringLiteral("; window: ") +
                        lacking.last.className));
    QCOMPARE(lacking.boxes.last().kind, Messages::Shown::Info);
    QCOMPARE(lacking.boxes.last().title, QStringLiteral("系统信息"));
    QVERIFY2(!lacking.last.opened, qPrintable(where + QStringLiteral(" opened ") + lacking.last.className + QStringLiteral(" after the refusal")));

    grantOnly(reach + QList<const Guard *>{right});
    Outcome having = run(path);
    QVERIFY2(having.stuck.isEmpty(), qPrintable(where + QStringLiteral(": ") + having.stuck));
    for (const Messages::Shown &box : having.boxes)
        QVERIFY2(box.text != refusal, qPrintable(where + QStringLiteral(" with ") + describe(*right) + QStringLiteral(" refused")));
    // It got through: a window opened, or the function asked its question.
    QVERIFY2(having.last.opened || !having.boxes.isEmpty(),
             qPrintable(where + QStringLiteral(" with ") + describe(*right) + QStringLiteral(" opened nothing")));
}

void TestRightsMatrix::adminOnlyFunctionsRefuseEveryOtherOperator_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("refusal");
    for (const AdminEntry &a : AdminEntries)
        QTest::addRow("%s", a.path) << QString::fromUtf8(a.path).split(u'/') << a.refusal->toString();
}

// An operator with every right but another name is refused; "admin" gets
// the window.
void TestRightsMatrix::adminOnlyFunctionsRefuseEveryOtherOperator()
{
    QFETCH(QStringList, path);
    QFETCH(QString, refusal);
    m_t->context().session().czyRights = RightsTable::allAllowed();

    const Outcome clerk = run(path);
    QVERIFY2(clerk.stuck.isEmpty(), qPrintable(clerk.stuck));
    QVERIFY2(!clerk.boxes.isEmpty(), "nothing was refused");
    QCOMPARE(clerk.boxes.last().text, refusal);
    QCOMPARE(clerk.boxes.last().title, QStringLiteral("系统信息"));
    QVERIFY(!clerk.last.opened);

    logInAs(QStringLiteral("admin"), QStringLiteral("01"));
    const Outcome admin = run(path);
    logInAs(QStringLiteral("王五"), QStringLiteral("02"));
    QVERIFY2(admin.stuck.isEmpty(), qPrintable(admin.stuck));
    QVERIFY2(admin.last.opened, "admin got no window");
    for (const Messages::Shown &box : admin.boxes)
        QVERIFY(box.text != refusal);
}

QTEST_MAIN(TestRightsMatrix)
#include "tst_rightsmatrix.moc"
