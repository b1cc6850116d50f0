// The main window as the commands' platform::Ui: message boxes, status bar, busy cursor.
#include "ui/TF.h"

#include "commands/Commands.h"
#include "platform/Help.h"
#include "platform/qt/DialogFlags.h"
#include "platform/qt/QtPrinter.h"
#include "ui/EditorLine.h"
#include "ui/GridDelegate.h"
#include "ui/GridFontDialog.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/TfAbout.h"
#include "ui/TfAdd.h"
#include "ui/TfCName.h"
#include "ui/TfClr.h"
#include "ui/TfColSet.h"
#include "ui/TfGset.h"
#include "ui/TfLay.h"
#include "ui/TfLine.h"
#include "ui/TfPrint.h"
#include "ui/TfPviw.h"
#include "ui/TfRep.h"
#include "ui/TfRows.h"
#include "ui/TfSort.h"
#include "ui/TfSrch.h"
#include "ui/TfSrchFl.h"
#include "ui/TfSysSet.h"
#include "ui/TfTip.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace ui {

namespace {

// Maps the platform icon to the message box icon. None and any value not listed fall through to no
// icon.
QMessageBox::Icon boxIcon(platform::Icon icon)
{
    switch (icon) {
    case platform::Icon::Information: return QMessageBox::Information;
    case platform::Icon::Warning: return QMessageBox::Warning;
    case platform::Icon::Error: return QMessageBox::Critical;
    case platform::Icon::Question: return QMessageBox::Question;
    case platform::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

/// The buttons of a set, in their order (the first is the default).
QList<QMessageBox::StandardButton> boxButtons(platform::Buttons buttons)
{
    switch (buttons) {
    case platform::Buttons::Ok: return {QMessageBox::Ok};
    case platform::Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case platform::Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case platform::Buttons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case platform::Buttons::YesCancel: return {QMessageBox::Yes, QMessageBox::Cancel};
    }
    // A set not listed falls back to OK alone.
    return {QMessageBox::Ok};
}

// Maps the clicked standard button back to an answer. Every button other than Ok, Yes and No, Help
// and NoButton included, counts as Cancel.
platform::Answer boxAnswer(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return platform::Answer::Ok;
    case QMessageBox::Yes: return platform::Answer::Yes;
    case QMessageBox::No: return platform::Answer::No;
    default: return platform::Answer::Cancel;
    }
}

} // namespace

// Builds a fresh modal box for each message and returns the answer of the button used. Button
// texts replace the standard labels by position, and the first button is the default. For example,
// YesNoCancel with two texts renames Yes and No and leaves Cancel with its standard label.
platform::Answer TF::message(const platform::Message& message)
{
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("MessageBox"));
    platform::SetDialogFlags(box);
    // An empty caption falls back to a fixed title.
    box.setWindowTitle(message.caption.isEmpty() ? QStringLiteral("Mavix") : message.caption);
    // Messages carry Windows line breaks; a label breaks at \n alone.
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    // Plain text keeps markup-like characters in a message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(boxIcon(message.icon));
    const QList<QMessageBox::StandardButton> buttons = boxButtons(message.buttons);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box.addButton(buttons[i]);
        if (i < message.buttonTexts.size())
            button->setText(message.buttonTexts[i]);
        if (i == 0)
            box.setDefaultButton(button);
    }
    // A help context of 0 means the box gets no Help button.
    if (message.helpContext != 0) {
        QPushButton* help = box.addButton(QMessageBox::Help);
        // Help opens the topic and keeps the box open.
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        const int context = message.helpContext;
        connect(help, &QPushButton::clicked, this, [this, context] {
            m_app.help().showContext(context);
        });
    }
    // A box shown during a long loop is answered with the normal cursor.
    const bool busyCursor = m_busyCursor;
    setBusyCursor(false);
    box.exec();
    // Puts back the busy cursor if the box was shown during a long loop, and leaves it normal
    // otherwise.
    setBusyCursor(busyCursor);
    const auto clicked = box.standardButton(box.clickedButton());
    // A box over one of the dialogs returns to that dialog; the window stays behind it.
    if (!QApplication::activeModalWidget())
        modalReturned();
    // Closed without a button, as with Escape or the title bar: Cancel if the set has it, else the
    // last button's answer. For YesNo that is No, and for Ok it is Ok.
    if (box.clickedButton() == nullptr)
        return buttons.contains(QMessageBox::Cancel) ? platform::Answer::Cancel
                                                     : boxAnswer(buttons.last());
    return boxAnswer(clicked);
}

