#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tools {

/// How a search or a sort compares cells: as texts or as numbers (the dialogs' 方法).
enum class CompareWay { Text, Number };
/// Whether letter case counts in a comparison (大小文字の区別).
enum class LetterCase { Counts, Ignored };
/// What a search hit does (検索結果): the pointer moves to it, or its row is extracted.
enum class SearchResult { MovePointer, ExtractRows };

/// The search dialog TfSrch: its controls keep their values for the whole run, and the
/// search-again commands read them too.
struct SearchDialogState {
    /// optCond's items.
    enum Cond { Equal, Contains, Greater, GreaterEqual, Less, LessEqual };

    QString cbStr;
    /// optArea's index: in pointer mode 0 上方向, 1 下方向, 2 全範囲; while extracting the first
    /// item is gone, so 0 下方向, 1 全範囲.
    int optArea = 1;
    /// optArea is shown (the selection was one cell); otherwise gbArea shows the range.
    bool areaShown = true;
    QString lblArea;
    int optCond = Contains;
    CompareWay optWay = CompareWay::Text;
    LetterCase optCase = LetterCase::Counts;
    SearchResult optOut = SearchResult::MovePointer;

    /// optOutClick: extraction drops optArea's item 上方向, pointer mode brings it back; the
    /// choice stays on the same item where it still exists.
    void setOptOut(SearchResult out);
    QStringList areaItems() const;
    bool extracting() const { return optOut == SearchResult::ExtractRows; }
    bool searchesUp() const { return areaShown && !extracting() && optArea == 0; }
    bool searchesDown() const { return areaShown && optArea == (extracting() ? 0 : 1); }
};

/// The dialog's OK: the warning that keeps it open, or nothing; then a search text goes to
/// the top of the history.
std::optional<QString> AcceptSearchDialog(SearchDialogState& state, QStringList& history);

/// A history list: the text moves to (or enters at) the top; at most 20 entries.
void AddToHistory(QStringList& history, const QString& text);

} // namespace tools
