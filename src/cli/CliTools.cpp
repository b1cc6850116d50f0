// The data tools for scripts: the search, the extraction and the replacement of the program,
// without their dialogs.
#include "cli/CliTools.h"

#include "cli/CliCommands.h"
#include "cli/CliSession.h"
#include "sheet/Display.h"
#include "tools/FileSearch.h"
#include "tools/Replace.h"
#include "tools/Search.h"
#include "tools/Sort.h"
#include "state/SearchDialogState.h"

#include <QFileInfo>

#include <variant>

namespace cli {

namespace {

using tools::SearchDialogState;

/// What a tool command was given.
struct ToolArgs {
    // The values in the order given, with the file or search text first; each verb checks how many
    // it needs.
    QStringList positional;
    SearchDialogState search; // the dialog's defaults: text, contains, letter case counts
    bool ignoreCase = false;
    QString range;
    OutputOptions output;
};

// The index becomes optCond as it is, so the order of these names has to follow the condition
// numbering that SearchDialogState uses. An unknown name gives -1.
int condition(const QString& name)
{
    static const QStringList names = {QStringLiteral("="), QStringLiteral("contains"),
                                      QStringLiteral(">"), QStringLiteral(">="),
                                      QStringLiteral("<"), QStringLiteral("<=")};
    return int(names.indexOf(name));
}

/// The arguments after the command; searchOptions: --number, --cond are allowed.
std::variant<ToolArgs, QString> parseArgs(const QStringList& args, bool searchOptions,
                                          bool withOutput)
{
    // Scanning starts after args[0], which is the verb. The result is either the parsed arguments
    // or a message for usageError.
    ToolArgs parsed;
    ArgumentKinds kinds;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that takes a value matches only when a further argument exists. A trailing
        // "--range" therefore falls to the unknown-option error.
        const bool hasValue = i + 1 < args.size();
        const ArgumentKinds::Kind kind = kinds.kindOf(arg);
        // The first "--" is dropped; later ones arrive here as values.
        if (kind == ArgumentKinds::EndOfOptions)
            continue;
        if (kind == ArgumentKinds::Value) {
            parsed.positional.append(arg);
        } else if (arg == u"--ignore-case") {
            parsed.ignoreCase = true;
        } else if (arg == u"--range" && hasValue) {
            // The next argument is taken as the value without asking kinds, so "--range --" takes
            // "--" as the range and does not end the options.
            parsed.range = args[++i];
        } else if (searchOptions && arg == u"--number") {
            parsed.search.optWay = tools::CompareWay::Number;
        } else if (searchOptions && arg == u"--cond" && hasValue) {
            // The name is looked up at once, so "--cond like" stops parsing with that name in the
            // message.
            parsed.search.optCond = condition(args[++i]);
            if (parsed.search.optCond < 0)
                return QStringLiteral("unknown condition: ") + args[i];
        } else if (withOutput && arg == u"-o" && hasValue) {
            parsed.output.path = args[++i];
        } else if (withOutput && arg == u"--values") {
            parsed.output.values = true;
        } else if (withOutput && arg == u"--ansi") {
            parsed.output.ansi = true;
        } else {
            return QStringLiteral("unknown option or missing value: ") + arg;
        }
    }
    // Only verbs that write a file need -o, and its name and options are checked before any file
    // is opened.
    if (withOutput) {
        if (parsed.output.path.isEmpty())
            return QStringLiteral("-o OUT is missing");
        if (const std::optional<QString> problem = checkOutput(parsed.output))
            return *problem;
    }
    // The letter case is set after the loop, so --ignore-case counts wherever it appears.
    parsed.search.optCase =
        parsed.ignoreCase ? tools::LetterCase::Ignored : tools::LetterCase::Counts;
    // optCond starts as the dialog's "contains" default. --number therefore needs an explicit
    // --cond, and "--cond contains" with --number is refused too.
    if (parsed.search.optWay == tools::CompareWay::Number && parsed.search.optCond == SearchDialogState::Contains)
        return QStringLiteral("数値検索で「含む」の条件は指定できません. (--number needs --cond)");
    return parsed;
}

/// The range named by A1:C10, cut at the sheet's last row, or the used area; a problem
/// otherwise.
std::variant<core::CellBlock, QString> rangeOf(const App& app, const QString& text)
{
    const core::Sheet& sheet = app.sheet;
    // No --range means the used area from A1 to the last used column and row.
    if (text.isEmpty())
        return core::CellBlock{1, sheet.LastCol, 1, sheet.LastRow};
    const QStringList ends = text.split(u':');
    const auto first = core::ExactCellName(ends.value(0));
    const auto last = core::ExactCellName(ends.value(1));
    // Text without a colon leaves ends.value(1) empty, and "A1:B2:C3" has three parts; both are
    // refused. ExactCellName already limits columns to valid letters and rows to MaxRows.
    if (ends.size() != 2 || !first || !last)
        return QStringLiteral("not a range like A1:C10: ") + text;
    // The corners may come in any order. For example, "b3:a1" becomes columns A to B and rows 1 to
    // 3.
    const core::CellBlock range{std::min(first->col, last->col), std::max(first->col, last->col),
                                std::min(first->row, last->row), std::max(first->row, last->row)};
    // Rows the sheet does not have hold nothing.
    return core::CellBlock{range.left, range.right, range.top,
                           std::min(range.bottom, sheet.SheetRows)};
}

/// Parses, opens the file and finds the range; the exit status when that failed.
std::variant<core::CellBlock, int> prepare(Session& session, const ToolArgs& args,
                                           QTextStream& err)
{
    // The file is opened before the range is read, because the used area and SheetRows come from
    // the opened sheet. A failed open returns the file-error status, not a usage error.
    if (!session.open(args.positional[0]))
        return int(ExitFileError);
    const auto range = rangeOf(*session.app, args.range);
    if (const QString* problem = std::get_if<QString>(&range))
        return usageError(err, *problem);
    return std::get<core::CellBlock>(range);
}

} // namespace

