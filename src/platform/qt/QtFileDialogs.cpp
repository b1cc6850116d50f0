/*
 * Qt's non-native file dialogs serve opening, saving a sheet and saving a picture. They are built
 * lazily as members, so each keeps its folder, type and encoding between calls; a throwaway dialog
 * chooses several files. Each call sets the types through QtNameFilters, sets the title and the
 * name, runs the dialog modally and hides any completion popup. Opening and saving then run the
 * owner's return callback, while the picture save only moves its dialog back to the owner. The
 * save dialog adds an encoding list and asks before overwriting or creating the path that the
 * caller's target function computes. It reports that path, the 1-based type index and the
 * encoding.
 */
#include "platform/qt/QtFileDialogs.h"

#include "platform/Help.h"
#include "platform/qt/DialogFlags.h"
#include "platform/qt/FileListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace platform {

namespace {

/// Qt's dialog with the program's filters; the name edit starts empty or with a name.
void prepare(QFileDialog& dialog, const QString& title, const QString& fileName)
{
    dialog.setWindowTitle(title);
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // An empty name clears what the previous use left in the edit. The folder stays where it was.
    if (fileName.isEmpty()) {
        if (nameEdit)
            nameEdit->clear();
        return;
    }
    const QFileInfo info(fileName);
    // Only an absolute path moves the dialog to its folder. A relative one keeps the last folder
    // and contributes just its file name.
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    // selectFile is the fallback only when the dialog has no edit with that object name.
    if (nameEdit)
        nameEdit->setText(info.fileName());
    else
        dialog.selectFile(info.fileName());
}

/// The dialog's types; a dialog that already has them keeps the type last chosen.
void setTypes(QFileDialog& dialog, const QString& filter)
{
    const QStringList types = QtNameFilters(filter);
    // Setting equal filters again would reset the selected type to the first, so they are set only
    // when they differ.
    if (dialog.nameFilters() != types)
        dialog.setNameFilters(types);
}

/// A completion list that was open when Enter accepted the name outlives the dialog and
/// keeps the keyboard from the main window.
void closeCompletions(QFileDialog& dialog)
{
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (QAbstractItemView* popup = completer->popup(); popup && popup->isVisible())
            popup->hide();
}

/// The save dialog: the filters of the four writers, the encoding list, and the questions
/// before overwriting or creating the file that will really be written (the path with the
/// chosen filter's extension).
class SaveDialog : public QFileDialog {
public:
    explicit SaveDialog(QWidget* parent)
        : QFileDialog(parent)
    {
        setObjectName(QStringLiteral("SaveDlg"));
        // The extra encoding row and the lookups of child widgets by name rely on Qt's own dialog
        // rather than a native one.
        setOption(QFileDialog::DontUseNativeDialog);
        UseFileListModel(*this);
        // The questions below name the final path; Qt's own would name the typed one.
        setOption(QFileDialog::DontConfirmOverwrite);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);

