/*
 * Runs a line-based command script against one App over fake platform services, and checks the
 * sheet's invariants after every step. RunCommandScript rebuilds a sandbox directory of sample
 * files, then passes each non-empty line that is not a # comment to Runner::step. That method
 * splits the verb from the rest, runs it, traces it when asked, and calls checkInvariants. Dialogs
 * and file dialogs take their answers from a shared queue that the cmd and close verbs fill from
 * "|"-separated fields; ScriptUi::next pops from that queue. After a step that saved a whole
 * worksheet, the file is reopened in a second App and compared, and the first broken rule is
 * thrown as Broken and turned into a one-line report.
 */
#include "CommandScript.h"

#include "commands/CommandTable.h"
#include "commands/Commands.h"
#include "core/Cells.h"
#include "edit/EditorKeys.h"
#include "edit/Entry.h"
#include "edit/PickList.h"
#include "fakes/FakePlatform.h"
#include "files/FileCommands.h"
#include "files/NewSheet.h"
#include "files/WorksheetWriter.h"
#include "graph/Graph.h"
#include "print/Preview.h"
#include "settings/SystemSettings.h"
#include "settings/ToolbarEditor.h"
#include "sheet/Busy.h"
#include "sheet/SheetOps.h"
#include "state/App.h"
#include "state/ColumnDialogState.h"
#include "state/InsertDialogState.h"
#include "state/SearchDialogState.h"
#include "state/SortDialogState.h"
#include "tools/FileSearch.h"
#include "tools/Replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <deque>
#include <vector>

namespace fuzzing {

namespace {

/// A broken invariant: what and where.
struct Broken {
    // The message is kept as std::string so it can go into the report without Qt.
    std::string what;
};

// Thrown as an exception; it unwinds out of Runner::step to the catch in RunCommandScript.
[[noreturn]] void fail(const QString& what)
{
    throw Broken{what.toStdString()};
}

// Escapes let a field carry the script's separators: \p gives '|' and \s gives ';', so "a\pb"
// becomes "a|b". Any other escaped character stands for itself, and a lone trailing backslash is
// kept.
QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i].unicode()) {
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u'p': out += u'|'; break;
        case u's': out += u';'; break;
        default: out += text[i]; break;
        }
    }
    return out;
}

/// The fields of an answer, "a;b;c"; a missing field reads as empty.
class Fields {
public:
    // The split is on raw ';' before unescaping, so a ';' inside a field must be written \s.
    explicit Fields(const QString& answer)
        : m_fields(answer.split(u';'))
    {
    }
    // value(i) yields an empty string for a missing field, so text() reads it as empty.
    QString text(int i) const { return unescape(m_fields.value(i)); }
    // A present integer is clamped into [low, high]; a missing or non-numeric field gives
    // otherwise, unclamped. number(1, 1, 4, 2) gives 4 on "x;9" and 2 on "x".
    int number(int i, int low, int high, int otherwise) const
    {
        bool ok = false;
        const int n = m_fields.value(i).trimmed().toInt(&ok);
        return ok ? std::clamp(n, low, high) : otherwise;
    }
    // A blank or missing field gives otherwise, "0" gives false, and any other text (even "no")
    // gives true.
    bool flag(int i, bool otherwise) const
    {
        const QString f = m_fields.value(i).trimmed();
        return f.isEmpty() ? otherwise : f != u"0";
    }
    qsizetype size() const { return m_fields.size(); }

private:
    QStringList m_fields;
};

/// A cell text as a reader of the report needs it: control characters as \uXXXX.
QString visible(const QString& text)
{
    QString out;
    for (const QChar ch : text)
        out += ch.unicode() < 32 ? QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QChar(u'0'))
                                 : QString(ch);
    return out;
}

/// A file of the sandbox by its name alone; nothing outside the sandbox is named.
QString sandboxPath(const QString& sandbox, const QString& name)
{
    // fileName() strips any directories, so "../x.csv" and "/tmp/x.csv" both become "x.csv" in the
    // sandbox. An empty name, or one with a control character, gives an empty path, which callers
    // treat as no choice.
    const QString plain = QFileInfo(name.trimmed()).fileName();
    // A file dialog gives no name with control characters.
    for (const QChar ch : plain)
        if (ch.unicode() < 32)
            return QString();
    return plain.isEmpty() ? QString() : sandbox + u'/' + plain;
}

/// The answers of the step being run, front first.
using Answers = std::deque<QString>;

// A FakeUi that answers message boxes from the step's answer queue, and that runs an armed
// "during" step from inside the app's long loops.
class ScriptUi : public platform::FakeUi {
public:
    explicit ScriptUi(Answers& answers)
        : m_answers(answers)
    {
    }
    /// The next answer; nullopt when none is left (the dialog is cancelled).
    std::optional<QString> next()
    {
        // An empty queue, or an answer that trims to "cancel", means the dialog was cancelled; in
        // the second case the answer is still consumed.
        if (m_answers.empty())
            return std::nullopt;
        QString answer = m_answers.front();
        m_answers.pop_front();
        if (answer.trimmed() == u"cancel")
            return std::nullopt;
        return answer;
    }

