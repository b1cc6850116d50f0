/*
 * Shows the prepared print preview in a modal window laid over the main window. PreviewBox paints
 * the current page by handing a PreviewTarget to the print engine, which divides printer pixels by
 * App::printing.preview.PreviewScale. A scale of exactly 1 is the 1:1 mode: the page sits at (10,
 * 10) in the grey panel, and two scroll bars move it by their values. Any other scale fits the box
 * into the panel and centres it. Resizes of the panel, caught by the event filter, and a changed
 * page layout re-place the box by the same rule.
 */
#include "ui/print/TfPviw.h"

#include "commands/Commands.h"
#include "state/App.h"
#include "platform/Help.h"
#include "platform/Printer.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "platform/qt/DialogFlags.h"
#include "platform/qt/QtTextMeasure.h"
#include "print/Preview.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <optional>

namespace ui {

namespace {

using commands::CommandId;

/// The page drawing of the print engine on the paint box: printer pixels divided by the
/// scale and truncated toward zero.
class PreviewTarget : public platform::OutputTarget {
public:
    // A scale of zero or below counts as 1 and a grid size of zero or below as the default points,
    // so the divisions below never divide by zero.
    PreviewTarget(QPainter& painter, float scale, int gridPoints, int rowHeight)
        : m_painter(painter)
        , m_scale(scale > 0 ? scale : 1)
        , m_gridPoints(gridPoints > 0 ? gridPoints : platform::DefaultFontPoints)
        , m_rowHeight(rowHeight)
    {
    }

    void setFont(const platform::PrintFont& font) override
    {
        QFont f = platform::GridQFont({font.name, font.size, font.bold, font.italic});
        f.setUnderline(font.underline);
        // As high as the printed rows, in proportion to the grid font.
        const int points = font.size > 0 ? font.size : platform::DefaultFontPoints;
        // Example: row height 42, a 10-point font, a 10-point grid and scale 4 give 40 * 10 / 10 /
        // 4 = 10 pixels. A small row or a large scale that comes to 0 is raised to 1.
        const int pixels = int(double(m_rowHeight - 2) * points / m_gridPoints / m_scale);
        f.setPixelSize(std::max(1, pixels));
        m_painter.setFont(f);
        // The colour is kept for drawText, which sets it before each string because drawLine
        // leaves the line pen on the painter.
        m_textColor = QColor(QRgb(font.rgb));
    }

    void setPen(platform::PrintPen style, int width, std::uint32_t rgb) override
    {
        // Widths are scaled like coordinates, so a 3-pixel printer line at scale 4 becomes 0 and
        // is drawn 1 pixel wide. FlatCap keeps line ends from reaching past their endpoints.
        m_pen = QPen(QColor(QRgb(rgb)), std::max(1, scaled(width)), penStyle(style),
                     Qt::FlatCap);
    }

    void drawText(int x, int y, const QString& text) override
    {
        m_painter.setPen(m_textColor);
        // The ascent is added to the scaled y, so the engine's y is treated as the top of the text
        // rather than its baseline.
        platform::DrawHalfWidthYen(
            m_painter, QPointF(scaled(x), scaled(y) + m_painter.fontMetrics().ascent()), text);
    }

    void drawLine(int x1, int y1, int x2, int y2) override
    {
        m_painter.setPen(m_pen);
        m_painter.drawLine(scaled(x1), scaled(y1), scaled(x2), scaled(y2));
    }

private:
    // Truncates toward zero. With scale 2.5, 7 becomes int(2.8) = 2 and -7 becomes -2.
    int scaled(int v) const { return int(double(v) / double(m_scale)); }

    static Qt::PenStyle penStyle(platform::PrintPen style)
    {
        switch (style) {
        case platform::PrintPen::Solid: return Qt::SolidLine;
        case platform::PrintPen::Dash: return Qt::DashLine;
        case platform::PrintPen::Dot: return Qt::DotLine;
        case platform::PrintPen::DashDot: return Qt::DashDotLine;
        case platform::PrintPen::DashDotDot: return Qt::DashDotDotLine;
        }
        // Reached only for a value outside the listed enumerators; such a pen draws solid.
        return Qt::SolidLine;
    }