void TF::showStatus(const QString& text)
{
    // The panel is one line high: a message of two lines reads on in one.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    m_panel1->setText(line);
}

void TF::showCellNamePanel(const QString& text)
{
    m_panel0->setText(text);
}

// Each wrapper here runs its dialog, then calls modalReturned, then hands the result back to the
// command.
bool TF::askInsertDialog(edit::InsertDialogState& state)
{
    const bool ok = tfAdd()->ask(state);
    modalReturned();
    return ok;
}

// Returns nullopt on Cancel. It returns the current spec unchanged when family, size, bold and
// italic all match what was shown, and a new spec otherwise.
std::optional<platform::FontSpec> TF::askGridFont(const platform::FontSpec& current)
{
    const QFont initial = gridFont();
    // QFontInfo gives the family and size the stored font actually resolved to, which may differ
    // from the stored name.
    const QFontInfo shown(initial);
    GridFontDialog dialog(initial, this);
    const bool ok = dialog.exec() == QDialog::Accepted;
    modalReturned();
    if (!ok)
        return std::nullopt;
    const QFont picked = dialog.selectedFont();
    // Family and size are compared with what the dialog showed, but bold and italic with the
    // stored spec.
    if (picked.family() == shown.family() && picked.pointSize() == shown.pointSize()
        && picked.bold() == current.bold && picked.italic() == current.italic)
        return current;
    platform::FontSpec chosen;
    // The dialog shows the family the stored name resolves to; that family keeps the name.
    chosen.name = picked.family() == shown.family() ? current.name : picked.family();
    chosen.size = picked.pointSize();
    chosen.bold = picked.bold();
    chosen.italic = picked.italic();
    return chosen;
}

bool TF::askSearchDialog(tools::SearchDialogState& state, QStringList& history)
{
    const bool ok = tfSrch()->ask(state, history);
    modalReturned();
    return ok;
}

void TF::showReplaceDialog(tools::ReplaceDialogState& state)
{
    tfRep()->showModal(state);
    modalReturned();
}

bool TF::askSortDialog(tools::SortDialogState& state)
{
    const bool ok = tfSort()->ask(state);
    modalReturned();
    return ok;
}

bool TF::askHeadingDialog(tools::HeadingDialogState& state)
{
    const bool ok = tfCName()->ask(state);
    modalReturned();
    return ok;
}

bool TF::askColumnFormatDialog(tools::ColumnFormatDialogState& state)
{
    const bool ok = tfColSet()->ask(state);
    modalReturned();
    return ok;
}

bool TF::askLineDialog(print::LineDialogState& state)
{
    const bool ok = tfLine()->ask(state);
    modalReturned();
    return ok;
}

platform::LayoutAnswer TF::askPageLayout(print::PageLayout& layout, bool canPrint)
{
    const platform::LayoutAnswer answer = tfLay()->ask(layout, canPrint);
    modalReturned();
    return answer;
}

bool TF::askClearDialog(edit::ClearDialogState& state)
{
    // Created on first use with the window as its parent, which owns it. Later calls reuse the
    // same dialog and whatever its controls last held.
    if (!m_tfClr)
        m_tfClr = new TfClr(m_app, this);
    const bool ok = m_tfClr->ask(state);
    modalReturned();
    return ok;
}

bool TF::askToolbarEditor(settings::ToolbarEditorState& state)
{
    const bool ok = tfTip()->ask(state);
    modalReturned();
    return ok;
}

bool TF::askRowCount(int& rows)
{
    if (!m_tfRows)
        m_tfRows = new TfRows(m_app, this);
    const bool ok = m_tfRows->ask(rows);
    modalReturned();
    return ok;
}

bool TF::askFileSearch(tools::FileSearchDialogState& state, QStringList& history)
{
    if (!m_tfSrchFl)
        m_tfSrchFl = new TfSrchFl(m_app, this);
    const bool ok = m_tfSrchFl->ask(state, history);
    modalReturned();
    return ok;
}

settings::SysSetClose TF::showSystemSettings(settings::SystemSettingsState& state)
{
    const settings::SysSetClose closedBy = tfSysSet()->showModal(state);
    modalReturned();
    return closedBy;
}

void TF::showAbout()
{
    // The about box's result is not used.
    tfAbout()->exec();
    modalReturned();
}

