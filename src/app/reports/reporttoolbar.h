#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace lcjxc {

// The tool bar panel at the top of every report window: 59 pixels high on
// RGB(237,242,248), flat picture buttons with their caption under the
// picture, left to right as added, and a text beside them where the window
// has one.
//
//   auto *bar = new ReportToolBar(this);
//   QToolButton *view = bar->addButton("SpeedButton4", "查看单据", QStyle::SP_FileDialogContentsView);
//   bar->addText("Label1", "万能单据查询可以……");
class ReportToolBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Height = 59;
    static QColor background() { return QColor(237, 242, 248); }

    explicit ReportToolBar(QWidget *parent = nullptr);

    QToolButton *addButton(const char *name, const QString &caption, const QIcon &icon);
    // With a picture of the platform's style.
    QToolButton *addButton(const char *name, const QString &caption, int standardPixmap);
    // A text after the buttons, in as many lines as it has.
    QLabel *addText(const char *name, const QString &text);
    QHBoxLayout *row() const { return m_row; }

private:
    QHBoxLayout *m_row = nullptr;
};

} // namespace lcjxc
