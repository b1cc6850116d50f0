#pragma once

#include "core/Result.h"

#include <QString>

struct App;

namespace files::xlsx {

/// Writes columns c1..c2 and rows r1..r2 as a workbook (.xlsx) of one sheet, the block at
/// A1 as the other writers put it: texts, numbers, formulas in the workbook's syntax with
/// their results, column widths and formats, ruled lines as borders, the page layout, the
/// print area, page breaks, the heading row as frozen rows, and the graph as a chart. The
/// previous file stays intact when the write fails.
core::Result<core::Unit> WriteWorkbook(App& app, const QString& path, int c1, int c2, int r1,
                                       int r2);

} // namespace files::xlsx
