/*
 * Builds the ruled line dialog: five side boxes and a grid box, the line styles beside a painted
 * sample, and sixteen colour swatches with a number box. The colour is shown in three places that
 * are kept in step: the checked swatch, ColorNo's value and the sample's pen colour. A swatch
 * click, a change of number and Enter in the number box each update all three. load and store move
 * the sides, the grid flag, the style index and the colour between the controls and a
 * LineDialogState, and store reads the colour from ColorNo.
 */
#include "ui/dialogs/TfLine.h"

#include "print/Lines.h"
#include "ui/grid/CellLines.h"
#include "ui/widgets/SpinEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Style s is drawn at y = SampleTop + SampleStep * (s - 1), from x = SampleLeft to SampleRight.
constexpr int SampleTop = 22;
// With these values, style 1 is drawn at y 22, style 2 at y 47 and style 3 at y 72.
constexpr int SampleStep = 25;
constexpr int SampleLeft = 6;
constexpr int SampleRight = 60;

QToolButton* makeSwatch(int color, QWidget* parent)
{
    auto* swatch = new QToolButton(parent);
    swatch->setCheckable(true);
    swatch->setFixedSize(24, 24);
    // Colour i's name and RGB value come from print's tables, using the same i as the swatch's
    // button id.
    swatch->setToolTip(QString::fromUtf16(print::LineColorNames[std::size_t(color)]));
    swatch->setAccessibleName(swatch->toolTip());
    const QString rgb = QColor::fromRgb(print::LinePalette[std::size_t(color)]).name();
    // The chosen colour is framed thickly, as a colour grid marks its selection.
    swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }"
                                         "QToolButton:checked { border: 3px solid black; }"
                                         "QToolButton:focus { outline: 1px dotted black; }")
                              .arg(rgb));
    return swatch;
}

} // namespace

LineSample::LineSample(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pStyle"));
}

void LineSample::setColor(int color)
{
    // Only the low four bits are kept, so any int falls within the sixteen colours; for example,
    // 17 becomes 1.
    m_color = color & 15;
    update();
}

void LineSample::setBackground(const QColor& background)
{
    m_background = background;
    update();
}

QSize LineSample::sizeHint() const
{
    // The width, 60 + 6 = 66, leaves SampleLeft free on both sides of each line. The height allows
    // SampleTop above the first line and below the last, with SampleStep between lines.
    return {SampleRight + SampleLeft, SampleTop * 2 + SampleStep * (print::LineStyleCount - 1)};
}

void LineSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    for (int s = 1; s <= print::LineStyleCount; ++s) {
        const int y = SampleTop + SampleStep * (s - 1);
        // LinePen gives each style its own pen in the current colour; styles are numbered from 1
        // here, as LineStyles is indexed.
        painter.setPen(LinePen(s, m_color));
        painter.drawLine(SampleLeft, y, SampleRight, y);
    }
    painter.setPen(palette().color(QPalette::Mid));
    // The right and bottom edges are moved in by one pixel so that the frame is drawn inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TfLine::TfLine(platform::Help& help, QWidget* parent)
    : StateDialog(QStringLiteral("TfLine"), QStringLiteral("罫線"), help,
                  QStringLiteral("罫線設定"), parent)
{
    auto* controls = new QHBoxLayout;
    controls->addLayout(makeSides());
    controls->addWidget(makeStyles());
    controls->addWidget(makeColors());
    layOut(controls, Qt::Vertical);
    connect(optColor, &QButtonGroup::idClicked, this, &TfLine::selectColor);
    // Typing or stepping the number moves the swatch check and the sample colour. setChecked on a
    // swatch emits no idClicked, so selectColor is not entered again from here.
    connect(ColorNo, &QSpinBox::valueChanged, this, [this](int value) {
        if (QAbstractButton* swatch = optColor->button(value))
            swatch->setChecked(true);
        pStyle->setColor(value);
    });
    // The filter catches Enter in the number box; eventFilter handles it.
    ColorNo->installEventFilter(this);
}

/// The sides to set, and the grid's own lines.
QLayout* TfLine::makeSides()
{
    auto* gbSide = new QGroupBox(QStringLiteral("位置"), this);
    const QString sideCaptions[5] = {QStringLiteral("外枠(&O)"), QStringLiteral("左(&L)"),
                                     QStringLiteral("右(&R)"), QStringLiteral("上(&T)"),
                                     QStringLiteral("下(&B)")};
    auto* sides = new QVBoxLayout(gbSide);
    for (int i = 0; i < 5; ++i) {
        chkSide[i] = new QCheckBox(sideCaptions[i], gbSide);
        chkSide[i]->setObjectName(QStringLiteral("chkSide%1").arg(i));
        sides->addWidget(chkSide[i]);
    }
    chkGrid = new QCheckBox(QStringLiteral("格子表示(&G)"), this);
    chkGrid->setObjectName(QStringLiteral("chkGrid"));
    auto* left = new QVBoxLayout;
    left->addWidget(gbSide);
    left->addWidget(chkGrid);
    left->addStretch(1);
    return left;
}