int runFind(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // find takes the search options but writes no file. Each hit prints its cell name, a tab and
    // the cell's stored GridText.
    const auto parsed = parseArgs(args, true, false);
    if (const QString* problem = std::get_if<QString>(&parsed))
        return usageError(err, *problem);
    ToolArgs tool = std::get<ToolArgs>(parsed);
    if (tool.positional.size() != 2)
        return usageError(err, QStringLiteral("find needs a file and a search text"));
    Session session(err);
    const auto range = prepare(session, tool, err);
    if (const int* status = std::get_if<int>(&range))
        return *status;
    // The search text is set only here, after parsing, from the second value.
    tool.search.cbStr = tool.positional[1];
    const core::Sheet& sheet = session.app->sheet;
    const auto hits = tools::FindAll(sheet, tools::SearchOptionsOf(tool.search),
                                     std::get<core::CellBlock>(range));
    for (const core::CellPos& hit : hits)
        out << core::CellName(hit.col, hit.row) << '\t' << sheet.GridText[hit.col][hit.row]
            << '\n';
    // No hit gives the same status as an unreadable file, so a script can test for matches by exit
    // status alone.
    return hits.empty() ? ExitFileError : ExitOk;
}

int runExtract(const QStringList& args, QTextStream& err)
{
    // The extracted rows go to the range's top-left corner, and the whole used area is then
    // written to -o.
    const auto parsed = parseArgs(args, true, true);
    if (const QString* problem = std::get_if<QString>(&parsed))
        return usageError(err, *problem);
    ToolArgs tool = std::get<ToolArgs>(parsed);
    if (tool.positional.size() != 2)
        return usageError(err, QStringLiteral("extract needs a file and a search text"));
    Session session(err);
    const auto range = prepare(session, tool, err);
    if (const int* status = std::get_if<int>(&range))
        return *status;
    tool.search.cbStr = tool.positional[1];
    const core::CellBlock& block = std::get<core::CellBlock>(range);
    const int hits = tools::ExtractRows(*session.app, block, tools::SearchOptionsOf(tool.search),
                                        block.left, block.top);
    // The count is printed before the write, even if the write then fails.
    err << hits << QStringLiteral("行抽出しました.") << '\n';
    return writeOutput(*session.app, tool.output, err);
}

int runReplace(const QStringList& args, QTextStream& err)
{
    // replace takes no --number or --cond. Letter case counts unless --ignore-case was given.
    const auto parsed = parseArgs(args, false, true);
    if (const QString* problem = std::get_if<QString>(&parsed))
        return usageError(err, *problem);
    const ToolArgs& tool = std::get<ToolArgs>(parsed);
    if (tool.positional.size() != 3)
        return usageError(err, QStringLiteral("replace needs a file, BEFORE and AFTER"));
    Session session(err);
    const auto range = prepare(session, tool, err);
    if (const int* status = std::get_if<int>(&range))
        return *status;
    tools::ReplaceInRange(*session.app, std::get<core::CellBlock>(range), tool.positional[1],
                          tool.positional[2], !tool.ignoreCase);
    return writeOutput(*session.app, tool.output, err);
}

