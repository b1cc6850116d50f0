// The main window as the commands' platform::Window: status bar, busy cursor, progress.
#include "ui/window/TF.h"

#include "ui/grid/EditorLine.h"
#include "ui/grid/GridModel.h"
#include "ui/grid/GridView.h"
#include "ui/print/TfPrint.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace ui {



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


















void TF::showPrintProgress(bool shown)
{
    if (!m_tfPrint)
        m_tfPrint = new TfPrint(m_app, this);
    if (shown) {
        m_tfPrint->setProgress(QString());
        m_tfPrint->show();
        m_tfPrint->raise();
    } else if (m_tfPrint->isVisible()) {
        m_tfPrint->hide();
        // The main window takes the keyboard back as after a dialog; the print command's
        // own message follows and must not give way to the activation's, which the window
        // manager may send even when the progress window never had the focus.
        m_modalReturn.start();
        if (!isActiveWindow() && isVisible() && !isMinimized()) {
            raise();
            activateWindow();
        }
        Ed->setFocus();
    }
}

void TF::setPrintProgress(const QString& text)
{
    if (m_tfPrint)
        m_tfPrint->setProgress(text);
}


void TF::closeWindow()
{
    close();
}

void TF::setBusy(bool on)
{
    setBusyCursor(on);
    refreshCommands();
    if (!on && m_closeDeferred) {
        m_closeDeferred = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TF::setBusyCursor(bool on)
{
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
        if (m_model->rowCount() != m_app.sheet.SheetRows) {
            m_model->resetLayout();
            applyLayout();
            applyCurrentCell();
        } else {
            applyLayout();
        }
        break;
    case platform::GridChange::Cells:
        m_model->refreshCells();
        G->viewport()->update();
        break;
    case platform::GridChange::CurrentCell: applyCurrentCell(); break;
    }
}

void TF::setWindowTitle(const QString& title)
{
    QMainWindow::setWindowTitle(title);
}

} // namespace ui
