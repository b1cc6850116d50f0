// The sort, column heading and column format dialogs as the user meets them through their
// commands: what they show, what they keep, the keys, and what OK does to the grid.
#include "DialogWindowFixture.h"
#include "ModalBoxes.h"
#include "ui/widgets/SpinEdit.h"
#include "ui/dialogs/TfCName.h"
#include "ui/dialogs/TfColSet.h"
#include "ui/dialogs/TfSort.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace Qt::StringLiterals;
using commands::CommandId;

/// What identifies the control with the focus: its name, or a button's caption.
QString focusName(QDialog* d)
{
    // focusWidget() is the child that holds or last held the focus inside the dialog; with none
    // the result is an empty string.
    QWidget* w = d->focusWidget();
    if (!w)
        return QString();
    // A button with no object name is told apart by its caption, mnemonic included, so a radio
    // item reports as u"文字(&S)" while a named button such as OKBtn reports its name.
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && w->objectName().isEmpty())
        return button->text();
    return w->objectName();
}

/// Replaces a spin edit's text as typing over its selection does.
void retype(ui::SpinEdit* spin, const QString& text)
{
    // The focus comes first so that the key or input-method events go to the spin edit, and the
    // selection makes the new text replace the old instead of being inserted into it.
    spin->setFocus();
    spin->selectAll();
    if (text.isEmpty()) {
        // Delete on the selected text leaves the field empty, which is how the empty cases of the
        // range test are typed.
        QTest::keyClick(spin, Qt::Key_Delete);
    } else if (text.front().unicode() < 0x80) {
        QTest::keyClicks(spin, text);
    } else {
        // Full-width digits arrive from an input method.
        QInputMethodEvent commit;
        // The commit string replaces the selection as a finished input-method composition would.
        commit.setCommitString(text);
        QApplication::sendEvent(spin, &commit);
    }
}

// Adds two helpers to the dialog fixture: one reads the grid's column captions, the other sets a
// column's stored format directly.
class ColumnDialogsTest : public DialogWindowTest {
protected:
    // Model sections count from 0 and sheet columns from 1, so column c is section c - 1; a
    // caption looks like u"A.Name".
    QString heading(int c) { return grid()->model()->headerData(c - 1, Qt::Horizontal).toString(); }
    /// Sets a column's format as a worksheet file would.
    void setFormat(int c, int wid, int shosu, int comma, int align)
    {
        // A reference, so the four fields are changed in ColFormat itself; ColFormat is indexed by
        // the sheet's column number.
        core::column_type& format = sheet().ColFormat[c];
        format.wid = wid;
        format.shosu = shosu;
        format.comma = comma;
        format.align = align;
        // After the fields are set, the column format is built and every row up to LastRow is
        // shown again, so the grid's texts follow the new format before a dialog or a check reads
        // them.
        sheet::BuildColumnFormat(app(), c);
        for (int r = 1; r <= sheet().LastRow; ++r)
            sheet::ShowCell(app(), c, r);
    }
};

// The first run reads what the dialog shows, picks the second item of both groups and cancels. The
// second run, from another cell, proves that the cancelled choices were still kept.
TEST_F(ColumnDialogsTest, SortDialogShowsTheKeyAndRowsAndKeepsItsChoices)
{
    enter(2, 3, u"b"_s);
    enter(2, 4, u"a"_s);
    go(2, 3);
    // From B3, one step right and seven down gives B3:C10; the dialog names the left column B as
    // the key and rows 3 to 10.
    extendSelection(1, 7); // B3:C10
    QString caption;
    QString area;
    QStringList groups;
    QString focus;
    run(CommandId::Sort, {in<ui::TfSort>([&](ui::TfSort* d) {
            caption = d->windowTitle();
            area = d->lblArea->text();
            // Each group becomes one string, title:items:checked item, so that both groups are
            // compared in a single expectation.
            for (ui::RadioGroup* g : {d->optWay, d->optSeq})
                groups << g->title() + u':' + g->items().join(u'|') + u':' + checked(g);
            focus = focusName(d);
            // The help click is recorded by the fake help service and checked after the run.
            d->HelpBtn->click();
            d->optWay->button(1)->click();
            d->optSeq->button(1)->click();
            d->CancelBtn->click();
        })});
    EXPECT_EQ(caption, u"並べ替え");
    EXPECT_EQ(area, u"キー = B列 ， 行 3 ～ 10");
    EXPECT_EQ(
        groups,
        (QStringList{u"方法:文字(&S)|数値(&N):文字(&S)"_s, u"順序:昇順(&A)|降順(&D):昇順(&A)"_s}));
    EXPECT_EQ(focus, u"文字(&S)");
    EXPECT_EQ(fakes.help.calls, QStringList{u"keyword:ソート"_s});
    // Cancelled: nothing moved.
    EXPECT_EQ(shown(2, 3), u"b");
    // The completion message only appears after a sort has run, so its absence shows that Cancel
    // sorted nothing.
    EXPECT_NE(panel(1), u"並べ替え終了.");

    // With no block extended, the area shrinks to the single cell A1.
    go(1, 1);
    QStringList kept;
    run(CommandId::Sort, {in<ui::TfSort>([&](ui::TfSort* d) {
            area = d->lblArea->text();
            kept << checked(d->optWay) << checked(d->optSeq);
            d->CancelBtn->click();
        })});
    EXPECT_EQ(area, u"キー = A列 ， 行 1 ～ 1");
    // The choices made before the earlier Cancel are the ones checked on reopening.
    EXPECT_EQ(kept, (QStringList{u"数値(&N)"_s, u"降順(&D)"_s}));
}

