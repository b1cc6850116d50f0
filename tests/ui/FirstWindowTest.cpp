/*
 * Builds the main window on fake services, activates it without showing it, and checks the first
 * grid: 26 columns lettered A to Z, 20 rows whose numbers are right-aligned to five characters,
 * and the bare caption.
 */
#include "state/App.h"
#include "fakes/FakePlatform.h"
#include "ui/window/TF.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <gtest/gtest.h>

TEST(FirstWindowTest, ShowsLetteredColumnsAndNumberedRows)
{
    platform::FakePlatform fakes;
    App app{fakes.services()};
    ui::TF window(app);
    window.FormActivate();
    QAbstractItemModel* model = window.grid()->model();
    EXPECT_EQ(model->columnCount(), 26);
    EXPECT_EQ(model->rowCount(), 20);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"A");
    EXPECT_EQ(model->headerData(25, Qt::Horizontal).toString(), u"Z");
    EXPECT_EQ(model->headerData(19, Qt::Vertical).toString(), u"   20");
    EXPECT_EQ(window.windowTitle(), u"Mavix");
}