    QPainter& m_painter;
    float m_scale;
    int m_gridPoints;
    int m_rowHeight;
    QPen m_pen;
    QColor m_textColor = Qt::black;
};

} // namespace

PreviewBox::PreviewBox(App& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("P"));
    // Qt does not clear the box before paintEvent, so paintEvent paints the page white itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewBox::paintEvent(QPaintEvent*)
{
    const print::PreviewState& p = m_app.printing.preview;
    const float scale = p.PreviewScale > 0 ? p.PreviewScale : 1;
    QPainter painter(this);
    // The white fill has the page's scaled size with the same truncation FitPreview uses for the
    // box, so it covers the whole box when fitted and at 1:1.
    painter.fillRect(QRect(0, 0, int(float(p.layout.g.PhysWidth) / scale),
                           int(float(p.layout.g.PhysHeight) / scale)),
                     Qt::white);
    // The sheet's font size and the layout's row height let the target size every font in
    // proportion to the printed rows.
    PreviewTarget target(painter, scale, m_app.sheet.FontSize, p.layout.g.RowHeight);
    print::PaintPreview(m_app, target);
}

TfPviw::TfPviw(App& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("TfPviw"));
    platform::SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeButtonBar());
    layout->addWidget(makePanel(), 1);
    layout->addWidget(makeStatusBar());
    connectButtons();

    // 1:1 stays from the last opening, scroll bars and all.
    if (m_app.printing.preview.PreviewScale == 1)
        showActualSize();
}

/// The row of page, zoom, print, layout, close and help buttons.
QWidget* TfPviw::makeButtonBar()
{
    // The button row never makes the window wider than the main window it covers; in a
    // narrow window the last buttons are cut off.
    auto* bar = new QWidget(this);
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(2);
    const auto button = [&](const char* name, const QString& caption, const QString& hint,
                            std::optional<QStyle::StandardPixmap> icon = std::nullopt) {
        auto* b = new QPushButton(caption, bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // Not auto-default, so Enter does not press whichever button last had focus.
        b->setAutoDefault(false);
        // The buttons without a word of their own show what they do as a picture.
        if (icon)
            b->setIcon(style()->standardIcon(*icon, nullptr, b));
        buttons->addWidget(b);
        return b;
    };
    btnEnd = button("btnEnd", QStringLiteral("(&E)"), QStringLiteral("最終ページ"),
                    QStyle::SP_MediaSkipForward);
    btnNext = button("btnNext", QStringLiteral("次(&N)"), QStringLiteral("次ページ"));
    btnPrev = button("btnPrev", QStringLiteral("前(&P)"), QStringLiteral("前ページ"));
    btnTop = button("btnTop", QStringLiteral("(&B)"), QStringLiteral("先頭ページ"),
                    QStyle::SP_MediaSkipBackward);
    btnSize = button("btnSize", QStringLiteral("拡(&Z)"), QStringLiteral("拡大/縮小"));
    btnPrint = button("btnPrint", QStringLiteral("印(&T)..."), QStringLiteral("印刷"));
    btnSet = button("btnSet", QStringLiteral("設(&S)..."), QStringLiteral("ページ設定"));
    btnClose = button("btnClose", QStringLiteral("閉(&C)"), QStringLiteral("閉じる"));
    btnHelp = button("btnHelp", QStringLiteral("(&H)"), QStringLiteral("ヘルプ"),
                     QStyle::SP_TitleBarContextHelpButton);
    // The stretch keeps the buttons packed at the left when the window is wider than their row.
    buttons->addStretch(1);

    return bar;
}

/// The grey panel with the page and its scroll bars.
QWidget* TfPviw::makePanel()
{
    auto* panel = new QFrame(this);
    plPv = panel;
    plPv->setObjectName(QStringLiteral("plPv"));
    panel->setFrameShape(QFrame::NoFrame);
    QPalette workspace = plPv->palette();
    workspace.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    plPv->setPalette(workspace);
    plPv->setAutoFillBackground(true);
    plPv->setMinimumSize(40, 40);
    // The dialog watches the panel's resizes to re-place the box.
    plPv->installEventFilter(this);
    P = new PreviewBox(m_app, plPv);
    sbH = new QScrollBar(Qt::Horizontal, plPv);
    sbH->setObjectName(QStringLiteral("sbH"));
    sbV = new QScrollBar(Qt::Vertical, plPv);
    sbV->setObjectName(QStringLiteral("sbV"));
    for (QScrollBar* bar : {sbH, sbV}) {
        // The minimum of -10 matches the 10-pixel margin showActualSize leaves around the page. At
        // value -10 the valueChanged handlers put the box's edge at 10. The bars stay hidden until
        // 1:1 is shown.
        bar->setMinimum(-10);
        bar->hide();
    }

    return panel;
}

QWidget* TfPviw::makeStatusBar()
{
    stsBar = new QStatusBar(this);
    stsBar->setObjectName(QStringLiteral("stsBar"));
    stsBar->setSizeGripEnabled(false);
    m_status = new QLabel(stsBar);
    stsBar->addWidget(m_status, 1);

    return stsBar;
}

void TfPviw::connectButtons()
{
    connect(btnEnd, &QPushButton::clicked, this,
            [this] { go(m_app.printing.preview.pageCount); });
    connect(btnNext, &QPushButton::clicked, this, [this] { go(m_app.printing.preview.page + 1); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { go(m_app.printing.preview.page - 1); });
    connect(btnTop, &QPushButton::clicked, this, [this] { go(1); });
    connect(btnSize, &QPushButton::clicked, this, &TfPviw::ToggleZoom);
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        m_printAfterwards = true;
        accept();
    });
    connect(btnSet, &QPushButton::clicked, this, &TfPviw::btnSetClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { m_app.help().showKeyword(QStringLiteral("印刷プレビュー")); });
    // The box moves opposite to the bar: value p puts its left edge at -p, so scrolling right
    // slides the page left.
    connect(sbH, &QScrollBar::valueChanged, this, [this](int p) { P->move(-p, P->y()); });
    connect(sbV, &QScrollBar::valueChanged, this, [this](int p) { P->move(P->x(), -p); });
}

