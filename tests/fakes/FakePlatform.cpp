/*
 * Implements the fake platform services the tests hand to App. Each fake records what it is asked
 * to do, as dialog names, call strings or printer log lines, and answers from fields a test sets
 * first: answer queues, per-dialog functions and failure flags. Queues are used front first, so
 * answers must be queued in the order the code under test asks. FakeUi answers message boxes from
 * its queue and otherwise with the first button; its dialogs count as Cancel when no function is
 * set.
 */
#include "fakes/FakePlatform.h"

#include "state/SearchDialogState.h"
#include "state/SystemSettingsState.h"
#include "tools/FileSearch.h"

#include "core/WideChar.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

Answer FakeUi::message(const Message& message)
{
    // The message is recorded before it is answered, so scripted answers also show in messages.
    messages.push_back(message);
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Once the queue is empty, the first button answers: OkCancel gives Ok and YesNoCancel gives
    // Yes.
    switch (message.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
    case Buttons::YesCancel: return Answer::Yes;
    }
    return Answer::Ok;
}

bool FakeUi::askInsertDialog(edit::InsertDialogState& state)
{
    dialogs.append(QStringLiteral("TfAdd"));
    // The dialog's name is logged even when no function is set, and then it answers Cancel.
    return insertDialog ? insertDialog(state) : false;
}

std::optional<FontSpec> FakeUi::askGridFont(const FontSpec& current)
{
    dialogs.append(QStringLiteral("Font"));
    return fontDialog ? fontDialog(current) : std::nullopt;
}

bool FakeUi::askSearchDialog(tools::SearchDialogState& state, QStringList& history)
{
    dialogs.append(QStringLiteral("TfSrch"));
    // Short-circuit: AcceptSearchDialog runs only when the function exists and answers OK, so
    // Cancel leaves the history as it was.
    if (!searchDialog || !searchDialog(state))
        return false;
    // The warning is pushed straight into messages instead of going through message(), so no
    // queued answer is used; the dialog then counts as Cancel.
    if (const std::optional<QString> warning = tools::AcceptSearchDialog(state, history)) {
        Message message;
        message.icon = Icon::Warning;
        message.text = *warning;
        messages.push_back(message);
        return false;
    }
    return true;
}

void FakeUi::showReplaceDialog(tools::ReplaceDialogState& state)
{
    dialogs.append(QStringLiteral("TfRep"));
    if (replaceDialog)
        replaceDialog(state);
}

bool FakeUi::askLineDialog(print::LineDialogState& state)
{
    dialogs.append(QStringLiteral("TfLine"));
    return lineDialog ? lineDialog(state) : false;
}

LayoutAnswer FakeUi::askPageLayout(print::PageLayout& layout, bool canPrint)
{
    dialogs.append(QStringLiteral("TfLay"));
    return layoutDialog ? layoutDialog(layout, canPrint) : LayoutAnswer::Cancel;
}

bool FakeUi::askClearDialog(edit::ClearDialogState& state)
{
    dialogs.append(QStringLiteral("TfClr"));
    return clearDialog ? clearDialog(state) : false;
}

bool FakeUi::askRowCount(int& rows)
{
    dialogs.append(QStringLiteral("TfRows"));
    return rowCountDialog ? rowCountDialog(rows) : false;
}

bool FakeUi::askFileSearch(tools::FileSearchDialogState& state, QStringList& history)
{
    dialogs.append(QStringLiteral("TfSrchFl"));
    if (!fileSearchDialog || !fileSearchDialog(state))
        return false;
    // AcceptFileSearch runs only on OK.
    tools::AcceptFileSearch(state, history);
    return true;
}

std::optional<bool> FakeUi::askPrint(bool selection)
{
    dialogs.append(QStringLiteral("Print"));
    return printDialog ? printDialog(selection) : std::nullopt;
}

bool FakeUi::askToolbarEditor(settings::ToolbarEditorState& state)
{
    dialogs.append(QStringLiteral("TfTip"));
    return toolbarEditor ? toolbarEditor(state) : false;
}

settings::SysSetClose FakeUi::showSystemSettings(settings::SystemSettingsState& state)
{
    dialogs.append(QStringLiteral("TfSysSet"));
    return systemSettingsDialog ? systemSettingsDialog(state) : settings::SysSetClose::Cancel;
}

void FakeUi::showGraphSettings(graph::GraphSettings& settings)
{
    dialogs.append(QStringLiteral("TfGset"));
    if (graphDialog)
        graphDialog(settings);
}

void FakeUi::showPreview()
{
    dialogs.append(QStringLiteral("TfPviw"));
    if (previewWindow)
        previewWindow();
}

