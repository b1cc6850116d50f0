/*
 * Recalculates the whole sheet by repeated passes, keeping no memo. ClassifyCells first marks each
 * formula pending. Each pass then evaluates every still-pending cell column by column, top to
 * bottom, and StoreResult settles those whose inputs are ready. Passes repeat while a pass settles
 * at least one cell. A pass that settles none ends the run, with a circular-reference warning only
 * when that pass met no errors.
 */
#include "calc/Recalc.h"

#include "calc/Evaluator.h"
#include "calc/RecalcSteps.h"
#include "state/App.h"

#include <algorithm>

namespace calc {

void RecalcAllPlain(App& app)
{
    // The passes it makes are not remembered: the next recalculation of the app is whole.
    app.recalcMemo.reset();
    core::Sheet& sheet = app.sheet;
    // pending counts the formulas still to settle; when it is 0 there is nothing to evaluate.
    int pending = detail::ClassifyCells(app, nullptr);
    if (pending == 0)
        return;
    const QCollator collator = detail::CriteriaCollator();
    Evaluator evaluator(sheet, collator);
    const int lastCol = std::clamp(sheet.LastCol, 0, core::MaxCols);
    const int lastRow = std::clamp(sheet.LastRow, 0, sheet.SheetRows);
    for (;;) {
        const int passStart = pending;
        int passErrors = 0;
        core::CellPos lastWaiting;
        for (int c = 1; c <= lastCol; ++c)
            for (int r = 1; r <= lastRow; ++r) {
                if (sheet.CellKind[c][r] != core::kindPending)
                    continue;
                const FormulaResult result = evaluator.EvaluateFormula(sheet.CellText[c][r]);
                switch (detail::StoreResult(app, c, r, result)) {
                case detail::Outcome::Done: --pending; break;
                // An error cell is not settled, so it stays pending and is evaluated again in
                // every later pass.
                case detail::Outcome::Error: ++passErrors; [[fallthrough]];
                case detail::Outcome::Waiting: lastWaiting = {c, r}; break;
                }
            }
        if (pending != passStart) {
            if (pending > 0)
                continue;
            return;
        }
        if (passErrors == 0)
            detail::WarnCircular(app, lastWaiting.col, lastWaiting.row);
        return;
    }
}

} // namespace calc
