#include "applybranding.h"

#include "app/shell/helpmenu.h"
#include "app/shell/mainwindow.h"
#include "engine/shell/branding.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace lcjxc {

namespace {

const QString ProductTitle = QStringLiteral("岚川商业进销存管理系统");

// Keeps the branded title at the head of the main window's caption: the
// window writes its caption from the product title (at start with the
// company name), and this replaces that title each time.
class BrandedCaption : public QObject
{
public:
    BrandedCaption(QWidget *window, QString title) : QObject(window), m_window(window), m_title(std::move(title))
    {
        window->installEventFilter(this);
        rewrite();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowTitleChange)
            rewrite();
        return false;
    }

private:
    void rewrite()
    {
        const QString caption = m_window->windowTitle();
        // A caption written here is left alone, also when the branded title
        // itself begins with the product title.
        if (caption == m_written || !caption.startsWith(ProductTitle))
            return;
        m_written = m_title + caption.mid(ProductTitle.size());
        m_window->setWindowTitle(m_written);
    }

    QWidget *m_window;
    QString m_title;
    QString m_written;
};

} // namespace

void applyBranding(TForm1 &window, const Branding &branding)
{
    if (!branding.oemOn)
        return;
    const QString title = branding.mainTitle(ProductTitle);
    QApplication::setApplicationDisplayName(title);
    new BrandedCaption(&window, title);
    if (auto *maker = window.findChild<QLabel *>(QStringLiteral("RzStatusPane3")))
        maker->setText(branding.makerPaneText(maker->text()));
    if (auto *help = window.findChild<QLabel *>(QStringLiteral("RzStatusPane2")))
        help->setText(branding.helpPaneText(QString()));
    const QList<HelpMenu *> menus = window.findChildren<HelpMenu *>();
    for (HelpMenu *menu : menus)
        menu->applyBranding(branding);
}

} // namespace lcjxc
