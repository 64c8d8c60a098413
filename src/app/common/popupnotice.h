#pragma once

#include <QString>

class QWidget;

namespace lcjxc {

// The small notice "数据保存成功！" that slides in at the bottom right of a
// window, stays a moment and fades out by itself. It never takes the focus
// and never waits for the operator.
//
//   PopupNotice::show(this);                       // "数据保存成功！"
//   PopupNotice::show(this, QStringLiteral("..."));
//
// The notice is a child of the window (objectName "PopupNotice"); a new
// notice replaces one still shown in the same window. Without a parent it
// is a small top-level window at the bottom right of the screen.
class PopupNotice
{
public:
    static QString savedText() { return QStringLiteral("数据保存成功！"); }

    // Shows the notice and returns it (it deletes itself when it has faded).
    static QWidget *show(QWidget *parent, const QString &text = savedText());

    // The text of the last notice shown, and how many were shown since the
    // program started (for tests).
    static QString lastText();
    static int shownCount();

    // Durations in milliseconds of sliding in, staying and fading out
    // (defaults 300, 2000, 700). Tests shorten them.
    static void setTiming(int slideMs, int stayMs, int fadeMs);

    PopupNotice() = delete;
};

} // namespace lcjxc
