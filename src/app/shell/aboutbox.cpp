/*
 * Builds the borderless about box: a picture painted in code fills the whole dialog, and the
 * edition, version and web-address labels sit on top of it. The dialog filters mouse releases on
 * the picture, edition and version labels and accepts on the first one, so a click there closes
 * the box. The link label is not filtered, so a click on the address opens it instead of closing
 * the box. showAboutBox sets the standard edition and runs the box modally.
 */
#include "aboutbox.h"

#include "app/common/desktoplinks.h"
#include "app/shell/programversion.h"
#include "engine/shell/context.h"
#include "engine/shell/helpsettings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace lcjxc {

namespace {

// The pixmap, the fixed dialog size and the picture label all use this one size, so the picture
// covers the dialog exactly.
constexpr int Width = 379;
constexpr int Height = 172;

// The product picture: the title on a blue band.
QPixmap productPicture()
{
    // A new pixmap's contents are undefined; the gradient fill below covers every pixel before any
    // text is drawn.
    QPixmap pixmap(Width, Height);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, Height);
    gradient.setColorAt(0, QColor(32, 78, 150));
    gradient.setColorAt(1, QColor(120, 170, 225));
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(24);
    title.setBold(true);
    p.setFont(title);
    // The title takes the band from y 30 to 70, and the subtitle sits just below it from 72 to 92.
    p.drawText(QRect(0, 30, Width, 40), Qt::AlignCenter, QStringLiteral("岚川商业进销存管理系统"));
    QFont small = p.font();
    small.setPixelSize(12);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 72, Width, 20), Qt::AlignCenter, QStringLiteral("采购 · 销售 · 库存 · 零售 · 财务"));
    return pixmap;
}

} // namespace

// The address is read from the ini file once, here; webAddress() and the link label both use this
// copy.
AboutBox::AboutBox(Context &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_address(HelpSettings::makerWebAddress(context.ini()))
{
    setObjectName(QStringLiteral("Fabout"));
    setWindowTitle(QStringLiteral("关于本软件"));
    setFixedSize(Width, Height);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(0, 0, Width, Height);
    m_picture->setPixmap(productPicture());
    m_picture->setCursor(Qt::PointingHandCursor);
    // Routes the picture's mouse events through eventFilter, where a button release closes the
    // box.
    m_picture->installEventFilter(this);

    m_edition = new QLabel(this);
    m_edition->setObjectName(QStringLiteral("Label2"));
    m_edition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_edition->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    m_edition->setFont(bold);
    m_edition->setStyleSheet(QStringLiteral("color: white;"));
    // The edition and the version are printed on the picture: a click on
    // them is a click on the picture.
    m_edition->installEventFilter(this);
    // Spans x 159 to 359, ending 20 px from the right edge, with the text right-aligned.
    m_edition->setGeometry(Width - 220, 100, 200, 24);

    m_version = new QLabel(QStringLiteral("版本 ") + programVersion(), this);
    m_version->setObjectName(QStringLiteral("Version"));
    m_version->setStyleSheet(QStringLiteral("color: white;"));
    m_version->installEventFilter(this);
    m_version->setGeometry(20, 102, 140, 20);

    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("Label1"));
    m_link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_link->setGeometry(20, 134, Width - 40, 22);
    m_link->setTextFormat(Qt::RichText);
    // The same address is HTML-escaped for both the href and the visible text, so characters such
    // as < or & cannot break the rich-text markup; an empty address gives no text, and the label
    // is hidden.
    m_link->setText(m_address.isEmpty()
                        ? QString()
                        : QStringLiteral("<a style=\"color:white\" href=\"%1\">%2</a>")
                              .arg(m_address.toHtmlEscaped(), m_address.toHtmlEscaped()));
    m_link->setVisible(!m_address.isEmpty());
    // fromUserInput turns a bare host name into a full URL before it is opened.
    connect(m_link, &QLabel::linkActivated, this, [](const QString &link) {
        DesktopLinks::open(QUrl::fromUserInput(link));
    });

    // Centred on the screen, then a little right and down.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // With neither a parent screen nor a primary screen, the box keeps its default position.
    if (screen)
        move(screen->availableGeometry().center() - rect().center() + QPoint(20, 4));
}

void AboutBox::setEdition(const QString &text) { m_edition->setText(text); }
QString AboutBox::edition() const { return m_edition->text(); }
QString AboutBox::version() const { return m_version->text(); }

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release closes the box, and returning true keeps the label from handling it.
    if ((watched == m_picture || watched == m_edition || watched == m_version)
        && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void showAboutBox(Context &context, QWidget *parent)
{
    AboutBox box(context, parent);
    box.setEdition(QStringLiteral("     标准版"));
    box.exec();
}

} // namespace lcjxc
