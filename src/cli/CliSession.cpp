/*
 * Gives a batch run its App, built over the null platform with console dialogs, a status-keeping
 * window, a file hold and a text measure, and holds the helpers the verbs share. A verb makes a
 * Session, reads its input with open(), changes app's sheet and passes the same App to
 * writeOutput, which picks the writer by the output's extension. ArgumentKinds tells options from
 * values while a verb parses its arguments, and checkOutput rejects bad output names and options.
 */
#include "cli/CliSession.h"

#include "cli/CliCommands.h"
#include "files/Csv.h"
#include "files/FileCommands.h"
#include "files/FileNames.h"
#include "files/NewSheet.h"
#include "files/WorksheetWriter.h"
#include "files/xlsx/XlsxOpen.h"
#include "files/xlsx/XlsxWriter.h"
#include "sheet/SheetOps.h"

#include <QFileInfo>

namespace cli {

Session::Session(QTextStream& err, platform::TextMeasure* measure)
    : err(err)
    , dialogs(err)
{
    // The members declared before app already exist here, so their addresses can go into the
    // services. With no measure given, unitMeasure is used: 8 pixels per half-width character.
    platform::Services services = null.services(measure ? measure : &unitMeasure);
    services.dialogs = &dialogs;
    services.window = &window;
    services.fileHold = &hold;
    app = std::make_unique<App>(services);
    files::ResetSheetState(*app);
}

namespace {

/// Sessions' states left to the end of the process: a pointer from static storage keeps them
/// reachable, so a leak checker tells them from real leaks.
struct ParkedApp {
    App* app;
    ParkedApp* next;
};
ParkedApp* parked = nullptr;

} // namespace

Session::~Session()
{
    // The App is released, not deleted. Each destroyed Session pushes it onto the parked list,
    // which nothing walks, so its memory goes back only at process end. Its services still point
    // at this Session's dialogs, window and hold, which die with the Session, so a parked App must
    // not be used again.
    parked = new ParkedApp{app.release(), parked};
}

bool Session::open(const QString& path)
{
    // The extension test is on the upper-cased name, so "book.xlsx" and "BOOK.XLSX" both take the
    // workbook reader.
    if (files::UpperExtension(path) == u".XLSX") {
        // Which sheet was read, and the formulas that came as values, go to the user.
        QString notes;
        if (!files::xlsx::OpenWorkbook(*app, path, &notes))
            return false;
        if (!notes.isEmpty())
            err << "mavix-cli: " << path << ": " << notes << '\n';
        return true;
    }
    // OpenFile returns nothing here. Success is judged by the sheet's FileName now being the exact
    // text passed in.
    files::OpenFile(*app, path);
    return app->sheet.FileName == path;
}

ArgumentKinds::Kind ArgumentKinds::kindOf(const QString& arg)
{
    // Once "--" has been seen, every later argument is a value, a second "--" included.
    if (m_ended)
        return Value;
    if (arg == u"--") {
        m_ended = true;
        return EndOfOptions;
    }
    // For example, "-o" is an option, while "-20" is numeric and "-" has one character, so both
    // are values.
    return arg.size() > 1 && arg.startsWith(u'-') && !core::IsNumericText(arg) ? Option : Value;
}

bool readsDisplays(const OutputOptions& options)
{
    // The suffix is lower-cased, so "out.CSV" counts as csv. An .mvx output, or a .csv output
    // without --values, reads no display texts.
    const QString type = QFileInfo(options.path).suffix().toLower();
    // A workbook's header may show a cell's display text.
    return type == u"txt" || type == u"xlsx" || (type == u"csv" && options.values);
}

std::optional<QString> checkOutput(const OutputOptions& options)
{
    const QString type = QFileInfo(options.path).suffix().toLower();
    // The type is checked first, so the option checks below only ever see one of the four known
    // types.
    if (type != u"mvx" && type != u"csv" && type != u"txt" && type != u"xlsx")
        return QStringLiteral("the output must end in .mvx, .csv, .txt or .xlsx: ") + options.path;
    if (options.values && type != u"csv")
        return QStringLiteral("--values applies to a .csv output only");
    if (options.ansi && (type == u"mvx" || type == u"xlsx"))
        return QStringLiteral("--ansi applies to a .csv or .txt output only");
    return std::nullopt;
}

int writeOutput(App& app, const OutputOptions& options, QTextStream& err)
{
    // The extent is rescanned first so that LastCol and LastRow cover what the verb added or
    // removed. Every writer is then given the block from column 1 and row 1 to those ends.
    sheet::RescanExtent(app);
    const core::Sheet& sheet = app.sheet;
    const QString type = QFileInfo(options.path).suffix().toLower();
    // This is set on the App itself, so the encoding choice stays in effect after the write.
    app.SaveUnicode = !options.ansi;
    core::Result<core::Unit> written = core::Unit{};
    // The CSV writer gets a different mode when --values is given. Any suffix other than txt, csv
    // or xlsx falls to the worksheet writer.
    if (type == u"txt")
        written = files::WriteTxt(app, options.path, 1, sheet.LastCol, 1, sheet.LastRow);
    else if (type == u"csv")
        written = files::WriteCsv(app, options.path, 1, sheet.LastCol, options.values ? 3 : 2, 1,
                                  sheet.LastRow);
    else if (type == u"xlsx")
        written = files::xlsx::WriteWorkbook(app, options.path, 1, sheet.LastCol, 1, sheet.LastRow);
    else
        written = files::WriteWorksheet(app, options.path, 1, sheet.LastCol, 1, sheet.LastRow);
    // The writer's detail is printed after the path, and the run ends with the file-error status.
    if (!written) {
        err << "mavix-cli: " << options.path << ": " << written.error().detail << '\n';
        return ExitFileError;
    }
    return ExitOk;
}

} // namespace cli
