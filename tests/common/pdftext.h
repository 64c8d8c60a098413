#pragma once

#include <QString>

namespace lcjxc::test {

// The text of a PDF as pdftotext reads it, lines kept in reading order; a
// text saying what went wrong when it cannot be read.
QString pdfText(const QString &path);

} // namespace lcjxc::test
