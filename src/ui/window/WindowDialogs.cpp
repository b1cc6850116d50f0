// The commands' dialogs in the main window: message boxes and the program's forms.
#include "ui/window/WindowDialogs.h"

#include "commands/Commands.h"
#include "platform/Help.h"
#include "platform/qt/DialogFlags.h"
#include "platform/qt/QtPrinter.h"
#include "ui/dialogs/GridFontDialog.h"
#include "ui/window/TF.h"
#include "ui/dialogs/TfAbout.h"
#include "ui/dialogs/TfAdd.h"
#include "ui/dialogs/TfCName.h"
#include "ui/dialogs/TfClr.h"
#include "ui/dialogs/TfColSet.h"
#include "ui/dialogs/TfGset.h"
#include "ui/dialogs/TfLay.h"
#include "ui/dialogs/TfLine.h"
#include "ui/print/TfPviw.h"
#include "ui/dialogs/TfRep.h"
#include "ui/dialogs/TfRows.h"
#include "ui/dialogs/TfSort.h"
#include "ui/dialogs/TfSrch.h"
#include "ui/dialogs/TfSrchFl.h"
#include "ui/dialogs/TfSysSet.h"
#include "ui/dialogs/TfTip.h"

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace ui {

namespace {

// platform::Icon::None and any unlisted value fall through to no icon.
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
    // Reached only by a value outside the listed sets; such a box still gets one Ok button.
    return {QMessageBox::Ok};
}

// Any other button, Cancel and Help included, counts as Cancel.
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

WindowDialogs::WindowDialogs(App& app, TF& window)
    : m_app(app)
    , m_window(window)
{
}

// A dialog lives as long as the window once it was first needed, and keeps its controls.
template <typename D, typename... Args> D* WindowDialogs::made(D*& dialog, Args&&... args)
{
    // Made once, with the window appended as the last constructor argument (its parent); later
    // calls ignore args and return the same form, which keeps its controls' contents.
    if (!dialog)
        dialog = new D(std::forward<Args>(args)..., &m_window);
    return dialog;
}

platform::Answer WindowDialogs::message(const platform::Message& message)
{
    QMessageBox box(&m_window);
    box.setObjectName(QStringLiteral("MessageBox"));
    platform::SetDialogFlags(box);
    // An empty caption falls back to the program's fixed caption.
    box.setWindowTitle(message.caption.isEmpty() ? QStringLiteral("Mavix") : message.caption);
    // Messages carry Windows line breaks; a label breaks at \n alone.
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(boxIcon(message.icon));
    const QList<QMessageBox::StandardButton> buttons = boxButtons(message.buttons);
    // Button texts relabel the buttons by position: with YesNoCancel and two texts, Yes and No get
    // the new words and Cancel keeps Qt's label. Extra texts are ignored.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box.addButton(buttons[i]);
        if (i < message.buttonTexts.size())
            button->setText(message.buttonTexts[i]);
        if (i == 0)
            box.setDefaultButton(button);
    }
    // A help context of 0 means the box has no Help button.
    if (message.helpContext != 0) {
        QPushButton* help = box.addButton(QMessageBox::Help);
        // Help opens the topic and keeps the box open.
        QObject::disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        const int context = message.helpContext;
        QObject::connect(help, &QPushButton::clicked, &m_window, [this, context] {
            m_app.help().showContext(context);
        });
    }
    // A box shown during a long loop is answered with the normal cursor.
    const bool busyCursor = m_window.busyCursor();
    m_window.setBusyCursor(false);
    box.exec();
    m_window.setBusyCursor(busyCursor);
    // Read right after exec, while the box still knows which button closed it.
    const auto clicked = box.standardButton(box.clickedButton());
    // A box over one of the dialogs returns to that dialog; the window stays behind it.
    if (!QApplication::activeModalWidget())
        m_window.modalReturned();
    // No clicked button: the answer is Cancel if the set has one, else its last button, so Ok
    // gives Ok and YesNo gives No.
    if (box.clickedButton() == nullptr)
        return buttons.contains(QMessageBox::Cancel) ? platform::Answer::Cancel
                                                     : boxAnswer(buttons.last());
    return boxAnswer(clicked);
}

bool WindowDialogs::askInsertDialog(edit::InsertDialogState& state)
{
    // Every form call follows the same pattern: the form edits the state the core passed in, and
    // modalReturned runs whether it was accepted or not.
    const bool ok = made(m_tfAdd, m_app)->ask(state);
    m_window.modalReturned();
    return ok;
}

