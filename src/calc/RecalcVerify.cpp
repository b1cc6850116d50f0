/*
 * Checks a recalculation against slower references when App::VerifyRecalc is set. Verified runs
 * the given recalculation with its messages recorded. It then reruns the sheet as it was before
 * through RecalcAllPlain and compares values, kinds, displays and warning texts. When those agree,
 * it also compares the memo with one made by RecalcAllOnce. The first difference found is kept in
 * App::RecalcMismatch, and the recorded messages are then shown through the app's own dialogs.
 */
#include "calc/Recalc.h"
#include "calc/RecalcMemo.h"
#include "calc/RecalcSteps.h"

#include "core/Cells.h"
#include "platform/Dialogs.h"
#include "state/App.h"

#include <bit>

namespace calc::detail {

namespace {

/// Keeps the texts of the message boxes instead of showing them.
class RecordedMessages : public platform::CancelledDialogs {
public:
    // Each message is kept and answered as the base class answers it.
    platform::Answer message(const platform::Message& message) override
    {
        messages.push_back(message);
        return platform::CancelledDialogs::message(message);
    }
    std::vector<platform::Message> messages;
};

QString describe(int c, int r, const QString& what)
{
    return core::CellName(c, r) + u' ' + what;
}

QString difference(const core::Sheet& a, const core::Sheet& b)
{
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= a.SheetRows; ++r) {
            // Values are compared by their bits, so 0.0 and -0.0 differ while two identical NaNs
            // agree. The first difference in column order, top to bottom, is reported, with values
            // printed to 17 significant digits.
            if (std::bit_cast<std::uint64_t>(a.CellValue[c][r])
                != std::bit_cast<std::uint64_t>(b.CellValue[c][r]))
                return describe(c, r,
                                QStringLiteral("value %1, the passes %2")
                                    .arg(a.CellValue[c][r], 0, 'g', 17)
                                    .arg(b.CellValue[c][r], 0, 'g', 17));
            if (a.CellKind[c][r] != b.CellKind[c][r])
                return describe(c, r,
                                QStringLiteral("kind %1, the passes %2")
                                    .arg(a.CellKind[c][r])
                                    .arg(b.CellKind[c][r]));
            // A run without displays keeps no grid strings below the headings.
            const auto shown = [r](const core::Sheet& s, int col) {
                // A row beyond a column's grid strings reads as an empty view, so it matches an
                // empty string.
                return std::size_t(r) < s.GridText[col].size() ? QStringView(s.GridText[col][r])
                                                               : QStringView();
            };
            if (shown(a, c) != shown(b, c))
                return describe(c, r,
                                QStringLiteral("shows \"%1\", the passes \"%2\"")
                                    .arg(shown(a, c), shown(b, c)));
        }
    return QString();
}

/// What differs between the memo an incremental recalculation kept and the one a whole
/// recalculation makes of the same sheet.
QString memoDifference(const App& app, const App& whole)
{
    const auto* kept = dynamic_cast<const Memo*>(app.recalcMemo.get());
    const auto* made = dynamic_cast<const Memo*>(whole.recalcMemo.get());
    // Without a Memo on both sides there is nothing to compare, and the result is no difference.
    if (!kept || !made)
        return QString();
    if (kept->formulas != made->formulas || kept->unsettled != made->unsettled
        || kept->unsettledErrors != made->unsettledErrors)
        return QStringLiteral("memo counts %1/%2/%3, whole %4/%5/%6")
            .arg(kept->formulas)
            .arg(kept->unsettled)
            .arg(kept->unsettledErrors)
            .arg(made->formulas)
            .arg(made->unsettled)
            .arg(made->unsettledErrors);
    const std::size_t passes = std::max(kept->passCounts.size(), made->passCounts.size());
    // Pass 0 is not compared, and a list that runs out counts 0 for its missing passes.
    for (std::size_t p = 1; p < passes; ++p) {
        const int a = p < kept->passCounts.size() ? kept->passCounts[p] : 0;
        const int b = p < made->passCounts.size() ? made->passCounts[p] : 0;
        if (a != b)
            return QStringLiteral("memo pass %1 count %2, whole %3").arg(p).arg(a).arg(b);
    }
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= app.sheet.SheetRows; ++r) {
            const std::int32_t a = kept->settle[std::size_t(c)][std::size_t(r)];
            const std::int32_t b = made->settle[std::size_t(c)][std::size_t(r)];
            if (a != b)
                return describe(c, r, QStringLiteral("memo settle %1, whole %2").arg(a).arg(b));
        }
    return QString();
}

} // namespace

void Verified(App& app, const std::function<void()>& recalc)
{
    if (!app.VerifyRecalc) {
        recalc();
        return;
    }
    const core::Sheet before = app.sheet;
    RecordedMessages fast;
    platform::Dialogs* const dialogs = app.services.dialogs;
    // While the recalculation runs, its messages go to the recorder, so none reaches the user
    // before the comparison. The real dialogs are put back right after.
    app.services.dialogs = &fast;
    recalc();
    app.services.dialogs = dialogs;

    RecordedMessages plain;
    platform::Services services = app.services;
    services.dialogs = &plain;
    App oracle(services);
    oracle.sheet = before;
    // The reference gets the same Displays, so grid texts are built alike on both sides.
    oracle.Displays = app.Displays;
    RecalcAllPlain(oracle);
    QString mismatch = difference(app.sheet, oracle.sheet);
    const auto texts = [](const RecordedMessages& m) {
        QStringList list;
        for (const platform::Message& message : m.messages)
            list.append(message.text);
        return list;
    };
    // Warning texts are compared only when the sheets agree, so a sheet difference is the one
    // reported.
    if (mismatch.isEmpty() && texts(fast) != texts(plain))
        mismatch = QStringLiteral("warnings [%1], the passes [%2]")
                       .arg(texts(fast).join(u'|'), texts(plain).join(u'|'));
    // The memo check, which needs one more whole recalculation, runs only when everything else
    // matched.
    if (mismatch.isEmpty()) {
        RecordedMessages ignored;
        services.dialogs = &ignored;
        App whole(services);
        whole.sheet = before;
        whole.Displays = app.Displays;
        RecalcAllOnce(whole);
        mismatch = memoDifference(app, whole);
    }
    // An earlier mismatch is kept, and later ones are dropped.
    if (!mismatch.isEmpty() && app.RecalcMismatch.isEmpty())
        app.RecalcMismatch = mismatch;
    // The recalculation's own messages are shown last, in their order, once the comparison is
    // done.
    for (const platform::Message& message : fast.messages)
        app.dialogs().message(message);
}

} // namespace calc::detail
