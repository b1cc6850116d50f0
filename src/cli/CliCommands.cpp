/*
 * Runs the command-line tool. RunCli takes the first argument as the command, answers --help and
 * --version itself, and hands each other known verb to its run function with the whole argument
 * list. The cells and convert verbs are handled here. They classify arguments with ArgumentKinds
 * and check them all before a Session opens the file. They return ExitOk, ExitFileError or,
 * through usageError, ExitUsage. usageError prints the problem followed by the short usage text on
 * the error stream.
 */
#include "cli/CliCommands.h"

#include "calc/Evaluator.h"
#include "cli/CliSession.h"
#include "cli/CliTools.h"
#include "core/Cells.h"
#include "files/Csv.h"
#include "files/FileCommands.h"
#include "files/WorksheetWriter.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace cli {

namespace {

// Printed after every usage problem, on the error stream.
const char* const Usage =
    "usage: mavix-cli cells FILE CELL...\n"
    "       mavix-cli convert IN OUT [--values] [--ansi]\n"
    "       mavix-cli find FILE TEXT [SEARCH OPTIONS]\n"
    "       mavix-cli extract FILE TEXT [SEARCH OPTIONS] -o OUT [--values] [--ansi]\n"
    "       mavix-cli replace FILE BEFORE AFTER [--ignore-case] [--range A1:C10] -o OUT\n"
    "                 [--values] [--ansi]\n"
    "       mavix-cli sort FILE --key B [--rows 3:10] [--descending] [--number] -o OUT\n"
    "                 [--values] [--ansi]\n"
    "       mavix-cli pdf FILE OUT.pdf [--area]\n"
    "       mavix-cli filesearch TEXT FILE... -o OUT.mvx [--ignore-case]\n"
    "       mavix-cli graph FILE OUT.bmp|OUT.png [--size 800x600]\n"
    "       mavix-cli --help | --version\n";

// Printed on the output stream for --help or -h.
const char* const Help =
    "mavix-cli: Mavix without a window.\n"
    "\n"
    "  mavix-cli cells FILE CELL...\n"
    "      Opens FILE, recalculates and prints one line per CELL (A1..Z32000):\n"
    "      CELL<TAB>VALUE<TAB>DISPLAY. VALUE is the cell's number with 17 significant\n"
    "      digits (0 for texts and empty cells), or the error mark of a formula in error,\n"
    "      or the text as typed for a number beyond the range of doubles (1e999);\n"
    "      DISPLAY is the text the grid shows, blanks included.\n"
    "  mavix-cli convert IN OUT [--values] [--ansi]\n"
    "      Opens IN and writes its used area to OUT, by OUT's extension: .mvx a worksheet,\n"
    "      .csv the formulas (--values: the displayed results), .txt fixed-width text,\n"
    "      .xlsx a workbook (Excel): texts, numbers, formulas with their results, column\n"
    "      formats, ruled lines as borders, the page layout and the graph as a chart.\n"
    "      CSV and TXT are written as UTF-16 with a byte-order mark, or with --ansi in\n"
    "      Windows-31J (Shift_JIS).\n"
    "  mavix-cli find FILE TEXT [SEARCH OPTIONS]\n"
    "      Prints every cell that matches, in the order the search visits them (row by\n"
    "      row, left to right): CELL<TAB>DISPLAY. Exits 0 with a match, 1 without.\n"
    "  mavix-cli extract FILE TEXT [SEARCH OPTIONS] -o OUT [--values] [--ansi]\n"
    "      Keeps the rows of the range that hold a match, closed up at the top, deletes\n"
    "      the other rows of the range, and writes the sheet to OUT as convert does. The\n"
    "      count goes to standard error (\"3行抽出しました.\").\n"
    "  mavix-cli replace FILE BEFORE AFTER [--ignore-case] [--range A1:C10] -o OUT\n"
    "      Replaces the first BEFORE in every cell of the range by AFTER (a cell's text\n"
    "      without its mark; a formula as its formula text), then writes OUT as convert\n"
    "      does. The letter case must match unless --ignore-case is given.\n"
    "  mavix-cli sort FILE --key B [--rows 3:10] [--descending] [--number] -o OUT\n"
    "      Sorts the rows (default: the used area's rows) by the key column, ascending\n"
    "      unless --descending, comparing texts unless --number, then writes OUT as\n"
    "      convert does. Whole rows move; formulas keep their text; rows with equal keys\n"
    "      end where the window's sort puts them. As text, empty keys come first, then\n"
    "      numbers as typed, texts, texts typed with a leading ', and formulas, each kind\n"
    "      in the order of its text.\n"
    "  mavix-cli pdf FILE OUT.pdf [--area]\n"
    "      Prints the used area of FILE (--area: its print area) into OUT.pdf, A4 at 600\n"
    "      dpi, as the window prints it: the worksheet's margins, header and footer\n"
    "      lines, first page number, grid printing, ruled lines and page breaks; texts in\n"
    "      the installed fonts.\n"
    "  mavix-cli filesearch TEXT FILE... -o OUT.mvx [--ignore-case]\n"
    "      Looks for TEXT in the cells of worksheet (.mvx) and CSV files without opening\n"
    "      them and writes a result sheet: A1 the title, then one row per hit with the\n"
    "      quoted file path and cell name in A and the cell's text in B, an empty row\n"
    "      after each file with hits. The letter case must match unless --ignore-case is\n"
    "      given. The count goes to standard error; exits 1 when a file cannot be read\n"
    "      (the hits found before it are still written).\n"
    "  mavix-cli graph FILE OUT.bmp|OUT.png [--size 800x600]\n"
    "      Draws the chart that FILE's own graph settings describe, as the graph window\n"
    "      draws it (kind, rows, columns, labels, value axis, legend, marks, title and\n"
    "      foot from the centre header and footer), into a Windows bitmap or a PNG file\n"
    "      by OUT's extension, of the given size (default 600x360, the window's first\n"
    "      size). Settings the window would refuse are printed and end with status 1.\n"
    "  mavix-cli --help | --version\n"
    "\n"
    "Search options (find and extract): the cell's text is compared with TEXT.\n"
    "  --cond C         = | contains | > | >= | < | <=   (default: contains)\n"
    "  --number         compare the cells' values with the number TEXT (not with contains)\n"
    "  --ignore-case    letters match in either case (full-width letters too)\n"
    "  --range A1:C10   the cells to look at (default: the used area)\n"
    "\n"
    "A negative number such as -20 is a value, not an option; \"--\" ends the options,\n"
    "so that any argument after it is a value (find s.mvx -- -x).\n"
    "\n"
    "A FILE or IN ending in .mvx (any case) is read as a worksheet, .xlsx as a workbook\n"
    "(its active sheet; which sheet of several was read, the formulas that came in as\n"
    "their values and the cells beyond column Z or row 32000 are told on standard\n"
    "error), any other as CSV (a byte-order mark for UTF-16 or UTF-8, else UTF-8 when\n"
    "valid, else Windows-31J). The other verbs write -o OUT as convert does.\n"
    "\n"
    "Excelブック（.xlsx）: 読み込むのはアクティブなシートです．複数のシートがあるときは\n"
    "読み込んだシート名を，計算式の言語で表せない式は計算結果の値で読み込んだ数を，\n"
    "Z列より右や32000行より下のデータは読み込まなかったことを標準エラーに書きます．\n"
    "convert で .xlsx に書き出すと，計算式は結果とともに，列の表示形式・罫線・\n"
    "ページ設定・グラフも書き込みます．\n"
    "Texts are measured in a fixed-pitch font: half-width characters 1 unit, wide 2.\n"
    "Messages the program shows in a box are printed on standard error. Questions take\n"
    "their first answer, OK or Yes: the circular-reference warning is acknowledged,\n"
    "a lossy ANSI export is still written.\n"
    "\n"
    "Exit status: 0 success, 1 a file could not be read or written (find: also no\n"
    "match), 2 a usage error.\n";

QString cellLine(const App& app, const core::CellPos& pos)
{
    const core::Sheet& sheet = app.sheet;
    const QString name = core::CellName(pos.col, pos.row);
    // A row beyond the sheet's rows reads as value 0 with nothing shown.
    if (pos.row > sheet.SheetRows)
        return name + QStringLiteral("\t0\t");
    const QString& text = sheet.CellText[pos.col][pos.row];
    const QString& shown = sheet.GridText[pos.col][pos.row];
    // A formula counts as in error when it is still pending and its grid text is an error mark.
    // StoreResult leaves such cells pending with the mark as their display.
    const bool inError = text.startsWith(u'=')
        && sheet.CellKind[pos.col][pos.row] == core::kindPending && calc::IsErrorMark(shown);
    const double number = sheet.CellValue[pos.col][pos.row];
    // A typed number beyond the range of doubles is shown as typed; so is its value here.
    const QString value =
        inError || !std::isfinite(number) ? shown : QString::asprintf("%.17g", number);
    return name + u'\t' + value + u'\t' + shown;
}

int runCells(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList values;
    ArgumentKinds kinds;
    // Index 0 is the command itself. kinds keeps state across calls, so arguments after "--" come
    // back as values even when they start with a dash. "--" itself is passed over.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const ArgumentKinds::Kind kind = kinds.kindOf(args[i]);
        if (kind == ArgumentKinds::Option)
            return usageError(err, QStringLiteral("unknown option: ") + args[i]);
        if (kind == ArgumentKinds::Value)
            values.append(args[i]);
    }
    // The first value is the file and each further one a cell, so fewer than two values leave
    // nothing to print.
    if (values.size() < 2)
        return usageError(err, QStringLiteral("cells needs a file and at least one cell"));
    std::vector<core::CellPos> cells;
    // Every cell name is checked before the file is opened, so a bad name ends with ExitUsage
    // without reading anything.
    for (qsizetype i = 1; i < values.size(); ++i) {
        const auto pos = core::ExactCellName(values[i]);
        if (!pos)
            return usageError(err, QStringLiteral("not a cell name (A1..Z32000): ") + values[i]);
        cells.push_back(*pos);
    }
    Session session(err);
    if (!session.open(values[0]))
        return ExitFileError;
    // Lines follow the order of the arguments, and a cell named twice is printed twice.
    for (const core::CellPos& pos : cells)
        out << cellLine(*session.app, pos) << '\n';
    return ExitOk;
}