bool FakeUi::askSortDialog(tools::SortDialogState& state)
{
    dialogs.append(QStringLiteral("TfSort"));
    return sortDialog ? sortDialog(state) : false;
}

bool FakeUi::askHeadingDialog(tools::HeadingDialogState& state)
{
    dialogs.append(QStringLiteral("TfCName"));
    return headingDialog ? headingDialog(state) : false;
}

bool FakeUi::askColumnFormatDialog(tools::ColumnFormatDialogState& state)
{
    dialogs.append(QStringLiteral("TfColSet"));
    return columnFormatDialog ? columnFormatDialog(state) : false;
}

void FakeUi::processEvents()
{
    // Counted first, then the hook runs, so a test can change state in the middle of a loop that
    // yields to events.
    ++processEventsCalls;
    if (duringProcessEvents)
        duringProcessEvents();
}

QStringList FakeUi::messageTexts() const
{
    QStringList texts;
    for (const Message& m : messages)
        texts.append(m.text);
    return texts;
}

int FakeTextMeasure::textPixels(const QString& text) const
{
    // A width in whole units of Unit (8) pixels.
    return core::WidthUnits(text) * Unit;
}

void FakeClipboard::setText(const QString& text)
{
    m_hasText = true;
    m_text = text;
    // Any marker is cleared, so later pastes treat this text as coming from another program.
    m_marker.clear();
}

void FakeClipboard::setTextWithMarker(const QString& text, const QByteArray& marker)
{
    m_hasText = true;
    m_text = text;
    // The marker is kept with the text; the paste compares it with an App's InstanceId.
    m_marker = marker;
}

bool FakeFileHold::tryAccess(const QString& path, bool)
{
    // Any held file is released first, so a trial access also ends a hold. forWrite is ignored,
    // and only paths in denied fail.
    release();
    return !denied.contains(path);
}