TEST_F(ColumnDialogsTest, EnterSortsByTheChosenMethodAndOrder)
{
    // The numbers are chosen so that text order and numeric order differ: descending as texts
    // gives 7, 5, 30, 100, while descending as numbers gives 100, 30, 7, 5.
    const QStringList names = {u"x"_s, u"y"_s, u"z"_s, u"w"_s};
    const QStringList numbers = {u"5"_s, u"30"_s, u"100"_s, u"7"_s};
    for (int r = 1; r <= 4; ++r) {
        enter(1, r, names[r - 1]);
        enter(2, r, numbers[r - 1]);
    }
    go(2, 1);
    // From B1, three steps down select B1:B4, so column B is the key; the names in column A are
    // expected to travel with their rows.
    extendSelection(0, 3);
    run(CommandId::Sort, {in<ui::TfSort>([&](ui::TfSort* d) {
            d->optWay->button(1)->click();
            d->optSeq->button(1)->click();
            // Return on whatever control has the focus reaches OK because OK is the default
            // button.
            QTest::keyClick(d->focusWidget(), Qt::Key_Return); // OK is the default
        })});
    // As numbers, not as texts (which would put 7 and 5 first).
    QStringList rows;
    for (int r = 1; r <= 4; ++r)
        rows << shown(1, r) + u' ' + shown(2, r);
    // Traced: 100 (z), 30 (y), 7 (w), 5 (x), each name still beside its number.
    EXPECT_EQ(rows, (QStringList{u"z 100"_s, u"y 30"_s, u"w 7"_s, u"x 5"_s}));
    EXPECT_EQ(panel(1), u"並べ替え終了.");
}

TEST_F(ColumnDialogsTest, HeadingDialogNamesTheColumnsFromTheRowTyped)
{
    enter(1, 1, u"Name"_s);
    go(1, 3);
    QString caption;
    QStringList labels;
    // The focus is recorded twice: when the dialog opens and after Enter in the row field.
    QStringList focus; // on opening, after Enter in the row field
    bool openAfterEnter = false;
    run(CommandId::ColumnHeadings, {in<ui::TfCName>([&](ui::TfCName* d) {
            caption = d->windowTitle();
            for (QLabel* label : d->findChildren<QLabel*>())
                labels << label->text();
            // The row field opens at 0, which the label explains as headings hidden.
            labels << d->txtCname->text();
            focus << focusName(d);
            d->HelpBtn->click();
            // Typing 1 and pressing Enter moves the focus to OKBtn without closing the dialog; the
            // second Return, on OK, accepts.
            retype(d->txtCname, u"1"_s);
            QTest::keyClick(d->txtCname, Qt::Key_Return);
            focus << focusName(d);
            openAfterEnter = d->isVisible();
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        })});
    EXPECT_EQ(caption, u"列見出しの設定");
    EXPECT_EQ(labels, (QStringList{u"列の見出しの行を指定します．"_s, u"(0 = 非表示)"_s, u"0"_s}));
    EXPECT_EQ(focus, (QStringList{u"txtCname"_s, u"OKBtn"_s}));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(fakes.help.calls, QStringList{u"keyword:列見出し"_s});
    // With heading row 1, each caption is the column letter, a dot and the text of that column's
    // cell in row 1; B1 is empty, so B shows only u"B.".
    EXPECT_EQ(heading(1), u"A.Name");
    EXPECT_EQ(heading(2), u"B.");
    EXPECT_EQ(panel(1), u"列名表示の設定 終了.");

    // Escape and Cancel change nothing, whatever was typed.
    for (const bool escape : {true, false}) {
        QString shownRow;
        // Cleared first, so a Modified flag still false afterwards shows that the cancelled dialog
        // changed nothing.
        sheet().Modified = false;
        run(CommandId::ColumnHeadings, {in<ui::TfCName>([&](ui::TfCName* d) {
                shownRow = d->txtCname->text();
                retype(d->txtCname, u"0"_s);
                if (escape)
                    QTest::keyClick(d->txtCname, Qt::Key_Escape);
                else
                    d->CancelBtn->click();
            })});
        // The field reopens at the row accepted by the earlier OK.
        EXPECT_EQ(shownRow, u"1");
        EXPECT_EQ(heading(1), u"A.Name");
        EXPECT_FALSE(sheet().Modified);
    }
}

