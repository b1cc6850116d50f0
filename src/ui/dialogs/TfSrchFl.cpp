/*
 * File-search dialog: a folder label and file list filled from the state, a browse button that
 * replaces them, the search text with its history, and the case choice. ask works on a copy in
 * m_state and writes it back to the caller only when the dialog closes with OK, after
 * tools::AcceptFileSearch has processed it with the history. A cancelled use leaves the caller's
 * state and history as they were, including any files chosen through browse.
 */
#include "ui/dialogs/TfSrchFl.h"

#include "files/FileNames.h"

#include "state/App.h"
#include "platform/FileDialogs.h"
#include "ui/widgets/HistoryCombo.h"
#include "ui/widgets/RadioGroup.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

TfSrchFl::TfSrchFl(App& app, QWidget* parent)
    : FormDialog(QStringLiteral("TfSrchFl"), QStringLiteral("ファイル検索"), app.help(),
                 QStringLiteral("ファイル検索"), parent)
    , m_app(app)
{
    auto* gbFiles = new QGroupBox(QStringLiteral("検索対象ファイル"), this);
    txDir = new QLabel(gbFiles);
    txDir->setObjectName(QStringLiteral("txDir"));
    // The folder path can be selected with the mouse for copying, but it cannot be edited.
    txDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbFiles = new QListWidget(gbFiles);
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
    lbFiles->setMinimumSize(320, 120);
    btRef = new QPushButton(QStringLiteral("参照(&R)"), gbFiles);
    btRef->setObjectName(QStringLiteral("btRef"));
    // With auto-default off, Enter does not open the file dialog when the browse button has focus.
    btRef->setAutoDefault(false);
    auto* dirLine = new QHBoxLayout;
    dirLine->addWidget(new QLabel(QStringLiteral("フォルダ:"), gbFiles));
    dirLine->addWidget(txDir, 1);
    dirLine->addWidget(btRef);
    auto* files = new QVBoxLayout(gbFiles);
    files->addLayout(dirLine);
    files->addWidget(lbFiles);

    auto* gbText = new QGroupBox(QStringLiteral("検索文字列(&T)"), this);
    cbStr = new HistoryCombo(gbText);
    cbStr->setObjectName(QStringLiteral("cbStr"));
    // Focusing the group, as its mnemonic does, moves the focus into the combo.
    gbText->setFocusProxy(cbStr);
    auto* text = new QVBoxLayout(gbText);
    text->addWidget(cbStr);

    optCase = new RadioGroup(QStringLiteral("大小文字の区別"), 2,
                             {QStringLiteral("区別する(&B)"), QStringLiteral("区別しない(&O)")},
                             this);
    optCase->setObjectName(QStringLiteral("optCase"));

    auto* controls = new QVBoxLayout;
    controls->addWidget(gbFiles);
    controls->addWidget(gbText);
    controls->addWidget(optCase);
    layOut(controls, Qt::Vertical);
    // The file list grows with the window.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    connect(btRef, &QPushButton::clicked, this, &TfSrchFl::btRefClick);
}

void TfSrchFl::load(const tools::FileSearchDialogState& state)
{
    // Native separators are used only for display; m_state.txDir keeps the form the state gave.
    txDir->setText(QDir::toNativeSeparators(state.txDir));
    lbFiles->clear();
    lbFiles->addItems(state.lbFiles);
    cbStr->setEditText(state.cbStr);
    optCase->setChoice(state.optCase);
}

bool TfSrchFl::ask(tools::FileSearchDialogState& state, QStringList& history)
{
    m_state = state;
    cbStr->setHistory(history);
    load(m_state);
    cbStr->setFocus();
    cbStr->lineEdit()->selectAll();
    const bool ok = exec() == QDialog::Accepted;
    // On cancel nothing is copied back, so browse results and edits are dropped.
    if (!ok)
        return false;
    m_state.cbStr = cbStr->currentText();
    m_state.optCase = optCase->choice<tools::LetterCase>();
    // AcceptFileSearch may adjust m_state and the history before the state is handed back to the
    // caller.
    tools::AcceptFileSearch(m_state, history);
    state = m_state;
    return true;
}

void TfSrchFl::btRefClick()
{
    const QStringList chosen =
        m_app.fileDialogs().openFiles(QStringLiteral("検索するファイル"), m_state.txDir,
                                      QString::fromUtf16(files::SearchFilesFilter));
    // An empty list, as from a cancelled file dialog, leaves the current files and folder
    // unchanged.
    if (chosen.isEmpty())
        return;
    m_state.lbFiles.clear();
    for (const QString& path : chosen)
        m_state.lbFiles.append(QFileInfo(path).fileName());
    // absolutePath has no trailing separator, so one is appended to keep txDir ending in a slash.
    m_state.txDir = QFileInfo(chosen.first()).absolutePath() + u'/';
    // The text and case are read first, so load does not reset them to the values from the last
    // ask.
    m_state.cbStr = cbStr->currentText();
    m_state.optCase = optCase->choice<tools::LetterCase>();
    load(m_state);
}

} // namespace ui
