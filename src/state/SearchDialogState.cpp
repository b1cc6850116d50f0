/*
 * Keeps the search dialog's area choice in step with its result mode, rejects number searches with
 * the condition Contains on OK, and keeps history lists most recent first, at most 20 entries.
 */
#include "state/SearchDialogState.h"

namespace tools {

void SearchDialogState::setOptOut(SearchResult out)
{
    if (out == optOut)
        return;
    optOut = out;
    // Extraction drops the first item, so every index above 0 moves down one: 下方向 at 1 becomes 0,
    // while 上方向 at 0 stays 0 and so turns into 下方向.
    if (extracting()) {
        if (optArea > 0)
            --optArea;
    } else if (optArea < 2) {
        ++optArea;
    }
}

QStringList SearchDialogState::areaItems() const
{
    QStringList items{QStringLiteral("下方向(&D)"), QStringLiteral("全範囲(&A)")};
    if (!extracting())
        items.prepend(QStringLiteral("上方向(&U)"));
    return items;
}

std::optional<QString> AcceptSearchDialog(SearchDialogState& state, QStringList& history)
{
    if (state.optWay == CompareWay::Number && state.optCond == SearchDialogState::Contains)
        return QStringLiteral("数値検索で「含む」の条件は指定できません.");
    if (!state.cbStr.isEmpty())
        AddToHistory(history, state.cbStr);
    return std::nullopt;
}

void AddToHistory(QStringList& history, const QString& text)
{
    constexpr int MaxEntries = 20;
    // Removing the text first lets a repeated text move to the top instead of appearing twice.
    history.removeOne(text);
    history.prepend(text);
    while (history.size() > MaxEntries)
        history.removeLast();
}

} // namespace tools