std::optional<QString> FakeSettingsStore::readString(const QString& name) const
{
    const auto it = values.find(name);
    // The name must exist and its stored type must match the read: a value written by writeInt
    // reads back as nullopt from readString.
    if (it == values.end() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

std::optional<qint32> FakeSettingsStore::readInt(const QString& name) const
{
    const auto it = values.find(name);
    if (it == values.end() || it->typeId() != QMetaType::Int)
        return std::nullopt;
    return it->toInt();
}

std::optional<QByteArray> FakeSettingsStore::readBinary(const QString& name) const
{
    const auto it = values.find(name);
    if (it == values.end() || it->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return it->toByteArray();
}

bool FakeSettingsStore::writeString(const QString& name, const QString& value)
{
    if (failWrites)
        return false;
    // On failWrites nothing is stored. A successful write sets present, which together with values
    // decides exists().
    present = true;
    values[name] = value;
    return true;
}

bool FakeSettingsStore::writeInt(const QString& name, qint32 value)
{
    if (failWrites)
        return false;
    present = true;
    // Stored as int so that its QVariant type is Int, the type readInt checks for.
    values[name] = int(value);
    return true;
}

bool FakeSettingsStore::writeBinary(const QString& name, const QByteArray& value)
{
    if (failWrites)
        return false;
    present = true;
    values[name] = value;
    return true;
}

// Clears every value and present, so exists() is false afterwards.
bool FakeSettingsStore::removeKey()
{
    values.clear();
    present = false;
    return true;
}

bool FakeShell::run(const QString& program, const QStringList& arguments)
{
    QString call = QStringLiteral("run ") + program;
    for (const QString& argument : arguments)
        call += QStringLiteral(" [") + argument + u']';
    calls.append(call);
    return !failing.contains(program);
}

bool FakeShell::openDocument(const QString& path)
{
    calls.append(QStringLiteral("open ") + path);
    return !failing.contains(path);
}

LinkTarget FakeShell::linkTarget(const QString& name, QString& program)
{
    const auto found = targets.find(name);
    if (found == targets.end())
        return LinkTarget::None;
    // program is set only when the name is found; an unknown name leaves it untouched and answers
    // None.
    program = found->second;
    return found->first;
}

QStringList FakeFileDialogs::openFiles(const QString& title, const QString& folder, const QString&)
{
    openTitles.append(title);
    openFilesFolders.append(folder);
    // Title and folder are recorded before the queue is checked, so a cancelled dialog is recorded
    // too; an empty queue answers an empty list.
    if (openFilesAnswers.empty())
        return {};
    QStringList answer = openFilesAnswers.front();
    openFilesAnswers.pop_front();
    return answer;
}

bool FakeDesktop::associate(const Association& a)
{
    QStringList words{QStringLiteral("associate")};
    // Only the set flags are written: csv alone gives "associate .csv program description".
    if (a.mvx)
        words.append(QStringLiteral(".mvx"));
    if (a.csv)
        words.append(QStringLiteral(".csv"));
    words << a.program << a.description;
    calls.append(words.join(u' '));
    return !failAssociate;
}

std::optional<QString> FakeDesktop::openWithDefault(const QString& path,
                                                    const QString& workingFolder)
{
    calls.append(QStringLiteral("open ") + path + u' ' + workingFolder);
    // openFailure is returned as it stands; nullopt means the document opened.
    return openFailure;
}

bool FakeDesktop::createMenuEntry(const QString& folder, const QString& name,
                                  const QString& program, const QStringList& arguments,
                                  const QString& workingFolder)
{
    calls.append(QStringList{QStringLiteral("entry"), folder, name, program, arguments.join(u' '),
                             workingFolder}
                     .join(u' '));
    return name != failEntry;
}

bool FakeDesktop::removeMenuEntry(const QString& folder, const QString& name)
{
    calls.append(QStringLiteral("removeEntry ") + folder + u' ' + name);
    const QString file = folder + u'/' + name + QStringLiteral(".desktop");
    // True when the file was removed or never existed; false only when it is still there after the
    // attempt.
    return QFile::remove(file) || !QFileInfo::exists(file);
}

std::optional<QString> FakeFileDialogs::openFile(const QString& title, const QString&)
{
    openTitles.append(title);
    // An empty queue cancels. A queued entry may itself be nullopt, to cancel a given dialog in
    // the sequence.
    if (openAnswers.empty())
        return std::nullopt;
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<QString> FakeFileDialogs::savePicture(const QString& fileName, const QString&)
{
    pictureNames.append(fileName);
    if (pictureAnswers.empty())
        return std::nullopt;
    auto answer = pictureAnswers.front();
    pictureAnswers.pop_front();
    return answer;
}

std::optional<SaveChoice> FakeFileDialogs::saveFile(const SaveRequest& request)
{
    saveRequests.push_back(request);
    if (saveAnswers.empty())
        return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

} // namespace platform

namespace platform {

namespace {

QString rgbText(std::uint32_t rgb)
{
    // Lower-case hex padded to six digits: 0xff gives "#0000ff".
    return u'#' + QString::number(rgb, 16).rightJustified(6, u'0');
}

} // namespace

int FakePrinter::textWidth(const PrintFont& font, const QString& text)
{
    int units = 0;
    for (const QChar ch : text)
        units += core::IsWideChar(ch.unicode()) ? 2 : 1;
    // Half-width characters count 1 and wide ones 2, times size × 4: "ab" at size 10 is 2 × 10 × 4
    // = 80.
    return units * font.size * 4;
}

bool FakePrinter::begin(const QString& title)
{
    log.append(QStringLiteral("begin ") + title);
    // begin counts the first page itself, so newPage is called only from the second page on.
    pages = 1;
    return true;
}

bool FakePrinter::newPage()
{
    ++pages;
    // pages is raised before the check, so failAtPage = 2 fails the first newPage call, and the
    // failing page is not logged.
    if (failAtPage != 0 && pages == failAtPage)
        return false;
    log.append(QStringLiteral("page"));
    return true;
}

bool FakePrinter::end()
{
    log.append(QStringLiteral("end"));
    return !failEnd;
}

void FakePrinter::setFont(const PrintFont& font)
{
    QString style;
    if (font.bold)
        style += u'b';
    if (font.italic)
        style += u'i';
    if (font.underline)
        style += u'u';
    // Bold and italic at size 10 in 0xff0000 log "font name 10 bi #ff0000"; with no style the
    // space after the size's field is dropped, giving "font name 10 #ff0000".
    log.append(QStringLiteral("font %1 %2 %3%4")
                   .arg(font.name)
                   .arg(font.size)
                   .arg(style.isEmpty() ? QString() : style + u' ', rgbText(font.rgb)));
}

void FakePrinter::setPen(PrintPen style, int width, std::uint32_t rgb)
{
    log.append(QStringLiteral("pen %1 %2 %3").arg(int(style)).arg(width).arg(rgbText(rgb)));
}

void FakePrinter::drawText(int x, int y, const QString& text)
{
    log.append(QStringLiteral("text %1 %2 %3").arg(x).arg(y).arg(text));
}

void FakePrinter::drawLine(int x1, int y1, int x2, int y2)
{
    log.append(QStringLiteral("line %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2));
}

QStringList FakePrinter::calls(const QString& word) const
{
    QStringList found;
    for (const QString& line : log)
        if (line == word || line.startsWith(word + u' '))
            found.append(line);
    return found;
}

} // namespace platform
