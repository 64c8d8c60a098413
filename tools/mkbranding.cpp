// mkbranding: writes a branding file (msvken.dll) for an installation.
//
//   mkbranding OUTPUT --title T [--company C] [--third X] [--status S] [--prefix P]
//
// The texts are stored as GBK, at most 70 bytes each. With --prefix the
// captions read P + "商业进销存管理系统"; without it they read the title.

#include "engine/errors.h"
#include "engine/shell/branding.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Parses the options into an OemInfo and writes it with BrandingFile::writeFile. It returns 2 for
// usage errors, 1 when writing fails and 0 on success.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mkbranding"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a branding file (msvken.dll) for an installation."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The file to write, e.g. msvken.dll."));
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("Application title (field 1)."),
                                   QStringLiteral("text"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Maker text of the status bar (field 2)."),
                                     QStringLiteral("text"));
    const QCommandLineOption third(QStringLiteral("third"), QStringLiteral("Third text (field 3)."),
                                   QStringLiteral("text"));
    const QCommandLineOption status(QStringLiteral("status"), QStringLiteral("Text after the F1 hint (field 4)."),
                                    QStringLiteral("text"));
    const QCommandLineOption prefix(QStringLiteral("prefix"), QStringLiteral("Title prefix (field 5)."),
                                    QStringLiteral("text"));
    parser.addOptions({title, company, third, status, prefix});
    // process answers --help itself and ends the program on unknown options, so the checks below
    // see only parsed input.
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    // Exactly one output path is accepted; more or fewer is a usage error.
    if (args.size() != 1) {
        err << "mkbranding: give exactly one output file\n";
        return 2;
    }
    // Either --title or --prefix is enough; options that are not given read as empty strings in
    // the fields below.
    if (!parser.isSet(title) && !parser.isSet(prefix)) {
        err << "mkbranding: give --title or --prefix\n";
        return 2;
    }
    lcjxc::OemInfo info;
    info.title = parser.value(title);
    info.companyText = parser.value(company);
    info.thirdText = parser.value(third);
    info.statusText = parser.value(status);
    // A non-empty prefix makes the captions read the prefix plus the fixed system name instead of
    // the title.
    info.titlePrefix = parser.value(prefix);
    try {
        // writeFile reports failures by throwing EngineError; its message and any detail go to
        // stderr.
        lcjxc::BrandingFile::writeFile(args.first(), info);
    } catch (const lcjxc::EngineError &e) {
        err << "mkbranding: " << e.message();
        if (!e.detail().isEmpty())
            err << " (" << e.detail() << ')';
        err << '\n';
        return 1;
    }
    return 0;
}
