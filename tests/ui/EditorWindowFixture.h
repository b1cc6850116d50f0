/*
 * Builds the main window on an App whose platform services come from fakes, shows it, sizes the
 * sheet and leaves keyboard focus in the editor line, so each test can start typing at once. Tests
 * drive the editor through real key events with key, type and keyWithShiftHeld, seed cells
 * directly with put, move the current cell with go, and read results back through panel and
 * cellRect. The members must be built in the order they are declared: fakes supplies the services
 * that appState is constructed from, and window is created from appState in the constructor body.
 */
#pragma once

// A shown main window whose editor gets real key and input-method events.

#include "state/App.h"
#include "core/Cells.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"
#include "ui/grid/EditorLine.h"
#include "ui/window/TF.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class EditorWindowTest : public ::testing::Test {
protected:
    explicit EditorWindowTest(int rows = 100)
    {
        window = std::make_unique<ui::TF>(appState);
        window->resize(600, 360);
        window->show();
        // EXPECT rather than ASSERT, so a window that never becomes active still lets the test run
        // on and fail on its own checks; the short wait after setRows gives the event loop time to
        // process the resize and show before focus is set.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        setRows(rows);
        QTest::qWait(10);
        window->editor()->setFocus();
    }

    App& app() { return window->app(); }
    core::Sheet& sheet() { return window->app().sheet; }
    ui::EditorLine* ed() { return window->editor(); }
    QTableView* grid() { return window->grid(); }

    void setRows(int rows)
    {
        // Setting SheetRows alone does not reach the grid; ResizeSheet and RefreshHeaders bring
        // the display and its row headers in line with the new count.
        sheet().SheetRows = rows;
        sheet::ResizeSheet(app());
        sheet::RefreshHeaders(app());
    }
    /// Stores an entry as typing would, without going through the editor.
    void put(int c, int r, const QString& stored)
    {
        // CellText is indexed column first, then row. ShowCell redraws only that cell, and LastCol
        // and LastRow only grow, so putting into a cell inside the used area leaves them as they
        // were.
        sheet().CellText[c][r] = stored;
        sheet::ShowCell(app(), c, r);
        sheet().LastCol = std::max(sheet().LastCol, c);
        sheet().LastRow = std::max(sheet().LastRow, r);
    }
    // Prefixes core::TextMark to give the stored form of a text entry for put; for example,
    // entry("a") is the mark followed by "a".
    static QString entry(const QString& text) { return QChar(core::TextMark) + text; }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(ed(), k, mods);
    }
    void type(const QString& text) { QTest::keyClicks(ed(), text); }
    /// A key pressed while Shift is already held: no Shift key event of its own.
    void keyWithShiftHeld(Qt::Key k)
    {
        // Sending the press and release directly skips QTest's own Shift press, so the editor sees
        // only the one key, carrying ShiftModifier.
        QKeyEvent press(QEvent::KeyPress, k, Qt::ShiftModifier);
        QApplication::sendEvent(ed(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::ShiftModifier);
        QApplication::sendEvent(ed(), &release);
    }
    /// Moves the current cell as a click would.
    void go(int c, int r)
    {
        // Grid columns and rows count from 1 and model indexes from 0, hence r - 1 and c - 1. A
        // cell scrolled out of view cannot be clicked, so its position and a one-cell selection
        // are set in app().grid instead, and the window is told that the current cell changed.
        const QRect cell = grid()->visualRect(grid()->model()->index(r - 1, c - 1));
        if (cell.intersects(grid()->viewport()->rect())) {
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            app().grid.col = c;
            app().grid.row = r;
            app().grid.selection = core::CellBlock{c, c, r, r};
            window->gridChanged(platform::GridChange::CurrentCell);
        }
        // The click gives focus to the grid viewport, so focus is put back on the editor for the
        // keys that follow.
        ed()->setFocus();
    }
    QString panel(int n)
    {
        const QString name = QStringLiteral("Info.Panel") + QString::number(n);
        // Panels are found by the object name Info.Panel followed by their number, and the label
        // must exist.
        return window->findChild<QLabel*>(name)->text();
    }
    /// The current cell's rectangle in the grid area's coordinates, without its separator.
    QRect cellRect(int c, int r)
    {
        // visualRect is in viewport coordinates, so its top-left is mapped into the grid's parent
        // widget; width and height each lose one pixel to leave out the separator.
        const QRect v = grid()->visualRect(grid()->model()->index(r - 1, c - 1));
        return QRect(grid()->viewport()->mapTo(grid()->parentWidget(), v.topLeft()),
                     QSize(v.width() - 1, v.height() - 1));
    }

    platform::FakePlatform fakes;
    App appState{fakes.services()};
    std::unique_ptr<ui::TF> window;
};
