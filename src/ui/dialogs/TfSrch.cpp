/*
 * Search dialog: ask copies the caller's state into m_state, fills the controls, runs the dialog,
 * and always stores the controls back before copying m_state out. OK does not close by itself.
 * OKBtnClick stores the controls, lets tools::AcceptSearchDialog check them against the history,
 * and shows a warning instead of accepting when one comes back. A click on the result kind goes
 * through optOutClick, which lets the state rebuild the area choices. A click on the method only
 * enables or disables the case choice.
 */
#include "ui/dialogs/TfSrch.h"

#include "state/App.h"
#include "platform/Dialogs.h"
#include "ui/widgets/HistoryCombo.h"
#include "ui/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

using tools::SearchDialogState;

TfSrch::TfSrch(App& app, QWidget* parent)
    : FormDialog(QStringLiteral("TfSrch"), QStringLiteral("検索"), app.help(),
                 QStringLiteral("検索"), parent)
    , m_app(app)
{
    auto* gbStr = new QGroupBox(QStringLiteral("検索文字列(&T)"), this);
    cbStr = new HistoryCombo(gbStr);
    cbStr->setObjectName(QStringLiteral("cbStr"));
    cbStr->setMinimumContentsLength(24);
    (new QVBoxLayout(gbStr))->addWidget(cbStr);

    // At construction the items come from the default m_state; showAreaItems replaces them with
    // the real list on each load.
    optArea = new RadioGroup(QStringLiteral("検索範囲"), 2, m_state.areaItems(), this);
    optArea->setObjectName(QStringLiteral("optArea"));
    // Two items while extracting: the box keeps the size of three, so nothing below moves.
    optArea->setMinimumSize(optArea->sizeHint());
    gbArea = new QGroupBox(QStringLiteral("検索範囲"), this);
    gbArea->setObjectName(QStringLiteral("gbArea"));
    lblArea = new QLabel(gbArea);
    lblArea->setObjectName(QStringLiteral("lblArea"));
    (new QVBoxLayout(gbArea))->addWidget(lblArea);
    // Beside optArea while it is shown; in its place when the selection gives the range.
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(optArea);
    areaRow->addWidget(gbArea, 1);

    optCond = new RadioGroup(QStringLiteral("検索条件(&C)"), 3,
                             {QStringLiteral("="), QStringLiteral("含む"), QStringLiteral(">"),
                              QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")},
                             this);
    optCond->setObjectName(QStringLiteral("optCond"));
    optWay = new RadioGroup(QStringLiteral("検索方法"), 1,
                            {QStringLiteral("文字(&S)"), QStringLiteral("数値(&N)")}, this);
    optWay->setObjectName(QStringLiteral("optWay"));
    optCase =
        new RadioGroup(QStringLiteral("大小文字の区別"), 1,
                       {QStringLiteral("区別する(&B)"), QStringLiteral("区別しない(&O)")}, this);
    optCase->setObjectName(QStringLiteral("optCase"));
    auto* wayRow = new QHBoxLayout;
    wayRow->addWidget(optWay, 1);
    wayRow->addWidget(optCase, 1);
    optOut =
        new RadioGroup(QStringLiteral("検索結果"), 2,
                       {QStringLiteral("ポインタ移動(&M)"), QStringLiteral("行を抽出(&E)")}, this);
    optOut->setObjectName(QStringLiteral("optOut"));

    auto* controls = new QVBoxLayout;
    controls->addWidget(gbStr);
    controls->addLayout(areaRow);
    controls->addWidget(optCond);
    controls->addLayout(wayRow);
    controls->addWidget(optOut);
    // With OkCloses::ByTheForm, OK closes the dialog only when OKBtnClick, connected below, calls
    // accept.
    layOut(controls, Qt::Vertical, OkCloses::ByTheForm);

    connect(OKBtn, &QPushButton::clicked, this, &TfSrch::OKBtnClick);
    // idClicked passes the clicked button's id; optOutClick uses that id as the new
    // tools::SearchResult.
    connect(optWay->buttons(), &QButtonGroup::idClicked, this, &TfSrch::optWayClick);
    connect(optOut->buttons(), &QButtonGroup::idClicked, this, &TfSrch::optOutClick);
}

bool TfSrch::ask(SearchDialogState& state, QStringList& history)
{
    m_state = state;
    // m_history is valid only during ask, so OKBtnClick must run only while the dialog is shown.
    m_history = &history;
    // The history is loaded before load sets the edit text, so the saved text is what shows in the
    // combo.
    cbStr->setHistory(history);
    load();
    // While exec runs, OKBtnClick may already have stored the controls and updated the history.
    const bool ok = exec() == QDialog::Accepted;
    // The controls are the storage: a cancelled use keeps what was set too.
    store();
    m_history = nullptr;
    state = m_state;
    return ok;
}

void TfSrch::load()
{
    const SearchDialogState& d = m_state;
    cbStr->setEditText(d.cbStr);
    showAreaItems();
    // Only one source of the range is active: the area choices when areaShown, otherwise the
    // enabled label box.
    optArea->setVisible(d.areaShown);
    gbArea->setEnabled(!d.areaShown);
    lblArea->setText(d.lblArea);
    optCond->setIndex(d.optCond);
    optWay->setChoice(d.optWay);
    optCase->setChoice(d.optCase);
    // The case choice is enabled only for a text comparison, as optWayClick keeps it later.
    optCase->setEnabled(d.optWay == tools::CompareWay::Text);
    optOut->setChoice(d.optOut);
    cbStr->setFocus();
    cbStr->lineEdit()->selectAll();
}

void TfSrch::store()
{
    SearchDialogState& d = m_state;
    d.cbStr = cbStr->currentText();
    d.optArea = optArea->index();
    d.optCond = optCond->index();
    d.optWay = optWay->choice<tools::CompareWay>();
    d.optCase = optCase->choice<tools::LetterCase>();
    d.optOut = optOut->choice<tools::SearchResult>();
}

void TfSrch::showAreaItems()
{
    const QStringList items = m_state.areaItems();
    // An unchanged list is not rebuilt; the saved index is selected either way.
    if (optArea->items() != items)
        optArea->setItems(items);
    optArea->setIndex(m_state.optArea);
}

void TfSrch::optWayClick()
{
    // The case choice means nothing to a number comparison; its index stays.
    optCase->setEnabled(optWay->choice<tools::CompareWay>() == tools::CompareWay::Text);
}

void TfSrch::optOutClick(int out)
{
    // m_state.optOut is still the choice before the click.
    const tools::SearchResult before = m_state.optOut;
    // store copies optOut after the click, so the old value is put back first. setOptOut then sees
    // the change from the previous result kind to the new one, together with the other current
    // control values.
    store();
    m_state.optOut = before;
    m_state.setOptOut(tools::SearchResult(out));
    // The area choices may differ for the new result kind, so they are rebuilt and m_state.optArea
    // is reselected.
    showAreaItems();
}

void TfSrch::OKBtnClick()
{
    store();
    // An empty optional means the input passed the core's check; the history is passed because the
    // header says the text ends up at its top.
    if (const std::optional<QString> warning = tools::AcceptSearchDialog(m_state, *m_history)) {
        platform::Message message;
        message.icon = platform::Icon::Warning;
        message.text = *warning;
        m_app.dialogs().message(message);
        // Returning without accept keeps the dialog open with the user's values for correction.
        return;
    }
    accept();
}

} // namespace ui
