/*
 * A proxy over Qt's file system model rewrites the size, type and date columns of Qt's own file
 * dialog as Japanese texts with a fixed date format. Names, icons and every other role come from
 * the source unchanged. UseFileListModel installs the proxy with the dialog as its owner. It then,
 * when the dialog has a tree view named treeView, stretches the name column and fits the other
 * columns to their contents. Without that view, only the proxy is set.
 */
#include "platform/qt/FileListModel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

#include <iterator>

namespace platform {

namespace {

// Column numbers in QFileSystemModel's own order: name, size, type, date modified.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

} // namespace

QString FileSizeText(qint64 bytes)
{
    // Below 1024, the exact byte count is shown with no decimal.
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" バイト");
    static const char16_t* const units[] = {u" KB", u" MB", u" GB", u" TB"};
    // Example: 1,572,864 bytes gives 1536 KB, which is at least 1023.95, so one more division
    // gives "1.5 MB". TB is the last unit, so larger sizes read above 1024 TB.
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    // Rounded to one decimal, a value just below 1024 would still read "1024.0".
    while (value >= 1023.95 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', 1) + QString::fromUtf16(units[unit]);
}

QString FileTypeText(const QFileInfo& info)
{
    if (info.isDir())
        return QStringLiteral("フォルダー");
    // Only the last suffix counts, so "a.tar.gz" is typed by "GZ".
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return QStringLiteral("ファイル");
    return suffix.toUpper() + QStringLiteral(" ファイル");
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only the display text of the size, type and date columns is replaced. Every role is left to
    // Qt when the source is not a QFileSystemModel.
    if (role != Qt::DisplayRole || !files || index.column() == NameColumn)
        return QIdentityProxyModel::data(index, role);
    // The proxy index must be mapped to the source model's index before asking for file details.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    // The model gathers the details in the background; until then its own texts are empty.
    if (info.filePath().isEmpty())
        return QIdentityProxyModel::data(index, role);
    switch (index.column()) {
    case SizeColumn: return info.isDir() ? QString() : FileSizeText(info.size());
    case TypeColumn: return FileTypeText(info);
    case DateColumn: return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    default: return QIdentityProxyModel::data(index, role);
    }
}

void UseFileListModel(QFileDialog& dialog)
{
    // The dialog becomes the proxy's parent, so the proxy is deleted with the dialog.
    dialog.setProxyModel(new FileListModel(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    // Qt sizes the columns for short English texts; these are longer.
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (const int column : {SizeColumn, TypeColumn, DateColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace platform
