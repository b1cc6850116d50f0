/*
 * Treats the text of each selected cell as a link and hands it to the system shell. RunLinks walks
 * the selection row by row. RunLink splits a cell's text into a target and its arguments, asks the
 * shell what kind of target it is, and then runs or opens it. SplitCommandLine breaks argument
 * text at unquoted blanks. When a link fails in a selection of two or more cells, the user decides
 * whether to go on, and a No stops RunLinks at that cell.
 */
#include "edit/Links.h"

#include "core/Cells.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "sheet/Display.h"
#include "state/App.h"

namespace edit {

namespace {

/// Without characters of code 32 or below at either end (kind marks included).
QString trimControls(const QString& text)
{
    // Trimming is by code point, so a leading kind mark of code 32 or below goes too; a text made
    // only of such characters becomes empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QStringList SplitCommandLine(const QString& line)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    // Quotes switch quoting on and off and are dropped. any marks an argument as started, so ""
    // gives an empty argument while a run of blanks gives none. Example: a "b c"  "" yields a, b c
    // and an empty string.
    for (const QChar ch : line) {
        if (ch == u'"') {
            quoted = !quoted;
            any = true;
        } else if (ch == u' ' && !quoted) {
            if (any)
                arguments.append(current);
            current.clear();
            any = false;
        } else {
            current += ch;
            any = true;
        }
    }
    if (any)
        arguments.append(current);
    return arguments;
}

void RunLinks(App& app)
{
    const core::CellBlock s = app.grid.selection;
    // n counts every cell of the selection, blank ones included; RunLink uses it to decide whether
    // a failure asks to continue.
    const int n = (s.right - s.left + 1) * (s.bottom - s.top + 1);
    // With more than 10 cells the user must confirm first; any answer but Yes runs no link.
    if (n > 10) {
        platform::Message question;
        question.icon = platform::Icon::Warning;
        question.text = QStringLiteral("Mavix:\r\n選択したセルが10個以上あり、メモリ不足になる\r\n"
                                       "可能性がありますが、リンクを実行しますか？");
        question.buttons = platform::Buttons::YesNo;
        if (app.dialogs().message(question) != platform::Answer::Yes)
            return;
    }
    for (int r = s.top; r <= s.bottom; ++r)
        for (int c = s.left; c <= s.right; ++c) {
            // Cells that are empty after trimming are skipped with no status message.
            const QString t = trimControls(app.sheet.CellText[c][r]);
            if (t.isEmpty())
                continue;
            sheet::ShowStatus(app, core::CellName(c, r) + u':' + t + QStringLiteral(" リンク."));
            // A false return, meaning a failure the user did not continue past, ends the whole
            // walk.
            if (!RunLink(app, t, n))
                return;
        }
}

bool RunLink(App& app, const QString& t, int n)
{
    platform::Shell& shell = app.shell();
    // The file or program part: up to the first blank, or inside the leading quotes.
    QString s = t;
    QChar sep = u' ';
    qsizetype skip = 0;
    // Example: "my app.exe" -x gives s = my app.exe and rest = -x, while calc.exe 1 2 cuts at the
    // first blank and gives s = calc.exe and rest = 1 2.
    if (s.startsWith(u'"')) {
        s.remove(0, 1);
        sep = u'"';
        skip = 1;
    }
    // Without a separator, s is the whole text (minus an unclosed leading quote) and rest stays
    // empty.
    const qsizetype cut = s.indexOf(sep);
    QString rest;
    if (cut >= 0) {
        // rest is cut from t rather than s, so skip adds back the quote that was removed from s.
        rest = t.mid(skip + cut + 1).trimmed();
        s.truncate(cut);
    }
    QString program;
    platform::LinkTarget target = shell.linkTarget(s, program);
    // A name ending in .exe is a program whatever this system knows of it.
    if (s.endsWith(u".exe", Qt::CaseInsensitive) && target != platform::LinkTarget::Program) {
        target = platform::LinkTarget::Program;
        program = s;
    }
    bool ok = false;
    switch (target) {
    case platform::LinkTarget::Program: ok = shell.run(program, SplitCommandLine(rest)); break;
    // The program that worksheets open with gets the whole text: the file and its cell.
    case platform::LinkTarget::Worksheet: ok = shell.run(program, SplitCommandLine(t)); break;
    case platform::LinkTarget::Document: ok = shell.openDocument(s); break;
    // When the kind is unknown, the whole text, arguments included, is opened as one document
    // name.
    case platform::LinkTarget::None: ok = shell.openDocument(t); break;
    }
    if (ok)
        return true;
    const QString m =
        shell.lastError() + QStringLiteral("\r\n") + t + QStringLiteral(" リンク失敗.");
    sheet::ShowStatus(app, m);
    // A single-cell selection only reports the failure in the status line and returns false.
    if (n < 2)
        return false;
    platform::Message question;
    question.icon = platform::Icon::Error;
    question.text = QStringLiteral("Mavix:\r\n") + m + QStringLiteral("\r\n")
        + QStringLiteral("次のリンクを実行しますか？");
    question.buttons = platform::Buttons::YesNo;
    // Yes continues with the next cell; No or closing the box ends RunLinks.
    return app.dialogs().message(question) == platform::Answer::Yes;
}

} // namespace edit