bool TfPviw::run()
{
    m_printAfterwards = false;
    // The print button follows the Print command's state at each opening.
    btnPrint->setEnabled(commands::CommandEnabled(m_app, CommandId::Print));
    // Without a parent the window keeps the geometry it already has.
    if (parentWidget())
        setGeometry(parentWidget()->window()->geometry());
    showPage();
    exec();
    // The flag is reset at the top of run, so closing by Close, Esc or the title bar returns
    // false.
    return m_printAfterwards;
}

QString TfPviw::statusText() const
{
    return m_status->text();
}

void TfPviw::showPage()
{
    // Errors of the header and footer come now, before the page is painted.
    print::ExpandPreviewBoxes(m_app);
    m_status->setText(print::PreviewStatus(m_app));
    // update only schedules the repaint; the page is drawn in PreviewBox::paintEvent.
    P->update();
}

void TfPviw::go(int page)
{
    // Repaints only when print::PreviewGo returns true. Page numbers from the buttons, such as 0
    // from Prev on page 1, reach it unchecked here.
    if (print::PreviewGo(m_app, page))
        showPage();
}

void TfPviw::FitPreview()
{
    print::PreviewState& p = m_app.printing.preview;
    const print::PageGeometry& g = p.layout.g;
    // The new scale is stored even when it is zero or below. In that case the box keeps its old
    // geometry, and painting treats the scale as 1.
    p.PreviewScale = print::FitScale(g.PhysWidth, g.PhysHeight, plPv->width(), plPv->height());
    if (p.PreviewScale <= 0)
        return;
    // Example: a 4960 by 7016 page at scale 10 gives a 496 by 701 box. In a 600 by 800 panel it
    // sits at ((600 - 496) / 2, (800 - 701) / 2) = (52, 49).
    const int w = int(float(g.PhysWidth) / p.PreviewScale);
    const int h = int(float(g.PhysHeight) / p.PreviewScale);
    P->setGeometry((plPv->width() - w) / 2, (plPv->height() - h) / 2, w, h);
    P->update();
}