TEST_F(ColumnDialogsTest, FormatDialogIsFilledFromTheLeftColumnAndSetsEverySelectedColumn)
{
    enter(2, 1, u"1234567.891"_s);
    enter(4, 1, u"1234567.891"_s);
    // With the default format, the number is shown rounded to a whole number with separators and a
    // leading blank.
    EXPECT_EQ(shownRaw(2, 1), u" 1,234,568");
    // Column B gets width 12 and the stored codes -1, -2 and 2. C gets other values, so the dialog
    // must be shown to follow only the left column of the block.
    setFormat(2, 12, -1, -2, 2);
    setFormat(3, 5, 3, 0, 1);
    go(2, 1);
    // From B1, two steps right select B1:D1, so columns B to D are set together.
    extendSelection(2, 0); // B..D
    QString caption;
    QStringList filled;
    QString focus;
    run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
            caption = d->windowTitle();
            filled << d->txtWidth->text() << d->txtPoint->text()
                   << QString::number(d->chkComma->isChecked())
                   << QString::number(d->chkYen->isChecked()) << checked(d->optAlign);
            focus = focusName(d);
            d->HelpBtn->click();
            // New values: width 10 and two decimals. Then the Yen box is unticked before the
            // separator box, leaving both off, and the left alignment item is picked.
            retype(d->txtWidth, u"10"_s);
            retype(d->txtPoint, u"2"_s);
            d->chkYen->click();
            d->chkComma->click();
            d->optAlign->button(0)->click();
            d->OKBtn->click();
        })});
    EXPECT_EQ(caption, u"B列～D列の設定");
    EXPECT_EQ(filled, (QStringList{u"12"_s, u"0"_s, u"1"_s, u"1"_s, u"中央(&C)"_s}));
    EXPECT_EQ(focus, u"txtWidth");
    EXPECT_EQ(fakes.help.calls, QStringList{u"keyword:列の表示形式"_s});
    // Two decimals, no separators, for D as for B, whatever C held.
    EXPECT_EQ(shownRaw(2, 1), u"1234567.89");
    EXPECT_EQ(shownRaw(4, 1), u"1234567.89");
    for (int c : {3, 4})
        EXPECT_EQ(grid()->columnWidth(c - 1), grid()->columnWidth(1)) << c;
    // Width 10 matches column A, which the test takes to be at the default width of 10.
    EXPECT_EQ(grid()->columnWidth(1), grid()->columnWidth(0)) << "width 10, as column A";
    EXPECT_EQ(panel(1), u"列の設定 終了.");

    // Moving collapses the block, so the caption names the single column C.
    go(3, 1);
    run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
            caption = d->windowTitle();
            d->CancelBtn->click();
        })});
    EXPECT_EQ(caption, u"C列の設定");
}

TEST_F(ColumnDialogsTest, YenBoxChecksTheSeparatorsOnceAndShowsTheYenSign)
{
    enter(1, 1, u"1234567"_s);
    go(1, 1);
    QString yenCaption;
    QStringList boxes;
    QList<bool> comma; // after each click of the Yen box
    run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
            yenCaption = d->chkYen->text();
            // The separator box is unticked first, so that the Yen click has to tick it again.
            d->chkComma->click(); // unchecked
            // The next message box is queued to be answered with OK; its text is kept in
            // information for the check below.
            const auto information = answerNextBox(u"OK"_s);
            d->chkYen->click();
            comma << d->chkComma->isChecked();
            boxes << information->text;
            // Unticking Yen leaves the separator box as it was.
            d->chkYen->click(); // off: nothing to say
            comma << d->chkComma->isChecked();
            // Ticked again while the separators are already on: only one box text is recorded in
            // all.
            d->chkYen->click(); // on again, the separators already on
            comma << d->chkComma->isChecked();
            d->OKBtn->click();
        })});
    EXPECT_EQ(yenCaption, u"\"\\\" を付ける(&\\)");
    EXPECT_EQ(boxes, QStringList{u"\\を付ける時は必ず3桁毎に','が入ります."_s});
    EXPECT_EQ(comma, (QList<bool>{true, true, true}));
    // The Yen sign and the separators both show in the cell.
    EXPECT_EQ(shownRaw(1, 1), u"¥1,234,567");
}