    platform::Answer message(const platform::Message& box) override
    {
        // Painting the preview must not raise a box; paintPreview sets painting around the paint.
        if (painting)
            fail(QStringLiteral("a message box while the preview paints: ") + box.text);
        const std::optional<QString> answer = next();
        // Having no answer reads the same as "cancel".
        const QString a = answer.value_or(QStringLiteral("cancel")).trimmed();
        using platform::Answer;
        using platform::Buttons;
        // offers tells whether the chosen answer is one of the box's buttons; "no" on an OkCancel
        // box, for example, is not.
        const auto offers = [&](Answer x) {
            switch (box.buttons) {
            case Buttons::Ok: return x == Answer::Ok;
            case Buttons::OkCancel: return x == Answer::Ok || x == Answer::Cancel;
            case Buttons::YesNo: return x == Answer::Yes || x == Answer::No;
            case Buttons::YesNoCancel: return x != Answer::Ok;
            case Buttons::YesCancel: return x == Answer::Yes || x == Answer::Cancel;
            }
            return false;
        };
        // Any text other than ok, yes or no maps to Cancel.
        const Answer chosen = a == u"ok" ? Answer::Ok
            : a == u"yes"                ? Answer::Yes
            : a == u"no"                 ? Answer::No
                                         : Answer::Cancel;
        // Without an answer that the box offers, its first button.
        if (answer && offers(chosen))
            answers.push_back(chosen);
        return FakeUi::message(box);
    }
    void processEvents() override
    {
        FakeUi::processEvents();
        // The step is moved out and cleared before it runs, so a processEvents call made inside it
        // cannot start it again. It runs only while the app reports itself busy.
        if (whileBusy && app && sheet::IsBusy(*app)) {
            auto step = std::move(whileBusy);
            whileBusy = nullptr;
            step();
        }
    }

    // Runner sets this pointer once the App exists; while it is null, processEvents never runs the
    // armed step.
    App* app = nullptr;
    /// The step of a "during" line, run once inside the next long loop.
    std::function<void()> whileBusy;
    bool painting = false;

private:
    // This refers to Runner::m_answers, which is declared before m_ui and so is constructed first.
    Answers& m_answers;
};

// File dialogs that answer from the same queue through m_ui, and that name only files directly
// inside the sandbox.
class ScriptFileDialogs : public platform::FileDialogs {
public:
    ScriptFileDialogs(ScriptUi& ui, const QString& sandbox)
        : m_ui(ui)
        , m_sandbox(sandbox)
    {
    }
    std::optional<QString> openFile(const QString&, const QString&) override
    {
        // The open dialog offers existing files only.
        const QString path = chosen();
        // A name that does not exist in the sandbox reads as a cancelled open.
        return QFileInfo::exists(path) ? std::optional(path) : std::nullopt;
    }
    std::optional<platform::SaveChoice> saveFile(const platform::SaveRequest& request) override
    {
        const std::optional<QString> answer = m_ui.next();
        if (!answer)
            return std::nullopt;
        const Fields f(*answer);
        const QString path = sandboxPath(m_sandbox, f.text(0));
        if (path.isEmpty())
            return std::nullopt;
        // Field 0 is the name, field 1 the filter (clamped to 1..4; the request's index, at least
        // 1, when missing), and field 2 a flag that defaults to true. "out.csv;2" gives filter 2
        // with the flag set.
        return platform::SaveChoice{path, f.number(1, 1, 4, std::max(1, request.filterIndex)),
                                    f.flag(2, true)};
    }
    QStringList openFiles(const QString&, const QString&, const QString&) override
    {
        const std::optional<QString> answer = m_ui.next();
        QStringList paths;
        // Names are split on raw ';' with empty parts skipped, and only existing sandbox files are
        // kept. With no answer the list is empty.
        for (const QString& name : answer.value_or(QString()).split(u';', Qt::SkipEmptyParts))
            if (const QString path = sandboxPath(m_sandbox, name); QFileInfo::exists(path))
                paths.append(path);
        return paths;
    }
    std::optional<QString> savePicture(const QString&, const QString&) override
    {
        // Unlike openFile, the picture path need not exist yet.
        const QString path = chosen();
        return path.isEmpty() ? std::nullopt : std::optional(path);
    }

private:
    QString chosen()
    {
        const std::optional<QString> answer = m_ui.next();
        // Gives the first field of the next answer as a sandbox path, or an empty string when
        // there is no answer or the name is not usable.
        return answer ? sandboxPath(m_sandbox, Fields(*answer).text(0)) : QString();
    }

    ScriptUi& m_ui;
    QString m_sandbox;
};

// Matches either the command's name or its popup name; the first table entry that matches wins,
// and null names are skipped.
std::optional<commands::CommandId> commandNamed(QStringView name)
{
    for (const commands::CommandEntry& e : commands::CommandTable()) {
        if ((e.name && name == QLatin1StringView(e.name))
            || (e.popupName && name == QLatin1StringView(e.popupName)))
            return e.id;
    }
    return std::nullopt;
}

std::optional<edit::Key> keyNamed(QStringView name)
{
    // Key names must match exactly, including case.
    static const std::pair<const char16_t*, edit::Key> keys[] = {
        {u"Enter", edit::Key::Enter},   {u"Escape", edit::Key::Escape},
        {u"Left", edit::Key::Left},     {u"Up", edit::Key::Up},
        {u"Right", edit::Key::Right},   {u"Down", edit::Key::Down},
        {u"Home", edit::Key::Home},     {u"End", edit::Key::End},
        {u"PageUp", edit::Key::PageUp}, {u"PageDown", edit::Key::PageDown},
        {u"F2", edit::Key::F2},         {u"C", edit::Key::C},
        {u"V", edit::Key::V},           {u"Y", edit::Key::Y},
        {u"Shift", edit::Key::Shift},   {u"Other", edit::Key::Other},
    };
    for (const auto& [n, key] : keys)
        if (name == QStringView(n))
            return key;
    return std::nullopt;
}

