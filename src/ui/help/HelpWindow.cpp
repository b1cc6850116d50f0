/*
 * Shows help pages from the program's resources in a top-level window with a text browser and a
 * back, forward and contents toolbar. QtHelp creates the window on first use and sends every
 * request to it through showTopic. Only the first showTopic places the window, using
 * HelpWindowGeometry; later calls keep wherever it was moved.
 */
#include "ui/help/HelpWindow.h"

#include "ui/help/HelpTopics.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTextDocument>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace ui {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    resize(680, 540);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(true);
    // With openLinks on and external opening off, every link loads inside the browser and joins
    // its history.
    m_browser->setOpenExternalLinks(false);
    // The style sheet is optional; if it cannot be read, pages show with the default look.
    QFile style(QStringLiteral(":/help/style.css"));
    if (style.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
    layout->addWidget(m_browser);

    QAction* back = bar->addAction(QStringLiteral("戻る(&B)"), m_browser, &QTextBrowser::backward);
    QAction* forward = bar->addAction(QStringLiteral("進む(&F)"), m_browser,
                                      &QTextBrowser::forward);
    bar->addAction(QStringLiteral("目次(&C)"), this, [this] { showTopic(helpContentsUrl()); });
    // Both start disabled; the availability signals enable them as the history grows.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The title follows each new page's document title, or the bare name when the page has none.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Mavixのヘルプ")
                                       : QStringLiteral("Mavixのヘルプ - ") + title);
    });
    setWindowTitle(QStringLiteral("Mavixのヘルプ"));
}

QRect HelpWindowGeometry(const QRect& available, const QRect& owner, QSize wanted)
{
    // Room for the window manager's title bar above the window and its border around it.
    constexpr int Title = 32;
    constexpr int Border = 8;
    // The size is cut to the screen less a border on both sides and the title plus a border: a
    // 780x580 screen cuts a wanted 680x540 to 680x540 unchanged, a 600x500 screen to 584x460.
    const QSize size = wanted.boundedTo(available.size() - QSize(2 * Border, Title + Border));
    // With an owner the window opens 40 px right of and below its frame's corner; without one it
    // is centred.
    QPoint p = owner.isValid() ? owner.topLeft() + QPoint(40, 40) : available.center()
                                                                        - QPoint(size.width(),
                                                                                 size.height())
                                                                              / 2;
    // The clamps keep the frame inside the screen: for x from 0 to 799 and width 680, x must lie
    // in 8..112, so an owner at 100 gives 140, clamped to 112.
    p.setX(std::clamp(p.x(), available.left() + Border,
                      available.right() + 1 - Border - size.width()));
    p.setY(std::clamp(p.y(), available.top() + Title,
                      available.bottom() + 1 - Border - size.height()));
    return QRect(p, size);
}

void HelpWindow::showTopic(const QUrl& url)
{
    m_browser->setSource(url);
    // Set before looking for a screen, so placement is tried once even when no screen is found.
    if (!m_placed) {
        // The first time, the window opens near the window that asked, inside its screen.
        m_placed = true;
        // With no active window the primary screen is used and the window is centred.
        const QWidget* owner = QApplication::activeWindow();
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(HelpWindowGeometry(screen->availableGeometry(),
                                           owner ? owner->frameGeometry() : QRect(), size()));
    }
    show();
    raise();
    activateWindow();
}

QtHelp::QtHelp() = default;
QtHelp::~QtHelp() = default;

HelpWindow& QtHelp::ensureWindow()
{
    // Made on first use and owned here; it has no parent widget.
    if (!m_window)
        m_window = std::make_unique<HelpWindow>();
    return *m_window;
}

void QtHelp::showContents()
{
    ensureWindow().showTopic(helpContentsUrl());
}

void QtHelp::showKeyword(const QString& keyword)
{
    ensureWindow().showTopic(helpKeywordUrl(keyword));
}

void QtHelp::showContext(int context)
{
    ensureWindow().showTopic(helpContextUrl(context));
}

void QtHelp::close()
{
    // Closing leaves the object in place, and the next request shows the same window.
    if (m_window)
        m_window->close();
}

} // namespace ui