TEST_F(ColumnDialogsTest, RightAlignmentIsTheLastItemAndStaysSelected)
{
    enter(1, 1, u"ab"_s);
    const struct {
        int item;
        QString display;
        int align; // as the worksheet file keeps it
    } cases[] = {{2, u"        ab"_s, 1}, {1, u"    ab"_s, 2}, {0, u"ab"_s, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Every pass returns to A1 so that the dialog acts on column A.
        go(1, 1);
        QString item;
        run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
                item = d->optAlign->items()[c.item];
                d->optAlign->button(c.item)->click();
                d->OKBtn->click();
            })});
        EXPECT_EQ(shownRaw(1, 1), c.display);
        // ColFormat[1] is column A.
        EXPECT_EQ(sheet().ColFormat[1].align, c.align);
        QString reopened;
        run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
                reopened = checked(d->optAlign);
                d->CancelBtn->click();
            })});
        // The item picked before OK is the one checked when the dialog is opened again.
        EXPECT_EQ(reopened, item);
    }
}

TEST_F(ColumnDialogsTest, TypedNumbersComeIntoRangeWhenTheFieldIsLeft)
{
    const struct {
        bool width; // txtWidth 1..255, else txtPoint 0..16
        QString typed;
        QString kept;
    } cases[] = {
        {true, u"300"_s, u"255"_s}, {true, u"0"_s, u"1"_s},     {true, QString(), u"1"_s},
        {true, u"-"_s, u"1"_s},     {true, u"３０"_s, u"30"_s}, {false, u"17"_s, u"16"_s},
        {false, QString(), u"0"_s},
    };
    go(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString afterEnter;
        QString next;
        run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
                ui::SpinEdit* field = c.width ? d->txtWidth : d->txtPoint;
                // Enter leaves the field, which brings its number into range, and moves the focus
                // to the next control.
                retype(field, c.typed);
                QTest::keyClick(field, Qt::Key_Return);
                afterEnter = field->text();
                next = focusName(d);
                // Cancel discards each case, so every pass opens on the same stored format.
                d->CancelBtn->click();
            })});
        EXPECT_EQ(afterEnter, c.kept);
        EXPECT_EQ(next, c.width ? u"txtPoint"_s : u"chkComma"_s);
    }
    // A number typed is taken by OK while the field still has the focus.
    run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
            // OK is clicked while the focus is still in the width field, and the clamped 255 is
            // still what gets stored.
            retype(d->txtWidth, u"300"_s);
            d->OKBtn->click();
        })});
    QString reopened;
    run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
            reopened = d->txtWidth->text();
            d->CancelBtn->click();
        })});
    EXPECT_EQ(reopened, u"255");
    EXPECT_EQ(sheet().ColFormat[1].wid, 255);
    // A width of 255 makes column A more than twenty times wider than column B at its default
    // width.
    EXPECT_GT(grid()->columnWidth(0), 20 * grid()->columnWidth(1));
}

TEST_F(ColumnDialogsTest, EnterWalksTheControlsAndEscapeCancels)
{
    enter(1, 1, u"1234567.891"_s);
    go(1, 1);
    QStringList walk;
    run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
            // The centre item is checked first, so the Enter walk's stop in the alignment group is
            // on that item.
            d->optAlign->button(1)->click();
            d->txtWidth->setFocus();
            walk << focusName(d);
            // Five Returns trace txtWidth, then txtPoint, chkComma, chkYen, the centre item and
            // OKBtn.
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
                walk << focusName(d);
            }
            // Three decimals are typed, then Return on the focused OK accepts them; A1 then shows
            // "1,234,567.891".
            retype(d->txtPoint, u"3"_s);
            d->OKBtn->setFocus();
            QTest::keyClick(d->OKBtn, Qt::Key_Return);
        })});
    EXPECT_EQ(walk,
              (QStringList{u"txtWidth"_s, u"txtPoint"_s, u"chkComma"_s, u"chkYen"_s, u"中央(&C)"_s,
                           u"OKBtn"_s}));
    EXPECT_EQ(shownRaw(1, 1), u"1,234,567.891") << "Enter on OK takes the decimals";

    // Escape in the decimals field closes the dialog without changing the cell or setting
    // Modified.
    sheet().Modified = false;
    run(CommandId::ColumnFormat, {in<ui::TfColSet>([&](ui::TfColSet* d) {
            retype(d->txtPoint, u"0"_s);
            QTest::keyClick(d->txtPoint, Qt::Key_Escape);
        })});
    EXPECT_EQ(shownRaw(1, 1), u"1,234,567.891");
    EXPECT_FALSE(sheet().Modified);
}

} // namespace