// Returns nullopt on cancel and current itself when nothing shown was changed, so a stored name
// that resolves to another family is not overwritten by merely pressing OK.
std::optional<platform::FontSpec> WindowDialogs::askGridFont(const platform::FontSpec& current)
{
    const QFont initial = m_window.gridFont();
    // QFontInfo gives the family and size the stored font actually resolved to, which is what the
    // dialog shows.
    const QFontInfo shown(initial);
    GridFontDialog dialog(initial, &m_window);
    const bool ok = dialog.exec() == QDialog::Accepted;
    m_window.modalReturned();
    if (!ok)
        return std::nullopt;
    const QFont picked = dialog.selectedFont();
    // Bold and italic are compared with the stored spec, family and size with the resolved font.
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

bool WindowDialogs::askSearchDialog(tools::SearchDialogState& state, QStringList& history)
{
    const bool ok = made(m_tfSrch, m_app)->ask(state, history);
    m_window.modalReturned();
    return ok;
}

void WindowDialogs::showReplaceDialog(tools::ReplaceDialogState& state)
{
    // The replace dialog returns nothing; its results come back through state.
    made(m_tfRep, m_app)->showModal(state);
    m_window.modalReturned();
}

bool WindowDialogs::askSortDialog(tools::SortDialogState& state)
{
    // Some forms are built from the help service alone, others from the whole App.
    const bool ok = made(m_tfSort, m_app.help())->ask(state);
    m_window.modalReturned();
    return ok;
}

bool WindowDialogs::askHeadingDialog(tools::HeadingDialogState& state)
{
    const bool ok = made(m_tfCName, m_app.help())->ask(state);
    m_window.modalReturned();
    return ok;
}

bool WindowDialogs::askColumnFormatDialog(tools::ColumnFormatDialogState& state)
{
    const bool ok = made(m_tfColSet, m_app)->ask(state);
    m_window.modalReturned();
    return ok;
}

bool WindowDialogs::askLineDialog(print::LineDialogState& state)
{
    const bool ok = made(m_tfLine, m_app.help())->ask(state);
    m_window.modalReturned();
    return ok;
}

platform::LayoutAnswer WindowDialogs::askPageLayout(print::PageLayout& layout, bool canPrint)
{
    const platform::LayoutAnswer answer = made(m_tfLay, m_app.help())->ask(layout, canPrint);
    m_window.modalReturned();
    return answer;
}

bool WindowDialogs::askClearDialog(edit::ClearDialogState& state)
{
    const bool ok = made(m_tfClr, m_app.help())->ask(state);
    m_window.modalReturned();
    return ok;
}

bool WindowDialogs::askToolbarEditor(settings::ToolbarEditorState& state)
{
    const bool ok = made(m_tfTip, m_app.help())->ask(state);
    m_window.modalReturned();
    return ok;
}

bool WindowDialogs::askRowCount(int& rows)
{
    const bool ok = made(m_tfRows, m_app.help())->ask(rows);
    m_window.modalReturned();
    return ok;
}

bool WindowDialogs::askFileSearch(tools::FileSearchDialogState& state, QStringList& history)
{
    const bool ok = made(m_tfSrchFl, m_app)->ask(state, history);
    m_window.modalReturned();
    return ok;
}

settings::SysSetClose WindowDialogs::showSystemSettings(settings::SystemSettingsState& state)
{
    const settings::SysSetClose closedBy = made(m_tfSysSet, m_app)->showModal(state);
    m_window.modalReturned();
    return closedBy;
}

void WindowDialogs::showAbout()
{
    // Made here directly because the about box takes only its parent.
    if (!m_tfAbout)
        m_tfAbout = new TfAbout(&m_window);
    m_tfAbout->exec();
    m_window.modalReturned();
}

void WindowDialogs::showGraphSettings(graph::GraphSettings& settings)
{
    // TfGset receives the window both as an argument and as its parent.
    if (!m_tfGset)
        m_tfGset = new TfGset(m_app, &m_window, &m_window);
    m_tfGset->ask(settings);
    m_window.modalReturned();
}

std::optional<bool> WindowDialogs::askPrint(bool selection)
{
    // Only the Qt printer has a dialog; any other printer gives nullopt, the same as a cancel.
    auto* printer = dynamic_cast<platform::QtPrinter*>(&m_app.printer());
    if (!printer)
        return std::nullopt;
    // Offers the sheet's file name for printing to a file.
    printer->proposeFileName(m_app.sheet.FileName);
    QPrintDialog dialog(&printer->qprinter(), &m_window);
    platform::SetDialogFlags(dialog);
    // All pages or the print area; no page numbers.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection
                      | QAbstractPrintDialog::PrintShowPageSize);
    // Preselects the print area when selection is true, all pages otherwise.
    dialog.setPrintRange(selection ? QAbstractPrintDialog::Selection
                                   : QAbstractPrintDialog::AllPages);
    const bool ok = dialog.exec() == QDialog::Accepted;
    m_window.modalReturned();
    if (!ok)
        return std::nullopt;
    // true prints the print area, false all pages.
    return dialog.printRange() == QAbstractPrintDialog::Selection;
}

void WindowDialogs::showPreview()
{
    // The print button closes the preview; printing follows once it is gone.
    const bool print = TfPviw(m_app, &m_window).run();
    m_window.modalReturned();
    if (print)
        commands::RunCommand(m_app, commands::CommandId::Print);
}

} // namespace ui