/// The seven line styles beside their sample.
QWidget* TfLine::makeStyles()
{
    boxSel = new QGroupBox(QStringLiteral("種類(&S)"), this);
    boxSel->setObjectName(QStringLiteral("boxSel"));
    optStyle = new QButtonGroup(this);
    auto* styles = new QVBoxLayout;
    for (int s = 1; s <= print::LineStyleCount; ++s) {
        auto* button = new QRadioButton(QString::fromUtf16(print::LineStyles[std::size_t(s)].caption),
                                        boxSel);
        // Button ids run from 0, while captions and sample lines count styles from 1, so id 0 is
        // style 1.
        optStyle->addButton(button, s - 1);
        styles->addWidget(button);
    }
    pStyle = new LineSample(boxSel);
    // The sample is fixed at its size hint so the lines keep their spacing.
    pStyle->setFixedSize(pStyle->sizeHint());
    auto* styleRow = new QHBoxLayout(boxSel);
    styleRow->addLayout(styles);
    styleRow->addWidget(pStyle, 0, Qt::AlignTop);
    return boxSel;
}

/// The sixteen colours as a grid of swatches, and the colour's number.
QWidget* TfLine::makeColors()
{
    auto* gbColor = new QGroupBox(QStringLiteral("色(&C)"), this);
    optColor = new QButtonGroup(this);
    auto* swatches = new QGridLayout;
    swatches->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        QToolButton* swatch = makeSwatch(i, gbColor);
        optColor->addButton(swatch, i);
        // The swatches form a four by four grid; for example, colour 6 sits at row 1, column 2.
        swatches->addWidget(swatch, i / 4, i % 4);
    }
    ColorNo = new SpinEdit(0, 15, gbColor);
    ColorNo->setObjectName(QStringLiteral("ColorNo"));
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("番号:"), gbColor));
    number->addWidget(ColorNo, 1);
    auto* colors = new QVBoxLayout(gbColor);
    colors->addLayout(swatches);
    colors->addLayout(number);
    colors->addStretch(1);
    // The colour box's mnemonic goes to the grid's chosen colour.
    gbColor->setFocusProxy(optColor->button(0));
    return gbColor;
}

void TfLine::selectColor(int color)
{
    ColorNo->setValue(color);
    if (QAbstractButton* swatch = optColor->button(color))
        swatch->setChecked(true);
    pStyle->setColor(color);
}

int TfLine::color() const
{
    // No checked swatch gives -1, which is read as colour 0.
    return std::max(optColor->checkedId(), 0);
}

void TfLine::load(const print::LineDialogState& state)
{
    setWindowTitle(state.caption);
    for (int i = 0; i < 5; ++i)
        chkSide[i]->setChecked(state.chkSide[i]);
    chkGrid->setChecked(state.chkGrid);
    // The stored style is the 0-based button id; values out of range are moved to 0 or 6.
    if (QAbstractButton* button = optStyle->button(std::clamp(state.style, 0, 6)))
        button->setChecked(true);
    // selectColor sets all three colour views at once.
    selectColor(std::clamp(state.color, 0, 15));
}

void TfLine::store(print::LineDialogState& state)
{
    // A number typed into ColorNo and not yet left counts as well.
    ColorNo->interpretText();
    for (int i = 0; i < 5; ++i)
        state.chkSide[i] = chkSide[i]->isChecked();
    state.chkGrid = chkGrid->isChecked();
    // When no style is checked, 0 is stored.
    state.style = std::max(optStyle->checkedId(), 0);
    // The colour is read from the number box, which every swatch click also sets.
    state.color = ColorNo->value();
}

void TfLine::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The sample takes the parent's base colour, the ground the lines will be drawn on. Without a
    // parent, its background stays as it was.
    if (parentWidget())
        pStyle->setBackground(parentWidget()->palette().color(QPalette::Base));
    chkSide[0]->setFocus(Qt::OtherFocusReason);
}

bool TfLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ColorNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter takes the number typed to the colour grid and keeps the dialog open.
            ColorNo->interpretText();
            selectColor(ColorNo->value());
            ColorNo->selectAll();
            // Returning true stops the key event here, so neither the number box nor the dialog
            // receives it.
            return true;
        }
    }
    return StateDialog::eventFilter(watched, event);
}

} // namespace ui