void TfPviw::ToggleZoom()
{
    // Only a scale of exactly 1 is the 1:1 mode. Any other value, fitted or not, switches to 1:1.
    if (m_app.printing.preview.PreviewScale != 1) {
        m_app.printing.preview.PreviewScale = 1;
        showActualSize();
    } else {
        // Fitted mode has no scrolling. FitPreview sets the box's position afresh and drops any
        // scroll offset.
        sbH->hide();
        sbV->hide();
        FitPreview();
    }
    P->update();
}

void TfPviw::showActualSize()
{
    const print::PageGeometry& g = m_app.printing.preview.layout.g;
    for (QScrollBar* bar : {sbH, sbV}) {
        // Signals are blocked so that resetting the value does not move the box through the
        // valueChanged handlers; setGeometry below places it directly.
        const QSignalBlocker quiet(bar);
        bar->setValue(-10);
    }
    P->setGeometry(10, 10, g.PhysWidth, g.PhysHeight);
    sbH->show();
    sbV->show();
    // Raised so the bars stay above the box, a sibling in the panel that may cover them.
    sbH->raise();
    sbV->raise();
    layoutScrollBars();
}

void TfPviw::place()
{
    const print::PageGeometry& g = m_app.printing.preview.layout.g;
    if (m_app.printing.preview.PreviewScale == 1) {
        // At 1:1 only the size changes: the box keeps its scrolled position while the bars' ranges
        // follow the new page size.
        P->resize(g.PhysWidth, g.PhysHeight);
        layoutScrollBars();
    } else {
        FitPreview();
    }
}

void TfPviw::layoutScrollBars()
{
    const int w = plPv->width();
    const int h = plPv->height();
    // The sizes come from the bars' size hints. When both bars show, the corner they would share
    // is left empty.
    const int across = sbV->sizeHint().width();
    const int down = sbH->sizeHint().height();
    const bool both = !sbH->isHidden() && !sbV->isHidden();
    sbH->setGeometry(0, h - down, w - (both ? across : 0), down);
    sbV->setGeometry(w - across, 0, across, h - (both ? down : 0));
    // In this file the bars are shown and hidden as a pair, so sbH stands for both.
    if (sbH->isHidden())
        return;
    // The ranges follow the panel; a position beyond the new end moves the page with it.
    const print::PageGeometry& g = m_app.printing.preview.layout.g;
    const print::ZoomBars z = print::ZoomBarsFor(g.PhysWidth, g.PhysHeight, w, h);
    sbV->setMaximum(z.vMax);
    sbH->setMaximum(z.hMax);
    sbV->setPageStep(z.vPage);
    sbH->setPageStep(z.hPage);
    sbV->setSingleStep(z.vStep);
    sbH->setSingleStep(z.hStep);
}

void TfPviw::btnSetClick()
{
    // The dialog edits m_app.pageLayout in place; the second argument is whether the Print command
    // is enabled now.
    const platform::LayoutAnswer answer = m_app.dialogs().askPageLayout(
        m_app.pageLayout, commands::CommandEnabled(m_app, CommandId::Print));
    if (answer == platform::LayoutAnswer::Cancel)
        return;
    // The preview is prepared again from the changed layout. Only if that succeeds is the box
    // re-placed for the new page size and the page shown.
    if (print::PreparePreview(m_app)) {
        place();
        showPage();
    }
    // A Print answer runs the command at once, with the preview still open, whether or not
    // preparing succeeded.
    if (answer == platform::LayoutAnswer::Print)
        commands::RunCommand(m_app, CommandId::Print);
}

bool TfPviw::event(QEvent* e)
{
    // The preview covers the main window whenever it comes to the front.
    if (e->type() == QEvent::WindowActivate && parentWidget()) {
        // Comparing first avoids a move or resize when the geometry is unchanged.
        const QRect main = parentWidget()->window()->geometry();
        if (geometry() != main)
            setGeometry(main);
    }
    // Always passed on, so QDialog still handles activation and every other event.
    return QDialog::event(e);
}

bool TfPviw::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == plPv && e->type() == QEvent::Resize) {
        // At 1:1 only the bars' geometry and ranges follow the panel. Otherwise the page is fitted
        // again to the new size.
        if (m_app.printing.preview.PreviewScale == 1)
            layoutScrollBars();
        else
            FitPreview();
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace ui