int runSort(const QStringList& args, QTextStream& err)
{
    // Sort's own options are taken out here, and everything else goes on to parseArgs. rest starts
    // with the verb because parseArgs skips index 0.
    QStringList rest{args.value(0)};
    int key = 0;
    QString rows;
    bool descending = false;
    tools::CompareWay method = tools::CompareWay::Text;
    ArgumentKinds kinds;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (kinds.kindOf(arg) == ArgumentKinds::EndOfOptions) {
            // The "--" is kept so that parseArgs treats the rest as values. Sort options after it
            // are not read.
            rest.append(args.mid(i)); // the tool options' parser sees the end too
            break;
        }
        if (arg == u"--key" && i + 1 < args.size()) {
            const QString letter = args[++i].toUpper();
            // Only a single letter is accepted, upper-cased first, so "b" becomes column B. A
            // non-letter gives 0, which is refused.
            key = letter.size() == 1 ? core::ColumnOfLetter(letter[0].unicode()) : 0;
            if (key == 0)
                return usageError(err, QStringLiteral("--key needs a column letter A..Z"));
        } else if (arg == u"--rows" && i + 1 < args.size()) {
            rows = args[++i];
        } else if (arg == u"--descending") {
            descending = true;
        } else if (arg == u"--number") {
            method = tools::CompareWay::Number;
        } else {
            rest.append(arg);
        }
    }
    const auto parsed = parseArgs(rest, false, true);
    if (const QString* problem = std::get_if<QString>(&parsed))
        return usageError(err, *problem);
    const ToolArgs& tool = std::get<ToolArgs>(parsed);
    // key is still 0 when --key never appeared.
    if (tool.positional.size() != 1 || key == 0)
        return usageError(err, QStringLiteral("sort needs a file and --key"));
    // The general parser accepts --range and --ignore-case, so sort has to refuse them itself.
    if (tool.ignoreCase || !tool.range.isEmpty())
        return usageError(err, QStringLiteral("sort takes --rows, not --range or --ignore-case"));
    Session session(err);
    if (!session.open(tool.positional[0]))
        return ExitFileError;
    App& app = *session.app;
    int top = 1;
    int bottom = app.sheet.LastRow;
    // By default rows 1 to LastRow are sorted. "3:10" gives top 3 and bottom 10. The bottom is cut
    // to SheetRows only after the check, so "3:99999" is accepted.
    if (!rows.isEmpty()) {
        const QStringList ends = rows.split(u':');
        bool firstOk = false;
        bool lastOk = false;
        top = ends.value(0).toInt(&firstOk);
        bottom = ends.value(1).toInt(&lastOk);
        if (ends.size() != 2 || !firstOk || !lastOk || top < 1 || bottom < top)
            return usageError(err, QStringLiteral("--rows needs FIRST:LAST, like 3:10"));
        bottom = std::min(bottom, app.sheet.SheetRows);
    }
    // The sort is followed by a write of the whole used area, not just the sorted rows.
    tools::SortAndShow(app, key, top, bottom, descending, method);
    return writeOutput(app, tool.output, err);
}

int runFileSearch(const QStringList& args, QTextStream& err)
{
    // filesearch takes no --number or --cond. Its first value is the text, and every further value
    // is a file.
    const auto parsed = parseArgs(args, false, true);
    if (const QString* problem = std::get_if<QString>(&parsed))
        return usageError(err, *problem);
    const ToolArgs& tool = std::get<ToolArgs>(parsed);
    if (tool.positional.size() < 2)
        return usageError(err, QStringLiteral("filesearch needs a text and at least one file"));
    if (!tool.range.isEmpty())
        return usageError(err, QStringLiteral("filesearch takes no --range"));
    Session session(err);
    App& app = *session.app;
    tools::FileSearchDialogState& d = app.fileSearchDialog;
    d.cbStr = tool.positional[0];
    d.optCase = tool.ignoreCase ? tools::LetterCase::Ignored : tools::LetterCase::Counts;
    // Files from any folder: each name carries its own.
    d.txDir.clear();
    for (qsizetype i = 1; i < tool.positional.size(); ++i)
        d.lbFiles.append(QFileInfo(tool.positional[i]).absoluteFilePath());
    // If the result sheet cannot be prepared, the run ends with the file-error status and nothing
    // is written.
    if (!tools::PrepareResultSheet(app))
        return ExitFileError;
    const bool allRead = tools::SearchFiles(app);
    // The result is written even when some file could not be read. The window's last status line
    // is then printed.
    const int status = writeOutput(app, tool.output, err);
    err << session.window.lastStatus() << '\n';
    // An unread file gives the file-error status even after a good write. When every file was
    // read, the write's own status is returned.
    return allRead ? status : ExitFileError;
}

} // namespace cli
