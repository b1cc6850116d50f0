// The folders of src/ are layers: a file includes headers of its own folder and of the folders
// below it, never of one above. The order is written here once; DESIGN.md draws it.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Layer {
    const char* folder;
    /// A platform implementation: it reaches only the platform interfaces.
    bool implementation = false;
};

// Lowest first.
const Layer Layers[] = {
    {"platform"}, // the interfaces to the outside world
    {"core"},     // the sheet store and its pure helpers
    {"state"},    // App and the state of every dialog
    {"sheet"},    // display texts, the status bar, the busy state, resizing and clearing
    {"calc"},
    {"print"},
    {"edit"},
    {"graph"},
    {"settings"},
    {"files"},
    {"tools"},
    {"commands"}, // the command table and the commands that only ask
    {"platform/null", true},
    {"platform/qt", true},
    {"cli"},
    {"ui"},
    {"app"},
};

/// The layer of a path below src/ ("platform/qt/QtShell.h" is in platform/qt).
int layerOf(const QString& path)
{
    int found = -1;
    for (int i = 0; i < int(std::size(Layers)); ++i) {
        const QString folder = QString::fromLatin1(Layers[i].folder) + u'/';
        if (path.startsWith(folder)
            && (found < 0 || folder.size() > qsizetype(qstrlen(Layers[found].folder)) + 1))
            found = i;
    }
    return found;
}

/// Every include of a project header that runs upward, as "file -> header".
QStringList upwardIncludes(const QString& sourceRoot)
{
    static const QRegularExpression include(
        QString::fromLatin1(R"re(^\s*#\s*include\s+"([^"]+)")re"),
        QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator it(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString path = file.mid(sourceRoot.size() + 1);
        const int from = layerOf(path);
        QFile source(file);
        if (from < 0 || !source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString header = m.next().captured(1);
            const int to = layerOf(header);
            if (to < 0 || to == from)
                continue;
            const bool allowed = Layers[from].implementation
                ? QLatin1StringView(Layers[to].folder) == u"platform"
                : to < from;
            if (!allowed)
                found.append(path + QStringLiteral(" -> ") + header);
        }
    }
    found.sort();
    return found;
}

TEST(LayersTest, NoIncludeRunsUpward)
{
    const QStringList upward = upwardIncludes(QStringLiteral(MAVIX_SOURCE_ROOT));
    EXPECT_TRUE(upward.isEmpty()) << upward.join(u'\n').toStdString();
}

TEST(LayersTest, EveryFolderOfTheSourcesHasItsLayer)
{
    QDirIterator it(QStringLiteral(MAVIX_SOURCE_ROOT),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList unplaced;
    while (it.hasNext()) {
        const QString path = it.next().mid(qsizetype(qstrlen(MAVIX_SOURCE_ROOT)) + 1);
        if (layerOf(path) < 0)
            unplaced.append(path);
    }
    EXPECT_TRUE(unplaced.isEmpty()) << unplaced.join(u'\n').toStdString();
}

} // namespace