/// IN and the output, or a usage problem.
std::variant<std::pair<QString, OutputOptions>, QString> parseConvert(const QStringList& args)
{
    OutputOptions options;
    QStringList paths;
    ArgumentKinds kinds;
    // Options may stand anywhere among the paths, and the paths are taken in the order they
    // appear.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const ArgumentKinds::Kind kind = kinds.kindOf(args[i]);
        if (kind == ArgumentKinds::Value)
            paths.append(args[i]);
        else if (kind == ArgumentKinds::EndOfOptions)
            continue;
        else if (args[i] == u"--values")
            options.values = true;
        else if (args[i] == u"--ansi")
            options.ansi = true;
        else
            return QStringLiteral("unknown option: ") + args[i];
    }
    // The first path is the input and the second the output. checkOutput checks the output before
    // anything is read.
    if (paths.size() != 2)
        return QStringLiteral("convert needs an input and an output file");
    options.path = paths[1];
    if (const std::optional<QString> problem = checkOutput(options))
        return *problem;
    return std::pair{paths[0], options};
}

int runConvert(const QStringList& args, QTextStream& err)
{
    const auto parsed = parseConvert(args);
    // A held string means the arguments were refused.
    if (const QString* problem = std::get_if<QString>(&parsed))
        return usageError(err, *problem);
    const auto& [in, output] = std::get<std::pair<QString, OutputOptions>>(parsed);
    Session session(err);
    // Displays are chosen before opening, so they are in force while the file is read; grid texts
    // are kept only when readsDisplays says the output uses them.
    session.app->Displays =
        readsDisplays(output) ? core::CellDisplays::Formulas : core::CellDisplays::None;
    if (!session.open(in))
        return ExitFileError;
    // writeOutput decides the exit status once the file has been read.
    return writeOutput(*session.app, output, err);
}

} // namespace

int usageError(QTextStream& err, const QString& problem)
{
    // The problem comes first, then the whole Usage text.
    err << "mavix-cli: " << problem << '\n' << Usage;
    return ExitUsage;
}

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // With no command at all, the usage is shown and the exit status is ExitUsage.
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no command given"));
    const QString& command = args[0];
    // Help and version go to the output stream and succeed without reading any file.
    if (command == u"--help" || command == u"-h") {
        out << Help;
        return ExitOk;
    }
    if (command == u"--version") {
        out << "mavix-cli 4.00\n";
        return ExitOk;
    }
    // Each verb gets the full argument list, command included; runCells and parseConvert skip
    // index 0 themselves.
    if (command == u"cells")
        return runCells(args, out, err);
    if (command == u"convert")
        return runConvert(args, err);
    if (command == u"find")
        return runFind(args, out, err);
    if (command == u"extract")
        return runExtract(args, err);
    if (command == u"replace")
        return runReplace(args, err);
    if (command == u"sort")
        return runSort(args, err);
    if (command == u"filesearch")
        return runFileSearch(args, err);
    // Any other first argument, an option included, is an unknown command.
    return usageError(err, QStringLiteral("unknown command: ") + command);
}

} // namespace cli
