#include "textlimits.h"

#include "engine/db/textfields.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace lcjxc {

void limitLength(std::initializer_list<std::pair<QLineEdit *, TextField>> edits)
{
    for (const auto &[edit, field] : edits)
        edit->setMaxLength(field.maxLength());
}

void limitLength(QPlainTextEdit *edit, const TextField &field) { limitLength(edit, field.maxLength()); }

void limitLength(QPlainTextEdit *edit, int limit)
{
    // Where the last change went in: its end is where the excess is cut.
    auto inserted = std::make_shared<std::pair<int, int>>(0, 0);
    QTextDocument *document = edit->document();
    QObject::connect(document, &QTextDocument::contentsChange, edit,
                     [inserted](int position, int, int added) { *inserted = {position, added}; });
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit, inserted] {
        QTextDocument *document = edit->document();
        // characterCount() includes the closing paragraph separator.
        const int excess = document->characterCount() - 1 - limit;
        if (excess <= 0)
            return;
        const auto [position, added] = *inserted;
        const int end = std::min(position + added, document->characterCount() - 1);
        const int cut = std::min(excess, std::max(added, 0));
        QTextCursor cursor(document);
        if (cut > 0 && end - cut >= 0) {
            cursor.setPosition(end - cut);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            // A change that cannot be told apart: the excess goes at the end.
            cursor.setPosition(limit);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}

} // namespace lcjxc
