#pragma once

#include <QDialog>

class QPushButton;

namespace lcjxc {

class Context;

// ReportDesignWindow "常用报表设计": one button per document template; each opens the
// template designer on its file (a new, empty template when the file is not
// there yet; saving creates it). The wholesale template's button (tag 8) is
// hidden. The buttons are named Button<tag>.
class ReportDesignWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportDesignWindow(Context &context, QWidget *parent = nullptr);

    // The button of a tag (1 to 17).
    QPushButton *button(int tag) const;
    // Opens the designer on the template of `tag`, modally.
    void BtnCli(int tag);

private:
    Context &m_context;
};

// The opener: shows ReportDesignWindow modally. It needs no right.
void openReportDesign(QWidget *parent, Context &context);

} // namespace lcjxc