        m_encoding = new QComboBox(this);
        m_encoding->setObjectName(QStringLiteral("cbEncoding"));
        // Index 0 is Unicode and index 1 ANSI. saveFile reads index 0 as the unicode flag, so this
        // order matters.
        m_encoding->addItems(
            {QString::fromUtf16(EncodingUnicode), QString::fromUtf16(EncodingAnsi)});
        auto* label = new QLabel(QStringLiteral("エンコード(&E):"), this);
        label->setObjectName(QStringLiteral("lbEncoding"));
        label->setBuddy(m_encoding);
        // The row goes below the grid's last row. If the layout is not a grid, the label and list
        // exist but are placed in no layout.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            const int row = grid->rowCount();
            grid->addWidget(label, row, 0);
            grid->addWidget(m_encoding, row, 1);
        }
    }

    QComboBox* encoding() const { return m_encoding; }

    // The 1-based index of the chosen type. It is 0 when the selected filter is missing from the
    // list, since indexOf then gives -1.
    int filterIndex() const { return int(nameFilters().indexOf(selectedNameFilter())) + 1; }

    /// The path a save of the chosen name and type writes.
    std::function<QString(const QString&, int)> targetOf;

    QString target() const
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty())
            return QString();
        // Only the first selected path counts. Without targetOf, that path is used unchanged.
        return targetOf ? targetOf(chosen.first(), filterIndex()) : chosen.first();
    }

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        // A typed folder is entered, as Qt's dialog does.
        if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo info(target());
        const bool exists = info.exists();
        const QString text = exists
            ? info.fileName() + QStringLiteral(" は既に存在します。\n上書きしますか？")
            : info.fileName() + QStringLiteral(" は存在しません。\nファイルを作成しますか？");
        // A warning icon for an existing file and a question icon for a new one, under the
        // dialog's own title.
        QMessageBox box(exists ? QMessageBox::Warning : QMessageBox::Question, windowTitle(), text,
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("SaveQuestion"));
        SetDialogFlags(box);
        // Plain text, so a file name containing markup characters shows as typed.
        box.setTextFormat(Qt::PlainText);
        // Replacing a file takes a deliberate Yes.
        box.setDefaultButton(exists ? QMessageBox::No : QMessageBox::Yes);
        // No, or closing the box, keeps the save dialog open for another name.
        if (box.exec() != QMessageBox::Yes)
            return;
        QFileDialog::accept();
    }

private:
    QComboBox* m_encoding = nullptr;
};

} // namespace

QStringList QtNameFilters(QStringView filter)
{
    QStringList out;
    const QList<QStringView> parts = filter.split(u'|');
    // The parts come in caption and pattern pairs, and a trailing caption without patterns is
    // dropped. Example: "Text (*.txt;*.csv)|*.txt;*.csv|All (*.*)|*.*" gives "Text (*.txt *.csv)"
    // and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // Empty entries from doubled or trailing semicolons are skipped.
        for (QStringView pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns.append(pattern == u"*.*" ? QStringLiteral("*") : pattern.toString());
        QString caption = parts[i].toString();
        // The caption shows its patterns in parentheses; Qt reads them from there.
        if (caption.endsWith(u')')) {
            const qsizetype open = caption.lastIndexOf(u'(');
            // A caption ending in ')' with no '(' is kept whole before the rebuilt parentheses.
            if (open >= 0)
                caption.truncate(open);
        }
        out.append(caption + u'(' + patterns.join(u' ') + u')');
    }
    return out;
}

QtFileDialogs::QtFileDialogs(Help& help)
    : m_help(help)
{
}

// A dialog already deleted with its parent reads as null through its QPointer, and deleting null
// does nothing.
QtFileDialogs::~QtFileDialogs()
{
    delete m_open.data();
    delete m_save.data();
    delete m_picture.data();
}

void QtFileDialogs::setOwner(QWidget* parent, std::function<void()> returned)
{
    m_parent = parent;
    m_returned = std::move(returned);
    // The window flags are passed on because setParent alone would reset them and turn a dialog
    // into a child widget.
    for (QFileDialog* dialog : {m_open.data(), m_save.data(), m_picture.data()})
        if (dialog)
            dialog->setParent(parent, dialog->windowFlags());
}

void QtFileDialogs::addHelpButton(QFileDialog& dialog, int context)
{
    // The help button goes into Qt's own button box. A dialog without one gets no help button.
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!buttons)
        return;
    buttons->addButton(QDialogButtonBox::Help);
    // The lambda captures this. The connection ends with the dialog, which the destructor deletes.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [this, context] { m_help.showContext(context); });
}

QFileDialog& QtFileDialogs::openDialog()
{
    // Built on first use with the owner current at that time. Later setOwner calls reparent it.
    if (!m_open) {
        m_open = new QFileDialog(m_parent);
        m_open->setObjectName(QStringLiteral("OpenDlg"));
        SetDialogFlags(*m_open);
        m_open->setOption(QFileDialog::DontUseNativeDialog);
        UseFileListModel(*m_open);
        m_open->setAcceptMode(QFileDialog::AcceptOpen);
        m_open->setFileMode(QFileDialog::ExistingFile);
        // Window-modal: the help window stays usable while the dialog is open.
        m_open->setWindowModality(Qt::WindowModal);
        addHelpButton(*m_open, OpenHelpContext);
    }
    return *m_open;
}

