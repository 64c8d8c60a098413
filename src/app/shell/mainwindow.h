#pragma once

#include <QMainWindow>

class QButtonGroup;
class QLabel;
class QStackedWidget;
class QToolButton;
class QTimer;

namespace lcjxc {

class BackupTimer;
class Context;
class HelpMenu;
class Navigator;

// Form1 "岚川商业进销存管理系统": the main window with its toolbar, navigator
// column, six pages of module buttons and the status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Context &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: caption, login, timers. Returns false when the
    // operator gave up at the login, in which case the program ends.
    bool start();

    // The main window `widget` lies in, also through the windows opened over
    // it; null when there is none.
    static MainWindow *of(QWidget *widget);

    // "岚川商业进销存管理系统" + 21 blanks + " [company]"; the title alone
    // while no company name is set.
    static QString captionFor(const QString &title, const QString &companyName);
    // Reads the company name again for the caption (after a restore).
    void refreshCaption();
    // The automatic backup (Timer1).
    BackupTimer *backupTimer() const { return m_backupTimer; }

    Context &context() const { return m_context; }
    void showPage(int page);
    int currentPage() const;
    // The centred panel of picture buttons of page 1 to 6, and the strip of
    // text links along the bottom of pages 1 to 3 (null elsewhere).
    QWidget *buttonPanel(int page) const;
    QWidget *linkStrip(int page) const;
    // The bottom-right corner of a page, holding its current-stock picture.
    QWidget *cornerArea(int page) const;
    Navigator *navigator() const { return m_navigator; }
    HelpMenu *helpMenu() const { return m_helpMenu; }
    QToolButton *toolButton(const QString &objectName) const;
    QLabel *operatorPane() const { return m_operatorPane; }
    // The application title the caption starts with: the product's title or
    // the branding's.
    const QString &title() const { return m_title; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildToolbar(QWidget *central);
    void buildNavigator(QWidget *central);
    void buildPages(QWidget *central);
    void buildStatusBar();

    Context &m_context;
    QString m_title;
    QWidget *m_toolbar = nullptr;
    QButtonGroup *m_pageButtons = nullptr;
    Navigator *m_navigator = nullptr;
    HelpMenu *m_helpMenu = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_panels[6] = {};
    QWidget *m_strips[6] = {};
    QWidget *m_corners[6] = {};
    QLabel *m_operatorPane = nullptr;
    QLabel *m_clock = nullptr;
    QLabel *m_makerPane = nullptr;
    QLabel *m_helpPane = nullptr;
    QTimer *m_clockTimer = nullptr;
    BackupTimer *m_backupTimer = nullptr;
    bool m_exitConfirmed = false;
};

} // namespace lcjxc