void TF::showGraphSettings(graph::GraphSettings& settings)
{
    // The return value of the graph settings dialog is not used.
    tfGset()->ask(settings);
    modalReturned();
}

std::optional<bool> TF::askPrint(bool selection)
{
    // Only a QtPrinter can be shown in QPrintDialog. Any other printer returns nullopt, the same
    // answer as Cancel.
    auto* printer = dynamic_cast<platform::QtPrinter*>(&m_app.printer());
    if (!printer)
        return std::nullopt;
    // The sheet's file name is proposed for printing to a file before the dialog opens.
    printer->proposeFileName(m_app.sheet.FileName);
    QPrintDialog dialog(&printer->qprinter(), this);
    platform::SetDialogFlags(dialog);
    // All pages or the print area; no page numbers.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection
                      | QAbstractPrintDialog::PrintShowPageSize);
    // The range starts at the selection when the caller asks for it, else at all pages.
    dialog.setPrintRange(selection ? QAbstractPrintDialog::Selection
                                   : QAbstractPrintDialog::AllPages);
    const bool ok = dialog.exec() == QDialog::Accepted;
    modalReturned();
    if (!ok)
        return std::nullopt;
    // True means print the selection, false all pages.
    return dialog.printRange() == QAbstractPrintDialog::Selection;
}

void TF::showPrintProgress(bool shown)
{
    if (!m_tfPrint)
        m_tfPrint = new TfPrint(m_app, this);
    if (shown) {
        // Cleared text keeps a new run from showing the last run's progress.
        m_tfPrint->setProgress(QString());
        m_tfPrint->show();
        m_tfPrint->raise();
    } else if (m_tfPrint->isVisible()) {
        m_tfPrint->hide();
        // The main window takes the keyboard back as after a dialog; the print command's
        // own message follows and must not give way to the activation's, which the window
        // manager may send even when the progress window never had the focus.
        m_modalReturn.start();
        // The window is raised only when it is not active, is shown and is not minimized, so a
        // minimized window is not popped up.
        if (!isActiveWindow() && isVisible() && !isMinimized()) {
            raise();
            activateWindow();
        }
        // The editor line gets the keyboard focus whether or not the window was raised.
        Ed->setFocus();
    }
}

void TF::setPrintProgress(const QString& text)
{
    if (m_tfPrint)
        m_tfPrint->setProgress(text);
}

void TF::showPreview()
{
    // The print button closes the preview; printing follows once it is gone.
    const bool print = TfPviw(m_app, this).run();
    modalReturned();
    // Printing runs as the Print command only after the preview has closed and modalReturned has
    // run.
    if (print)
        commands::RunCommand(m_app, commands::CommandId::Print);
}

void TF::closeWindow()
{
    close();
}

void TF::setBusy(bool on)
{
    setBusyCursor(on);
    refreshCommands();
    // A close asked for while busy is deferred. When busy ends, it is posted with a zero timer, so
    // it runs from the event loop rather than inside the caller.
    if (!on && m_closeDeferred) {
        m_closeDeferred = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TF::setBusyCursor(bool on)
{
    // The guard pushes and pops the override cursor exactly once per change, so repeated calls
    // cannot stack cursors that one restore would leave behind.
    if (on == m_busyCursor)
        return;
    m_busyCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TF::processEvents()
{
    // Lets a long loop keep the window painting and taking input between its steps.
    QCoreApplication::processEvents();
}

void TF::beep()
{
    QApplication::beep();
}

void TF::gridChanged(platform::GridChange change)
{
    if (!m_model)
        return;
    switch (change) {
    case platform::GridChange::Layout:
        // A model row count that differs from the sheet's needs a model reset, and the current
        // cell is applied again after it. For example, going from 100 to 200 rows resets the
        // model. With the same count, only the layout is applied again.
        if (m_model->rowCount() != m_app.sheet.SheetRows) {
            m_model->resetLayout();
            applyLayout();
            applyCurrentCell();
        } else {
            applyLayout();
        }
        break;
    case platform::GridChange::Cells:
        // Cell contents changed: the model's data is refreshed and the grid's viewport repainted.
        m_model->refreshCells();
        G->viewport()->update();
        break;
    case platform::GridChange::CurrentCell: applyCurrentCell(); break;
    }
}

void TF::setWindowTitle(const QString& title)
{
    // Sets the title through QMainWindow.
    QMainWindow::setWindowTitle(title);
}

} // namespace ui
