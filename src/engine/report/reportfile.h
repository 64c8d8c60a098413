#pragma once

#include "engine/report/reportdocument.h"

#include <QString>

#include <memory>

namespace lcjxc::report {

// A prepared report kept in a file, to be viewed and printed again later,
// exactly as it was filled in, without the database.
//
// The file is UTF-8: the line "LCJXC-REPORT 1" (format and version), then
// one JSON object with the report's title, its filled HTML and its page
// setup (paper in mm, orientation, margins in mm, and whether the page is as
// long as its content). A file read back is outside input: its HTML loads no
// image or style sheet from disk or network (ReportDocument::sealed).
//
//   ReportFile::save(path, preview.document(), "商品销售汇总表");
//   const ReportFile loaded = ReportFile::load(path);   // loaded.document->pageCount() …
struct ReportFile
{
    // Suffix of the files, without the dot.
    static constexpr const char *Suffix = "lcr";
    // A file larger than this is refused, and a report larger than this is
    // not saved.
    static constexpr qint64 MaxSize = 64 * 1024 * 1024;

    QString title;
    std::unique_ptr<ReportDocument> document;

    // Writes the report atomically (an existing file is replaced only when
    // the whole new one was written). Throws EngineError "无法写入文件：<path>"
    // when it cannot be written and "报表太大，不能保存为报表文件！" past MaxSize.
    static void save(const QString &path, const ReportDocument &document, const QString &title);
    // Reads a report file. Throws EngineError "无法读取报表文件：<path>" when
    // it cannot be read, "报表文件太大，不能打开：<path>" past MaxSize,
    // "报表文件的版本太新，不能打开：<path>" for a later version of the format
    // and "不是有效的报表文件：<path>" for anything else that is not a whole,
    // well-formed report file.
    static ReportFile load(const QString &path);
};

} // namespace lcjxc::report