QFileDialog& QtFileDialogs::saveDialog()
{
    if (!m_save) {
        // SaveDialog already sets its own name, options and modes. Only the flags, the modality
        // and help are added here.
        m_save = new SaveDialog(m_parent);
        SetDialogFlags(*m_save);
        m_save->setWindowModality(Qt::WindowModal);
        addHelpButton(*m_save, SaveHelpContext);
    }
    return *m_save;
}

QFileDialog& QtFileDialogs::pictureDialog()
{
    if (!m_picture) {
        m_picture = new QFileDialog(m_parent);
        m_picture->setObjectName(QStringLiteral("dgSave"));
        SetDialogFlags(*m_picture);
        m_picture->setOption(QFileDialog::DontUseNativeDialog);
        UseFileListModel(*m_picture);
        m_picture->setAcceptMode(QFileDialog::AcceptSave);
        m_picture->setFileMode(QFileDialog::AnyFile);
        m_picture->setWindowTitle(QStringLiteral("名前を付けて保存"));
        m_picture->setWindowModality(Qt::WindowModal);
    }
    return *m_picture;
}

std::optional<QString> QtFileDialogs::openFile(const QString& title, const QString& filter)
{
    QFileDialog& dialog = openDialog();
    setTypes(dialog, filter);
    prepare(dialog, title, QString());
    // exec blocks in a nested event loop until the dialog closes.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    closeCompletions(dialog);
    // The owner callback runs after acceptance and cancellation alike.
    if (m_returned)
        m_returned();
    const QStringList files = dialog.selectedFiles();
    if (!accepted || files.isEmpty())
        return std::nullopt;
    return files.first();
}

QStringList QtFileDialogs::openFiles(const QString& title, const QString& folder,
                                     const QString& filter)
{
    // A fresh dialog on the stack each time, so it keeps no folder or type from earlier calls. It
    // also gets no help button and no window modality.
    QFileDialog dialog(m_parent, title, folder);
    SetDialogFlags(dialog);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    UseFileListModel(dialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(QtNameFilters(filter));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (m_returned)
        m_returned();
    // Cancelling gives an empty list.
    return accepted ? dialog.selectedFiles() : QStringList();
}

std::optional<SaveChoice> QtFileDialogs::saveFile(const SaveRequest& request)
{
    // The cast holds because saveDialog only ever creates a SaveDialog.
    auto& dialog = static_cast<SaveDialog&>(saveDialog());
    setTypes(dialog, request.filter);
    // Replaced on every call, even with an empty function, so an earlier request's target function
    // is never reused.
    dialog.targetOf = request.target;
    const QStringList filters = dialog.nameFilters();
    // An out-of-range index such as 0 leaves the type chosen last time.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    prepare(dialog, request.title, request.fileName);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    closeCompletions(dialog);
    if (m_returned)
        m_returned();
    if (!accepted)
        return std::nullopt;
    SaveChoice choice;
    // The computed target, not the typed name, is what gets written.
    choice.path = dialog.target();
    choice.filterIndex = dialog.filterIndex();
    choice.unicode = dialog.encoding()->currentIndex() == 0;
    return choice;
}

std::optional<QString> QtFileDialogs::savePicture(const QString& fileName, const QString& filter)
{
    QFileDialog& dialog = pictureDialog();
    setTypes(dialog, filter);
    // It opens over the graph window, which returns to itself afterwards.
    if (QWidget* over = QApplication::activeWindow(); over && over != &dialog)
        dialog.setParent(over, dialog.windowFlags());
    // The title stays the fixed one set when the dialog was built.
    prepare(dialog, dialog.windowTitle(), fileName);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    closeCompletions(dialog);
    // Moved back to the owner whether or not the save was accepted. Unlike the other calls, the
    // return callback does not run.
    dialog.setParent(m_parent, dialog.windowFlags());
    const QStringList files = dialog.selectedFiles();
    if (!accepted || files.isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace platform
