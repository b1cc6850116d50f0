#pragma once

#include <QString>

namespace files {

/// The file types of the open dialog, the save dialog (its type 1..4 is the save's filter
/// index, 5 a workbook) and the file search's chooser, as the file dialogs take them.
inline constexpr char16_t OpenFilter[] =
    u"MavixのデータとCSV・Excelファイル(*.MVX;*.CSV;*.XLSX)|*.MVX;*.CSV;*.XLSX|"
    u"Mavixのデータ(*.MVX)|*.MVX|CSVファイル(*.CSV)|*.CSV|Excelブック(*.XLSX)|*.XLSX|"
    u"すべてのファイル(*.*)|*.*";
inline constexpr char16_t SaveFilter[] =
    u"Mavixのデータ (*.MVX)|*.MVX|計算式 (*.CSV)|*.CSV|計算結果 (*.CSV)|*.CSV|"
    u"テキスト形式 (*.TXT)|*.TXT|Excelブック (*.XLSX)|*.XLSX";
inline constexpr char16_t SearchFilesFilter[] =
    u"MavixのデータとCSVファイル(*.MVX *.CSV)|*.MVX;*.CSV|Mavixのデータ(*.MVX)|*.MVX|"
    u"CSVファイル(*.CSV)|*.CSV|すべてのファイル|*.*";

/// The upper-cased extension of the last path component, with its dot (".MVX"), or "".
QString UpperExtension(const QString& path);
/// The path without the extension of its last component.
QString WithoutExtension(const QString& path);
/// The path as a save writes it: an extension that matches ext ignoring letter case is kept,
/// any other extension is replaced by ext (".MVX"), and a missing one is added.
QString PathWithExtension(const QString& path, const QString& ext);
/// The extension the save dialog's filter 1..5 writes: ".MVX", ".CSV", ".CSV", ".TXT",
/// ".xlsx".
QString SaveExtension(int filterIndex);
/// The save filter that fits the path's extension in any letter case: .MVX 1, .CSV 2,
/// .TXT 4, .XLSX 5, anything else 0.
int FilterOfPath(const QString& path);
/// The existing file that a save to path replaces: the path itself, or else a file in its
/// folder whose name differs only in letter case; a path with neither stays as it is.
QString ExistingSpelling(const QString& path);
/// The file a save of the name chosen with save filter 1..4 writes: the filter's extension
/// put on, then the spelling of an existing file.
QString SaveTarget(const QString& chosen, int filterIndex);

} // namespace files