/// A sample worksheet: formulas, formats, lines, a page layout and a chart.
QByteArray sampleWorksheet()
{
    // Built once. A throwaway App has its cells entered through CommitEntry, as typing would enter
    // them, and gets lines, a column format, a page break, a print area, a header and chart
    // settings. It is written to a temporary file, read back as bytes and the file deleted; the
    // result is empty if the read fails.
    static const QByteArray bytes = [] {
        platform::FakePlatform fakes;
        App app(fakes.services());
        files::ResetSheetState(app);
        const char16_t* entries[][3] = {{u"東京", u"12", u"=B1*2"},
                                        {u"大阪", u"-3.5", u"=SUM(B1:B2)"},
                                        {u"'007", u"1e3", u"=COUNTIF(A:A,\">a\")"},
                                        {u"x", u"", u"=C2/B4"}};
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 3; ++c) {
                app.grid.col = c;
                app.grid.row = r;
                // entries is row-major, so r = 2, c = 3 commits "=SUM(B1:B2)" into C2.
                edit::CommitEntry(app, QString::fromUtf16(entries[r - 1][c - 1]));
            }
        app.sheet.CellLines[1][2][2] = 0x21;
        app.sheet.CellLines[4][3][3] = 0x13;
        app.sheet.ColFormat[2].wid = 8;
        app.sheet.ColFormat[2].fmt = QStringLiteral("%8.2m");
        app.sheet.PageBreaks = {QStringLiteral("3")};
        app.sheet.PrintArea = core::CellBlock{1, 3, 1, 4};
        app.pageLayout.txtHdr[1] = QStringLiteral("&F &P");
        app.graph.edClms = QStringLiteral("BC");
        app.graph.edRow2 = QStringLiteral("4");
        const QString path = QDir::temp().filePath(QStringLiteral("mavix-fuzz-sample.mvx"));
        (void)files::WriteWorksheet(app, path, 1, 3, 1, 4);
        QFile file(path);
        QByteArray data;
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        QFile::remove(path);
        return data;
    }();
    return bytes;
}

