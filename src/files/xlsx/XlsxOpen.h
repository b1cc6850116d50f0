#pragma once

#include <QString>

struct App;

namespace files::xlsx {

struct WorkbookImage;

/// Replaces the sheet's content, column formats, lines, page layout, print area, page
/// breaks, heading row and screen grid with the image; the caller cleared the sheet. The
/// cell texts are moved out of the image.
void ApplyWorkbook(App& app, WorkbookImage& image);

/// The message panel's note after a workbook was read: which sheet of how many, and how
/// many formulas came in as their results; empty when there is nothing to tell.
QString WorkbookNotes(const WorkbookImage& image);

/// Opens a workbook (.xlsx) as the open command does a worksheet: its active sheet replaces
/// the sheet, and the file becomes the current file. False when it was not opened (the
/// sheet, FileName and the hold are then as before). `notes` gets WorkbookNotes.
bool OpenWorkbook(App& app, const QString& path, QString* notes = nullptr);

} // namespace files::xlsx
