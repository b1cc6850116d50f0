/*
 * Builds the page layout dialog and runs it over a PageLayout. ask loads the layout, offers Print
 * only when printing is allowed, runs the dialog modally, and stores every control back whatever
 * the answer. Margins and the first page number are kept as text and are clamped into the spin
 * boxes' ranges on load; header fonts are held in m_fonts until they are stored. The font button
 * works on the header or footer box that last had the focus, which the application's focus signal
 * and window activation record in m_selectedBox. The Print button closes the dialog with its own
 * result code.
 */
#include "ui/dialogs/TfLay.h"

#include "ui/dialogs/HeaderFontDialog.h"
#include "ui/widgets/SpinEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

namespace {

int marginValue(const QString& text)
{
    // Text that is not a number reads as 0, and numbers outside the margin boxes' 0 to 1000 are
    // moved to the nearest end, so "1500" becomes 1000.
    return std::clamp(text.toInt(), 0, 1000);
}

} // namespace

TfLay::TfLay(platform::Help& help, QWidget* parent)
    : FormDialog(QStringLiteral("TfLay"), QStringLiteral("ページレイアウトの設定"), help,
                 QStringLiteral("ページ設定"), parent)
{
    auto* controls = new QVBoxLayout;
    controls->addLayout(makePageGroup());
    controls->addWidget(makeHeaderGroup());
    btnPrint = new QPushButton(QStringLiteral("印刷(&P)"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    // Keeps the Print button from becoming the dialog's default button when it gets the focus.
    btnPrint->setAutoDefault(false);
    layOut(controls, Qt::Vertical)->insertWidget(0, btnPrint);

    // The dialog's result is then the Print answer's value, which ask tells apart from Accepted
    // and Rejected.
    connect(btnPrint, &QPushButton::clicked, this, [this] { done(int(platform::LayoutAnswer::Print)); });
    connect(btnFont, &QPushButton::clicked, this, &TfLay::btnFontClick);
    // Focus changes from anywhere in the application arrive here; focusChanged ignores those that
    // are not inside this dialog while it is visible.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
}

/// The margins, the first page number, grid printing and the print area.
QLayout* TfLay::makePageGroup()
{
    auto* gbMargin = new QGroupBox(QStringLiteral("余白 (mm)"), this);
    auto* margins = new QGridLayout(gbMargin);
    const QString marginCaptions[4] = {QStringLiteral("上:"), QStringLiteral("下:"),
                                       QStringLiteral("左:"), QStringLiteral("右:")};
    for (int i = 0; i < 4; ++i) {
        txtOfs[i] = new SpinEdit(0, 1000, gbMargin);
        // The boxes are named txtOfs1 to txtOfs4 after the layout's fields and fill a two by two
        // grid: i / 2 gives the row and i % 2 gives the label and box columns, so i = 3, the right
        // margin, sits in row 1, columns 2 and 3.
        txtOfs[i]->setObjectName(QStringLiteral("txtOfs%1").arg(i + 1));
        auto* label = new QLabel(marginCaptions[i], gbMargin);
        label->setBuddy(txtOfs[i]);
        margins->addWidget(label, i / 2, (i % 2) * 2);
        margins->addWidget(txtOfs[i], i / 2, (i % 2) * 2 + 1);
    }

    txtTop = new SpinEdit(0, 10000, this);
    txtTop->setObjectName(QStringLiteral("txtTop"));
    auto* topLabel = new QLabel(QStringLiteral("先頭ページ番号(&N)"), this);
    topLabel->setBuddy(txtTop);
    chkGrid = new QCheckBox(QStringLiteral("格子印刷(&G)"), this);
    chkGrid->setObjectName(QStringLiteral("chkGrid"));
    auto* pages = new QGridLayout;
    pages->addWidget(topLabel, 0, 0);
    pages->addWidget(txtTop, 0, 1);
    pages->addWidget(chkGrid, 1, 0, 1, 2);
    pages->setColumnStretch(2, 1);
    lblArea = new QLabel(this);
    lblArea->setObjectName(QStringLiteral("lblArea"));
    auto* top = new QHBoxLayout;
    top->addWidget(gbMargin);
    auto* right = new QVBoxLayout;
    right->addLayout(pages);
    right->addWidget(lblArea);
    right->addStretch(1);
    top->addLayout(right, 1);

    return top;
}

/// The six header and footer boxes and their font button.
QWidget* TfLay::makeHeaderGroup()
{
    auto* gbHeader = new QGroupBox(QStringLiteral("ヘッダー・フッター"), this);
    auto* boxes = new QGridLayout(gbHeader);
    const QString columns[3] = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
    for (int i = 0; i < 3; ++i)
        boxes->addWidget(new QLabel(columns[i], gbHeader), 0, i + 1, Qt::AlignHCenter);
    boxes->addWidget(new QLabel(QStringLiteral("ヘッダー:"), gbHeader), 1, 0);
    boxes->addWidget(new QLabel(QStringLiteral("フッター:"), gbHeader), 2, 0);
    for (int k = 0; k < 6; ++k) {
        txtHdr[k] = new QLineEdit(gbHeader);
        txtHdr[k]->setObjectName(QStringLiteral("txtHdr%1").arg(k + 1));
        txtHdr[k]->setMinimumWidth(150);
        // k from 0 to 2 fills row 1, the headers, and k from 3 to 5 fills row 2, the footers; k %
        // 3 chooses left, centre or right.
        boxes->addWidget(txtHdr[k], 1 + k / 3, 1 + k % 3);
    }
    btnFont = new QPushButton(QStringLiteral("フォント(&M)"), gbHeader);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnFont->setAutoDefault(false);
    auto* note = new QLabel(QStringLiteral("日付：&D，和暦：&J，時刻：&T，ページ番号：&P\n"
                                           "ファイル名：&F，セル番地：&C??"),
                            gbHeader);
    note->setTextFormat(Qt::PlainText);
    note->setObjectName(QStringLiteral("lblNote"));
    boxes->addWidget(note, 3, 1, 1, 2);
    boxes->addWidget(btnFont, 3, 3, Qt::AlignRight | Qt::AlignTop);

    return gbHeader;
}

platform::LayoutAnswer TfLay::ask(print::PageLayout& layout, bool canPrint)
{
    load(layout);
    btnPrint->setEnabled(canPrint);
    const int result = exec();
    store(layout);
    // Print's own code is tested first, because it comes back through the same result value as
    // Accepted and Rejected.
    if (result == int(platform::LayoutAnswer::Print))
        return platform::LayoutAnswer::Print;
    return result == QDialog::Accepted ? platform::LayoutAnswer::Ok : platform::LayoutAnswer::Cancel;
}

void TfLay::load(const print::PageLayout& layout)
{
    const QString* margins[4] = {&layout.txtOfs1, &layout.txtOfs2, &layout.txtOfs3, &layout.txtOfs4};
    for (int i = 0; i < 4; ++i)
        txtOfs[i]->setValue(marginValue(*margins[i]));
    txtTop->setValue(std::clamp(layout.txtTop.toInt(), 0, 10000));
    chkGrid->setChecked(layout.chkGrid);
    // The fonts are copied before the boxes are filled, because showBoxFont reads from this copy.
    m_fonts = layout.hdrFont;
    for (int k = 0; k < 6; ++k) {
        txtHdr[k]->setText(layout.txtHdr[std::size_t(k)]);
        showBoxFont(k);
    }
    lblArea->setText(layout.printAreaLabel);
    // No box counts as selected until one gets the focus, so at first the font button does
    // nothing.
    m_selectedBox = 0;
    txtOfs[0]->setFocus(Qt::OtherFocusReason);
}

void TfLay::store(print::PageLayout& layout) const
{
    QString* margins[4] = {&layout.txtOfs1, &layout.txtOfs2, &layout.txtOfs3, &layout.txtOfs4};
    for (int i = 0; i < 4; ++i) {
        // A number typed and not yet confirmed is taken in before the value is read.
        txtOfs[i]->interpretText();
        *margins[i] = QString::number(txtOfs[i]->value());
    }
    txtTop->interpretText();
    layout.txtTop = QString::number(txtTop->value());
    layout.chkGrid = chkGrid->isChecked();
    for (int k = 0; k < 6; ++k)
        layout.txtHdr[std::size_t(k)] = txtHdr[k]->text();
    layout.hdrFont = m_fonts;
}

void TfLay::showBoxFont(int k)
{
    const print::HeaderFont& font = m_fonts[std::size_t(k)];
    txtHdr[k]->setFont(HeaderQFont(font));
    QPalette p = txtHdr[k]->palette();
    p.setColor(QPalette::Text, HeaderColor(font));
    // The base is set to white beneath the chosen text colour, whatever the current style's own
    // base is.
    p.setColor(QPalette::Base, Qt::white);
    txtHdr[k]->setPalette(p);
}

void TfLay::btnFontClick()
{
    // 0 means that no header or footer box has had the focus since load, or that the page number
    // box had it last.
    if (m_selectedBox == 0)
        return;
    const int k = m_selectedBox - 1;
    HeaderFontDialog dialog(m_fonts[std::size_t(k)], this);
    if (dialog.exec() == QDialog::Accepted) {
        m_fonts[std::size_t(k)] = dialog.selected();
        showBoxFont(k);
    }
    // The focus returns to the box whether or not the font was changed, so that box stays the
    // selected one.
    txtHdr[k]->setFocus(Qt::OtherFocusReason);
}

void TfLay::focusChanged(QWidget* now)
{
    // The font dialog is a separate window, so focus moving into it leaves the selection unchanged
    // and the box is still selected when the focus comes back.
    if (!isVisible() || !now || now->window() != this)
        return;
    for (int k = 0; k < 6; ++k)
        if (now == txtHdr[k]) {
            m_selectedBox = k + 1;
            return;
        }
    // Only the page number box, or a child of it, clears the selection. Other controls, the font
    // button among them, leave it alone, so clicking the button still finds the last box.
    if (now == txtTop || now->parentWidget() == txtTop)
        m_selectedBox = 0;
}

bool TfLay::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // Back in the dialog: the box with the focus, if any, is the selected one.
        m_selectedBox = 0;
        for (int k = 0; k < 6; ++k)
            if (txtHdr[k]->hasFocus())
                m_selectedBox = k + 1;
    }
    return QDialog::event(e);
}

} // namespace ui