void resetSandbox(const QString& sandbox)
{
    // The sandbox is cleared and refilled before every script, so each script starts from the same
    // files. The menu subfolder is the folder Runner gives as the user folder.
    QDir dir(sandbox);
    if (dir.exists())
        dir.removeRecursively();
    QDir().mkpath(sandbox + QStringLiteral("/menu"));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(sandbox + u'/' + QLatin1StringView(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    // The fixed files: a.mvx holds the sample worksheet, b.csv has formulas and a quoted comma,
    // c.csv is a fixed 12-byte array, and bad.mvx is a short worksheet with a non-numeric size
    // field.
    write("a.mvx", sampleWorksheet());
    write("b.csv", "1,2,=A1+B1\r\ntext,\"a,b\",=SUM(A1:A2)\r\n-20,x,=C1*2\r\n");
    write("c.csv", QByteArray("\xef\xbb\xbf\xe6\x9d\xb1\xe4\xba\xac,3\n", 12));
    write("bad.mvx", "[Mavix],4.00\r\nSize,26,abc\r\nData\r\n");
}

/// Runs one script against one App; throws Broken.
class Runner {
public:
    // Members are built in declaration order, so m_answers exists before m_ui takes a reference to
    // it, and m_ui exists before m_dialogs. Dialogs and the window go to m_ui, file dialogs go to
    // m_dialogs, and the desktop folders point into the sandbox.
    Runner(const QString& sandbox)
        : m_sandbox(sandbox)
        , m_ui(m_answers)
        , m_dialogs(m_ui, sandbox)
    {
        platform::Services services = m_fakes.services();
        services.dialogs = &m_ui;
        services.window = &m_ui;
        services.fileDialogs = &m_dialogs;
        m_fakes.desktop.userFolder = sandbox + QStringLiteral("/menu");
        m_fakes.desktop.program = sandbox + QStringLiteral("/mavix");
        m_app = std::make_unique<App>(services);
        // Every recalculation is checked against the passes as defined.
        m_app->VerifyRecalc = true;
        // ScriptUi needs the App to test whether it is busy before running a "during" step.
        m_ui.app = m_app.get();
        files::ResetSheetState(*m_app);
        // The dialog handlers capture the App by reference, so they are wired only after it is
        // made.
        answerDialogs();
    }
    ~Runner() = default;

    void step(const QString& line)
    {
        m_step = line;
        // The verb runs up to the first space and the rest is everything after it: "go B3" gives
        // verb "go" and rest "B3". A line with no space is all verb, with an empty rest.
        const qsizetype blank = line.indexOf(u' ');
        const QString verb = line.left(blank < 0 ? line.size() : blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
        runVerb(verb, rest);
        if (m_trace)
            trace();
        checkInvariants();
    }

private:
    void runVerb(const QString& verb, const QString& rest)
    {
        App& app = *m_app;
        if (verb == u"go") {
            // A column of 0 or less means the text is no cell name, and the step does nothing.
            const core::CellPos pos = core::ParseCellName(rest.trimmed());
            if (pos.col > 0)
                edit::MoveCurrentCell(app, pos.col, pos.row);
        } else if (verb == u"select") {
            // Takes the form "A1:C3" and works only in input mode 0. The first end becomes the
            // current cell, and the block is spanned from wherever the current cell ends up.
            // "B2:Z99999" selects B2 down to row SheetRows of column Z.
            const QStringList ends = rest.trimmed().split(u':');
            const core::CellPos a = core::ParseCellName(ends.value(0));
            const core::CellPos b = core::ParseCellName(ends.value(1));
            if (app.InputMode == 0) {
                // As the mouse selects: the block is cut at the grid's edges.
                edit::MoveCurrentCell(app, a.col, a.row);
                const int col = std::clamp(b.col, 1, core::MaxCols);
                const int row = std::clamp(b.row, 1, app.sheet.SheetRows);
                app.grid.selection =
                    core::CellBlock{std::min(app.grid.col, col), std::max(app.grid.col, col),
                                    std::min(app.grid.row, row), std::max(app.grid.row, row)};
            }
        } else if (verb == u"type" || verb == u"enter") {
            // Other is pressed first. In mode 0 the first character (x when the text is empty)
            // then starts the entry; once in mode 1 the whole text is placed in the fake editor,
            // and "enter" also presses Enter.
            const QString text = unescape(rest);
            (void)edit::EdKeyDown(app, edit::Key::Other, Qt::NoModifier);
            if (app.InputMode == 0)
                edit::EdKeyPress(app, text.isEmpty() ? QChar(u'x') : text.front());
            if (app.InputMode == 1)
                m_ui.editor = text; // the editor inserted the characters
            if (verb == u"enter")
                pressKey(edit::Key::Enter, Qt::NoModifier);
        } else if (verb == u"key") {
            // "Down|shift|ctrl" presses Down with both modifiers. An unknown modifier adds
            // nothing, and an unknown key makes the step do nothing.
            const QStringList parts = rest.split(u'|');
            const std::optional<edit::Key> key = keyNamed(parts.value(0).trimmed());
            Qt::KeyboardModifiers mods;
            for (const QString& m : parts.mid(1)) {
                mods |= m == u"shift" ? Qt::ShiftModifier
                    : m == u"ctrl"    ? Qt::ControlModifier
                    : m == u"alt"     ? Qt::AltModifier
                                      : Qt::NoModifier;
            }
            if (key)
                pressKey(*key, mods);
        } else if (verb == u"list") {
            // Works only in mode 2. The index selects from the list opened by pressKey; an index
            // that is missing or out of range passes no selection. If the key is not taken and the
            // list is still open, the list is closed.
            const QStringList parts = rest.split(u'|');
            const std::optional<edit::Key> key = keyNamed(parts.value(0).trimmed());
            bool ok = false;
            const int index = parts.value(1).toInt(&ok);
            if (key && app.InputMode == 2) {
                const QString* selected =
                    ok && index >= 0 && index < m_pickList.size() ? &m_pickList[index] : nullptr;
                if (!edit::lsWordKeyDown(app, *key, selected) && app.InputMode == 2)
                    edit::lsWordExit(app);
            }
        } else if (verb == u"clip") {
            m_fakes.clipboard.setText(unescape(rest));
        } else if (verb == u"cmd") {
            // "Name|a1|a2" loads the answers for that command's dialogs. The queue is cleared
            // afterwards, so unused answers never reach a later step.
            const QStringList parts = rest.split(u'|');
            const std::optional<commands::CommandId> id = commandNamed(parts.value(0).trimmed());
            if (!id)
                return;
            m_answers.assign(parts.begin() + 1, parts.end());
            runCommand(*id);
            m_answers.clear();
        } else if (verb == u"stop") {
            // Sets the flag that the progress window's stop button would set.
            app.printing.CancelRequested = true; // the progress window's 中止
        } else if (verb == u"close") {
            // Closing is tried only when the app is idle and not editing; each non-empty "|" part
            // is an answer to the close prompts.
            if (!sheet::IsBusy(app) && app.InputMode == 0) {
                const QStringList parts = rest.split(u'|', Qt::SkipEmptyParts);
                m_answers.assign(parts.begin(), parts.end());
                (void)commands::CloseQuery(app);
                m_answers.clear();
            }
        } else if (verb == u"during") {
            armDuringLoop(rest);
        }
    }

    /// MAVIX_SCRIPT_TRACE set: each step with what it showed, on standard error.
    void trace()
    {
        const App& app = *m_app;
        // One trace entry shows the step, the current cell, the row count, the used extent, the
        // input mode, the statuses and the boxes. The boxes are cleared here; the statuses are
        // cleared later by savedWorksheet.
        QString out = m_step + QStringLiteral("\n    at ")
            + core::CellName(app.grid.col, app.grid.row)
            + QStringLiteral(", rows %1, used to %2, mode %3")
                  .arg(app.sheet.SheetRows)
                  .arg(core::CellName(app.sheet.LastCol, app.sheet.LastRow))
                  .arg(app.InputMode);
        for (const QString& status : m_ui.statuses)
            out += QStringLiteral("\n    status: ") + status;
        for (const platform::Message& box : m_ui.messages)
            out += QStringLiteral("\n    box: ") + box.text;
        m_ui.messages.clear();
        std::fprintf(stderr, "%s\n", qPrintable(out));
    }

    void pressKey(edit::Key key, Qt::KeyboardModifiers mods)
    {
        App& app = *m_app;
        const edit::KeyResult result = edit::EdKeyDown(app, key, mods);
        // The pick list is fetched only when the key asked for one and the editor is back in mode
        // 0.
        if (result.openPickList && app.InputMode == 0)
            m_pickList = edit::OpenPickList(app);
        // An empty list in mode 2 is closed at once.
        if (result.listFocus != edit::ListFocus::None && m_pickList.isEmpty() && app.InputMode == 2)
            edit::lsWordExit(app); // an empty list never takes the focus
        // Editor copy and paste go through runCommand, so they get the same checks as menu
        // commands.
        switch (result.command) {
        case edit::EditorCommand::None: break;
        case edit::EditorCommand::Copy: runCommand(commands::CommandId::Copy); break;
        case edit::EditorCommand::Paste: runCommand(commands::CommandId::Paste); break;
        }
    }

    void runCommand(commands::CommandId id)
    {
        App& app = *m_app;
        m_command = id;
        // The enabled state and the undo record are taken before the run, because the command
        // changes both.
        const bool enabled = commands::CommandEnabled(app, id);
        const core::undodata undo = app.sheet.UndoData;
        commands::RunCommand(app, id);
        // If Undo was enabled and its recorded cell lies inside the sheet, that cell's text,
        // without its mark, must equal the recorded string afterwards.
        if (id == commands::CommandId::Undo && enabled && undo.col > 0
            && app.sheet.contains(undo.col, undo.row)
            && core::StripMark(app.sheet.CellText[undo.col][undo.row]) != undo.str)
            fail(QStringLiteral("undo did not restore ") + core::CellName(undo.col, undo.row));
        // The boxes are kept when tracing, so that trace() can print them.
        if (!m_trace)
            m_ui.messages.clear();
    }

    /// The line runs inside the next long loop; whatever it does, the sheet stays as the
    /// loop had it.
    void armDuringLoop(const QString& line)
    {
        // The handler captures this and a copy of the line. The cell texts and row count are
        // snapshotted, and the answer queue is swapped out so the inner verb's dialogs find no
        // answers and cancel. Queue and step name are then restored, and any change to rows or
        // texts fails, since s is a live reference.
        m_ui.whileBusy = [this, line] {
            const core::Sheet& s = m_app->sheet;
            const auto before = s.CellText;
            const int rows = s.SheetRows;
            const QString outer = m_step;
            const qsizetype blank = line.indexOf(u' ');
            Answers saved;
            std::swap(saved, m_answers);
            runVerb(line.left(blank < 0 ? line.size() : blank),
                    blank < 0 ? QString() : line.mid(blank + 1));
            std::swap(saved, m_answers);
            m_step = outer;
            if (s.SheetRows != rows || s.CellText != before)
                fail(QStringLiteral("the sheet changed while a long loop ran: ") + line);
        };
    }

    /// Every dialog answers from the script, through the checks its OK button makes.
    void answerDialogs()
    {
        platform::FakeUi& ui = m_ui;
        App& app = *m_app;
        // "cols;5" asks for columns, with a count clamped to 0..MaxRows (the current count when
        // missing). A warning goes straight to FakeUi::message, bypassing the script's answers,
        // and the dialog then counts as cancelled.
        ui.insertDialog = [this, &app](edit::InsertDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const Fields f(*a);
            d.setDirection(f.text(0).trimmed() == u"cols" ? edit::InsertDialogState::Columns
                                                          : edit::InsertDialogState::Rows);
            d.txtNum = f.number(1, 0, core::MaxRows, d.txtNum);
            if (const auto warning =
                    edit::CheckInsertDialog(d, app.sheet.SheetRows, app.grid.row)) {
                platform::Message box;
                box.icon = platform::Icon::Warning;
                box.text = *warning;
                m_ui.FakeUi::message(box);
                return false; // the user gives up
            }
            return true;
        };
        ui.fontDialog =
            [this](const platform::FontSpec& current) -> std::optional<platform::FontSpec> {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return std::nullopt;
            const Fields f(*a);
            platform::FontSpec font = current;
            font.name = f.text(0).isEmpty() ? current.name : f.text(0);
            font.size = f.number(1, 1, 72, current.size);
            font.bold = f.flag(2, current.bold);
            font.italic = f.flag(3, current.italic);
            return font;
        };
        ui.searchDialog = [this](tools::SearchDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const Fields f(*a);
            // The fields are condition 0..5, way, case, output, area index (limited by the area
            // list) and search text, in that order; "1;0;0;0;0;abc" searches for abc. The output
            // is set first, before the other options.
            d.setOptOut(tools::SearchResult(f.number(3, 0, 1, int(d.optOut))));
            d.optCond = f.number(0, 0, 5, d.optCond);
            d.optWay = tools::CompareWay(f.number(1, 0, 1, int(d.optWay)));
            d.optCase = tools::LetterCase(f.number(2, 0, 1, int(d.optCase)));
            d.optArea = f.number(4, 0, int(d.areaItems().size()) - 1, d.optArea);
            d.cbStr = f.text(5);
            return true;
        };
        ui.replaceDialog = [this, &app](tools::ReplaceDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return;
            const Fields f(*a);
            d.cbBefore = f.text(1);
            d.cbAfter = f.text(2);
            d.chkCase = f.flag(3, d.chkCase);
            // Field 0 is a row of button letters run in turn; the run stops at the first s or r
            // that returns true, or at a. An r counts only while its button is enabled, and other
            // letters are ignored.
            for (const QChar button : f.text(0)) {
                if (button == u's' && tools::ReplaceSkip(app))
                    return;
                if (button == u'r' && d.btnRep1Enabled && tools::ReplaceAndNext(app))
                    return;
                if (button == u'a') {
                    tools::ReplaceAll(app);
                    return;
                }
            }
        };
        ui.sortDialog = [this](tools::SortDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const Fields f(*a);
            // The way is clamped to 0..1, and the order flag keeps its current value when blank.
            d.optWay = tools::CompareWay(f.number(0, 0, 1, int(d.optWay)));
            d.optSeq = f.flag(1, d.optSeq);
            return true;
        };
        ui.headingDialog = [this](tools::HeadingDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            // A missing or non-numeric field keeps the current heading row.
            d.txtCname = Fields(*a).number(0, 0, core::MaxRows, d.txtCname);
            return true;
        };
        ui.columnFormatDialog = [this](tools::ColumnFormatDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const Fields f(*a);
            // The width is clamped to 1..255 and the decimals to 0..16. The yen box is clicked
            // only when the field differs from its current state, and any notice from that click
            // is shown as a box.
            d.txtWidth = f.number(0, 1, 255, d.txtWidth);
            d.txtPoint = f.number(1, 0, 16, d.txtPoint);
            d.chkComma = f.flag(2, d.chkComma);
            if (f.flag(3, d.chkYen) != d.chkYen) {
                d.chkYen = !d.chkYen;
                if (const auto info = d.yenClicked()) {
                    platform::Message box;
                    box.text = *info;
                    m_ui.FakeUi::message(box);
                }
            }
            d.optAlign = tools::ColumnFormatDialogState::Align(f.number(4, 0, 2, int(d.optAlign)));
            return true;
        };
        ui.lineDialog = [this](print::LineDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const Fields f(*a);
            const QString sides = f.text(0);
            // Up to five '0'/'1' digits, one per side; a missing digit turns its side off, so
            // "101" turns on sides 0 and 2.
            for (int i = 0; i < 5; ++i)
                d.chkSide[i] = i < sides.size() && sides[i] == u'1';
            d.chkGrid = f.flag(1, d.chkGrid);
            d.style = f.number(2, 0, 6, d.style);
            d.color = f.number(3, 0, 15, d.color);
            return true;
        };
        ui.layoutDialog = [this](print::PageLayout& layout, bool canPrint) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return platform::LayoutAnswer::Cancel;
            const Fields f(*a);
            // Fields 1 to 4 are margins clamped to 0..1000, field 5 the top clamped to 0..10000,
            // and field 6 the grid flag. Headers come from field 7 onward, and only as many as are
            // present are set. The answer is Print only when field 0 is "print" and printing is
            // allowed; otherwise it is Ok.
            QString* margins[] = {&layout.txtOfs1, &layout.txtOfs2, &layout.txtOfs3,
                                  &layout.txtOfs4};
            for (int i = 0; i < 4; ++i)
                *margins[i] = QString::number(f.number(1 + i, 0, 1000, margins[i]->toInt()));
            layout.txtTop = QString::number(f.number(5, 0, 10000, layout.txtTop.toInt()));
            layout.chkGrid = f.flag(6, layout.chkGrid);
            for (int i = 0; i < 6 && 7 + i < f.size(); ++i)
                layout.txtHdr[i] = f.text(7 + i);
            return f.text(0) == u"print" && canPrint ? platform::LayoutAnswer::Print
                                                     : platform::LayoutAnswer::Ok;
        };
        ui.clearDialog = [this](edit::ClearDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const Fields f(*a);
            // Each flag keeps its current value when its field is blank.
            d.chkData = f.flag(0, d.chkData);
            d.chkLine = f.flag(1, d.chkLine);
            return true;
        };
        ui.rowCountDialog = [this](int& rows) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            // The row count is clamped to 1..MaxRows.
            rows = Fields(*a).number(0, 1, core::MaxRows, rows);
            return true;
        };
        ui.fileSearchDialog = [this](tools::FileSearchDialogState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const Fields f(*a);
            d.optCase = tools::LetterCase(f.number(0, 0, 1, int(d.optCase)));
            d.cbStr = f.text(1);
            // The search folder is always the sandbox, and fields 2 onward become bare file names,
            // with empty ones dropped.
            d.txDir = m_sandbox + u'/';
            d.lbFiles.clear();
            for (int i = 2; i < f.size(); ++i)
                if (const QString name = QFileInfo(f.text(i)).fileName(); !name.isEmpty())
                    d.lbFiles.append(name);
            return true;
        };
        ui.graphDialog = [this, &app](graph::GraphSettings& g) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return;
            const Fields f(*a);
            // A text field is replaced whenever it is present, even when empty, and the x column
            // is clamped to -1..MaxCols. Settings that fail the check show a warning box and build
            // no chart.
            g.rbGkind = f.number(0, 0, 5, g.rbGkind);
            g.rbBar = f.number(1, 0, 3, g.rbBar);
            g.ckMax = f.flag(2, g.ckMax);
            g.edMax = f.size() > 3 ? f.text(3) : g.edMax;
            g.edMin = f.size() > 4 ? f.text(4) : g.edMin;
            g.edRow1 = f.size() > 5 ? f.text(5) : g.edRow1;
            g.edRow2 = f.size() > 6 ? f.text(6) : g.edRow2;
            g.edClms = f.size() > 7 ? f.text(7) : g.edClms;
            g.cbXclm = f.number(8, -1, core::MaxCols, g.cbXclm);
            // グラフ: the window shows the chart when the settings pass.
            if (const auto warning = graph::CheckGraphSettings(g, app.sheet.SheetRows)) {
                platform::Message box;
                box.icon = platform::Icon::Warning;
                box.text = *warning;
                m_ui.FakeUi::message(box);
                return;
            }
            (void)graph::BuildChartModel(app);
        };
        ui.printDialog = [this](bool) -> std::optional<bool> {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return std::nullopt;
            // "sel" prints the selection; any other answer prints everything, and no answer
            // cancels.
            return a->trimmed() == u"sel";
        };
        ui.previewWindow = [this, &app] {
            // The preview is painted once on opening. Each field is then a page move clamped to
            // -5..40000 (non-numbers read as 1), with a repaint only when PreviewGo returns true.
            paintPreview();
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return;
            const Fields f(*a);
            for (int i = 0; i < f.size(); ++i) {
                if (print::PreviewGo(app, f.number(i, -5, 40000, 1)))
                    paintPreview();
            }
        };
        ui.toolbarEditor = [this](settings::ToolbarEditorState& d) {
            const std::optional<QString> a = m_ui.next();
            if (!a)
                return false;
            const QString bits = Fields(*a).text(0);
            // Each '1' checks one button; a string shorter than the list leaves the rest
            // unchanged.
            for (std::size_t i = 0; i < d.checked.size() && i < std::size_t(bits.size()); ++i)
                d.checked[i] = bits[qsizetype(i)] == u'1';
            return true;
        };
        ui.systemSettingsDialog = [this, &app](settings::SystemSettingsState& d) {
            using settings::SysSetClose;
            const std::optional<QString> a = m_ui.next();
            if (!a) {
                settings::SysSetCancel(app);
                return SysSetClose::Cancel;
            }
            const Fields f(*a);
            // The design choice from field 1 is applied before the button in field 0 is read. An
            // unknown button, or an association that fails, ends as a cancel.
            settings::SysSetDesignClick(app, d, f.number(1, 0, 2, d.optDesign));
            d.chkWheel = f.flag(2, d.chkWheel);
            d.chkMvx = f.flag(3, d.chkMvx);
            d.chkCsv = f.flag(4, d.chkCsv);
            d.optExt = f.number(5, 0, 1, d.optExt);
            const QString button = f.text(0).trimmed();
            if (button == u"design") {
                settings::SysSetDesignOk(app, d);
                return SysSetClose::DesignOk;
            }
            if (button == u"associate" && settings::SysSetAssociate(app, d))
                return SysSetClose::Associated;
            if (button == u"menu")
                return SysSetClose::StartMenuOk;
            if (button == u"uninstall")
                return SysSetClose::UninstallOk;
            settings::SysSetCancel(app);
            return SysSetClose::Cancel;
        };
    }

    void paintPreview()
    {
        // The flag makes a box raised during painting fail the step. The printer log is cleared so
        // it does not grow across previews.
        m_ui.painting = true;
        print::PaintPreview(*m_app, m_fakes.printer);
        m_ui.painting = false;
        m_fakes.printer.log.clear();
    }

    void checkInvariants()
    {
        const App& app = *m_app;
        const core::Sheet& s = app.sheet;
        const core::GridState& g = app.grid;
        const int rows = s.SheetRows;
        // These hold after every step, whatever the step did.
        if (rows < 1 || rows > core::MaxRows)
            fail(QStringLiteral("the row count left 1..32000: %1").arg(rows));
        for (int c = 0; c <= core::MaxCols; ++c) {
            // Each column array has rows + 1 entries, so that rows 1..rows can be indexed. Column
            // 0 is checked only for GridText.
            const std::size_t size = std::size_t(rows) + 1;
            if (s.GridText[c].size() != size
                || (c > 0
                    && (s.CellText[c].size() != size || s.CellValue[c].size() != size
                        || s.CellKind[c].size() != size || s.CellLines[1][c].size() != size)))
                fail(QStringLiteral("the cell arrays do not have the sheet's rows"));
        }
        const auto inside = [&](const core::CellBlock& b) {
            return b.left >= 1 && b.left <= b.right && b.right <= core::MaxCols && b.top >= 1
                && b.top <= b.bottom && b.bottom <= rows;
        };
        if (!s.contains(g.col, g.row))
            fail(QStringLiteral("the current cell %1 lies outside the sheet")
                     .arg(core::CellName(g.col, g.row)));
        if (!inside(g.selection))
            fail(QStringLiteral("the selection lies outside the sheet"));
        if (g.topRow < 1 || g.topRow > rows)
            fail(QStringLiteral("the top row lies outside the sheet"));
        const core::CellBlock& copy = s.CopySource;
        // A copy source is checked only when all four of its edges are set.
        if (copy.left && copy.right && copy.top && copy.bottom && !inside(copy))
            fail(QStringLiteral("the copy source lies outside the sheet"));
        if (!s.PrintArea.isEmpty() && !inside(s.PrintArea))
            fail(QStringLiteral("the print area lies outside the sheet"));
        if (s.LastCol < 0 || s.LastCol > core::MaxCols || s.LastRow < 0 || s.LastRow > rows)
            fail(QStringLiteral("LastCol/LastRow %1/%2 outside the sheet")
                     .arg(s.LastCol)
                     .arg(s.LastRow));
        // A cell beyond the used area would be left out of every save.
        for (int c = 1; c <= core::MaxCols; ++c)
            for (int r = 1; r <= rows; ++r)
                if ((c > s.LastCol || r > s.LastRow) && !s.CellText[c][r].isEmpty())
                    fail(QStringLiteral("%1 holds data beyond the used area %2")
                             .arg(core::CellName(c, r), core::CellName(s.LastCol, s.LastRow)));
        // Both the app and the UI must have released the busy state by the end of every step.
        if (sheet::IsBusy(app) || m_ui.busy)
            fail(QStringLiteral("the busy state is still held"));
        if (!app.RecalcMismatch.isEmpty())
            fail(QStringLiteral("the recalculation differs from the passes: ")
                 + app.RecalcMismatch);
        // A step that saved the whole sheet as a worksheet must produce a file that reads back the
        // same.
        if (const QString saved = savedWorksheet(); !saved.isEmpty())
            checkReadsBack(saved);
    }

    /// The worksheet the last step saved, when it saved the whole sheet as one.
    QString savedWorksheet()
    {
        // The status shown after a file write. Statuses are cleared whether or not it appears, so
        // the next step sees only its own.
        const QString done = QStringLiteral("ファイルへの書き込み完了.");
        const bool saved = m_ui.statuses.contains(done);
        m_ui.statuses.clear();
        const QString& path = m_app->sheet.FileName;
        const core::CellBlock& sel = m_app->grid.selection;
        // SaveAs with more than one cell selected saves only a block, so that case is not read
        // back; only .mvx files are read back.
        const bool block = m_command == commands::CommandId::SaveAs
            && (sel.left != sel.right || sel.top != sel.bottom);
        if (!saved || block || !path.endsWith(QStringLiteral(".mvx"), Qt::CaseInsensitive))
            return QString();
        return path;
    }

    void checkReadsBack(const QString& path)
    {
        // The file is read into a fresh App on its own fakes. A failed open reports that App's
        // message texts.
        platform::FakePlatform fakes;
        App again(fakes.services());
        files::ResetSheetState(again);
        if (!files::OpenWorksheet(again, path))
            fail(QStringLiteral("the saved worksheet does not open: ")
                 + fakes.ui.messageTexts().join(u' '));
        App& app = *m_app;
        const int lastCol = app.sheet.LastCol;
        const int lastRow = app.sheet.LastRow;
        // The reread sheet needs at least LastRow rows. Every cell up to the original extent must
        // then match, and so must the worksheet lines written for that block.
        if (again.sheet.SheetRows < lastRow)
            fail(QStringLiteral("the saved worksheet reads back with fewer rows"));
        for (int c = 1; c <= lastCol; ++c)
            for (int r = 1; r <= lastRow; ++r)
                if (again.sheet.CellText[c][r] != app.sheet.CellText[c][r])
                    fail(QStringLiteral("%1 reads back as \"%2\", saved \"%3\"")
                             .arg(core::CellName(c, r), visible(again.sheet.CellText[c][r]),
                                  visible(app.sheet.CellText[c][r])));
        if (files::WorksheetLines(again, 1, lastCol, 1, lastRow)
            != files::WorksheetLines(app, 1, lastCol, 1, lastRow))
            fail(QStringLiteral("the saved worksheet reads back different"));
    }

    // The order matters, because the constructor's initialisers depend on it: m_answers before
    // m_ui, and m_ui before m_dialogs.
    QString m_sandbox;
    Answers m_answers;
    ScriptUi m_ui;
    ScriptFileDialogs m_dialogs;
    platform::FakePlatform m_fakes;
    std::unique_ptr<App> m_app;
    QStringList m_pickList;
    QString m_step;
    std::optional<commands::CommandId> m_command;
    // The trace switch is read from the environment once, when the Runner is built.
    bool m_trace = qEnvironmentVariableIsSet("MAVIX_SCRIPT_TRACE");
};

} // namespace

std::optional<std::string> RunCommandScript(const QByteArray& script, const QString& sandbox)
{
    resetSandbox(sandbox);
    Runner runner(sandbox);
    int number = 0;
    // The script is split on '\n' and a trailing '\r' is dropped, so CRLF scripts work. Blank and
    // # lines are skipped but still counted, so the report's numbers match the script's lines.
    for (const QString& line : QString::fromUtf8(script).split(u'\n')) {
        ++number;
        QString step = line;
        if (step.endsWith(u'\r'))
            step.chop(1);
        if (step.isEmpty() || step.startsWith(u'#'))
            continue;
        try {
            runner.step(step);
        } catch (const Broken& broken) {
            std::string report =
                "line " + std::to_string(number) + " (" + step.toStdString() + "): " + broken.what;
            // Readable whatever bytes the step held.
            for (char& ch : report)
                if (ch >= 0 && ch < 32 && ch != '\n')
                    ch = '?';
            return report;
        }
    }
    // nullopt means every step kept every invariant.
    return std::nullopt;
}

} // namespace fuzzing
