/*
 * Loads and saves the user settings through platform::SettingsStore. LoadSettings sets the
 * defaults, reads whatever values the store holds and keeps the window on screen. SaveSettings
 * writes every value and SaveToolbarSettings writes only the version and the buttons; each reports
 * a failed write once. Binary values are arrays of little-endian 32-bit integers. The search and
 * replace histories are each stored as one comma-separated text, built by JoinCommaText and read
 * back by SplitCommaText.
 */
#include "settings/Settings.h"

#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"
#include "settings/RecentFiles.h"
#include "state/App.h"

#include <QtEndian>

namespace settings {

namespace {

/// The replace dialog's list once it has opened, else the list read at start-up.
const QStringList& replaceHistory(const App& app)
{
    return app.replaceDialog.opened ? app.replaceDialog.afterItems : app.sheet.ReplaceHistory;
}

} // namespace

namespace {

bool needsQuotes(QStringView item)
{
    // SplitCommaText would split or misread items holding a control character, space, quote or
    // comma, so such items are quoted.
    for (const QChar ch : item)
        if (ch.unicode() <= u' ' || ch == u'"' || ch == u',')
            return true;
    return false;
}

bool isBlank(QChar ch)
{
    return ch.unicode() >= 1 && ch.unicode() <= u' ';
}

/// A quoted item starting at text[pos] == '"'; pos ends after the closing quote.
QString quotedItem(QStringView text, qsizetype& pos)
{
    QString item;
    ++pos;
    while (pos < text.size()) {
        // A doubled quote inside the item stands for one quote, so "a""b" gives a"b. Without a
        // closing quote, the item runs to the end of the text.
        if (text[pos] == u'"') {
            if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                item += u'"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        item += text[pos++];
    }
    return item;
}

QByteArray int32s(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    // Each value becomes 4 little-endian bytes, so {1, -1} gives 01 00 00 00 FF FF FF FF.
    for (const qint32 v : values) {
        char le[4];
        qToLittleEndian(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

qint32 int32At(const QByteArray& bytes, int index)
{
    // Nothing is checked here: callers make sure the array holds at least index+1 values.
    return qFromLittleEndian<qint32>(bytes.constData() + 4 * index);
}

void readFontType(App& app, platform::SettingsStore& store)
{
    platform::FontSpec& font = app.settings.gridFont;
    std::optional<QByteArray> value = store.readBinary(QStringLiteral("FontType"));
    // A missing or oversized value keeps the font size and turns bold and italic off.
    if (!value || value->size() > 16) {
        font.bold = false;
        font.italic = false;
        return;
    }
    // Shorter values are padded with zeros, so a bold or italic field that is absent reads as off.
    value->resize(16, '\0');
    const qint32 size = int32At(*value, 0);
    // A size outside 1..99 is ignored and the current size stays. An accepted size also becomes
    // the sheet's FontSize.
    if (size >= 1 && size <= 99) {
        font.size = size;
        app.sheet.FontSize = size;
    }
    // Any non-zero value counts as on; writeAll stores -1 for on.
    font.bold = int32At(*value, 1) != 0;
    font.italic = int32At(*value, 2) != 0;
}

void readButtons(App& app, platform::SettingsStore& store, const QString& version)
{
    const std::optional<QByteArray> value = store.readBinary(QStringLiteral("Buttons"));
    // Only a value of exactly 40 bytes is read; otherwise the buttons keep their current
    // visibility.
    if (!value || value->size() != 40)
        return;
    auto& visible = app.settings.ButtonVisible;
    // Versions are compared as text, and an absent version (empty) counts as older. Older stores
    // hold 27 flags, which are placed into the current numbering through ButtonRemap.
    if (version < QStringView(SettingsVersion)) {
        for (int i = 1; i <= 27; ++i)
            visible[ButtonRemap[i]] = std::uint8_t(value->at(i - 1));
        return;
    }
    for (int i = 1; i <= 40; ++i)
        visible[i] = std::uint8_t(value->at(i - 1));
}

void keepOnScreen(UserSettings& s)
{
    QRect& g = s.windowGeometry;
    // A window whose left edge is negative or within 10 pixels of the screen's right edge is moved
    // to x 0; on a 1920-wide screen, a left edge of 1915 becomes 0. The size is kept. The same
    // rule applies to the top edge.
    if (g.left() < 0 || g.left() > s.screenSize.width() - 10)
        g.moveLeft(0);
    if (g.top() < 0 || g.top() > s.screenSize.height() - 10)
        g.moveTop(0);
}

void readAll(App& app, platform::SettingsStore& store)
{
    UserSettings& s = app.settings;
    // An absent version becomes empty text, which readButtons treats as the older layout.
    const QString version = store.readString(QStringLiteral("Version")).value_or(QString());
    // Each value is applied only when present, so absent ones keep the defaults that LoadSettings
    // set.
    if (const auto wheel = store.readInt(QStringLiteral("Wheel")))
        s.Wheel = *wheel != 0;
    if (const auto style = store.readInt(QStringLiteral("GridStyle")))
        s.GridStyle = *style;
    if (const auto hist = store.readString(QStringLiteral("SrchHist")))
        app.sheet.SearchHistory = SplitCommaText(*hist);
    if (const auto hist = store.readString(QStringLiteral("ReplHist")))
        app.sheet.ReplaceHistory = SplitCommaText(*hist);
    // Saved geometry is ignored for a maximized window. Form holds left, top, width and height,
    // and is used only when it is exactly 16 bytes.
    if (s.windowState != WindowState::Maximized) {
        const auto form = store.readBinary(QStringLiteral("Form"));
        if (form && form->size() == 16)
            s.windowGeometry =
                QRect(int32At(*form, 0), int32At(*form, 1), int32At(*form, 2), int32At(*form, 3));
    }
    const auto fontName = store.readString(QStringLiteral("FontName"));
    if (fontName && !fontName->isEmpty())
        s.gridFont.name = *fontName;
    readFontType(app, store);
    // Reads File0 onwards. Empty or missing entries are skipped and later ones move up; all are
    // appended after any entries already in the list.
    for (int i = 0; i < MaxRecentFiles; ++i) {
        const auto file = store.readString(QStringLiteral("File") + QString::number(i));
        if (file && !file->isEmpty())
            app.sheet.RecentFiles.append(*file);
    }
    readButtons(app, store, version);
}

QByteArray buttonBytes(const UserSettings& s)
{
    QByteArray bytes(40, '\0');
    for (int i = 1; i <= 40; ++i)
        bytes[i - 1] = char(s.ButtonVisible[i]);
    return bytes;
}

void reportWriteError(App& app)
{
    platform::Message error;
    error.icon = platform::Icon::None;
    error.text = QStringLiteral("レジストリ書き込みエラー.");
    app.dialogs().message(error);
}

bool writeAll(App& app, platform::SettingsStore& store)
{
    const UserSettings& s = app.settings;
    // The version is written first, and a failure there stops before anything else is touched.
    const QString version = QString::fromUtf16(SettingsVersion);
    if (!store.writeString(QStringLiteral("Version"), version))
        return false;
    // Geometry is written only from a normal window, so a maximized or minimized window leaves the
    // last normal size in the store.
    if (s.windowState == WindowState::Normal) {
        const QRect& g = s.windowGeometry;
        if (!store.writeBinary(QStringLiteral("Form"),
                               int32s({g.left(), g.top(), g.width(), g.height()})))
            return false;
    }
    const platform::FontSpec& font = s.gridFont;
    // The && chain stops at the first failed write. The remaining writes are not attempted, and
    // the caller reports a single error.
    const bool ok = store.writeInt(QStringLiteral("Wheel"), s.Wheel ? 1 : 0)
        && store.writeInt(QStringLiteral("GridStyle"), s.GridStyle)
        && store.writeString(QStringLiteral("SrchHist"), JoinCommaText(app.sheet.SearchHistory))
        && store.writeString(QStringLiteral("ReplHist"), JoinCommaText(replaceHistory(app)))
        && store.writeString(QStringLiteral("FontName"), font.name)
        && store.writeBinary(QStringLiteral("FontType"),
                             int32s({app.sheet.FontSize, font.bold ? -1 : 0, font.italic ? -1 : 0}))
        && store.writeBinary(QStringLiteral("Buttons"), buttonBytes(s));
    if (!ok)
        return false;
    // Writes at most MaxRecentFiles entries, as File0, File1 and so on, in list order.
    for (qsizetype i = 0; i < app.sheet.RecentFiles.size() && i < MaxRecentFiles; ++i)
        if (!store.writeString(QStringLiteral("File") + QString::number(i),
                               app.sheet.RecentFiles[i]))
            return false;
    // Success depends on sync as well, so a store that fails to flush is also reported.
    return store.sync();
}

} // namespace

QString JoinCommaText(const QStringList& items)
{
    // A single empty item is written as "" so that it reads back as one empty item; empty text
    // would read back as no items at all.
    if (items.size() == 1 && items[0].isEmpty())
        return QStringLiteral("\"\"");
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += u',';
        const QString& item = items[i];
        // Example: the items a"b and c become "a""b",c.
        if (needsQuotes(item))
            text += u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            text += item;
    }
    return text;
}

QStringList SplitCommaText(QStringView text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < n && isBlank(text[pos]))
            ++pos;
    };
    // Blanks between unquoted words also end an item, so "a b" splits into a and b.
    skipBlanks();
    while (pos < n) {
        if (text[pos] == u'"') {
            items.append(quotedItem(text, pos));
        } else {
            const qsizetype start = pos;
            while (pos < n && text[pos].unicode() > u' ' && text[pos] != u',')
                ++pos;
            items.append(text.mid(start, pos - start).toString());
        }
        skipBlanks();
        if (pos < n && text[pos] == u',') {
            // A comma at the very end yields a trailing empty item, so "a," gives a plus an empty
            // item. "a,,b" gives a, an empty item and b through the unquoted branch.
            if (pos + 1 == n)
                items.append(QString());
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

void LoadSettings(App& app)
{
    UserSettings& s = app.settings;
    // The defaults are set before reading, so values missing from the store keep them.
    s.Wheel = true;
    s.GridStyle = 1;
    platform::SettingsStore& store = app.settingsStore();
    if (store.exists())
        readAll(app, store);
    // Runs even without a store, on the default geometry.
    keepOnScreen(s);
    ShowRecentFiles(app);
}

void SaveSettings(App& app)
{
    // False once UninstallSettings has removed the settings, so saving cannot recreate the removed
    // key.
    if (!app.settings.SettingsWritable)
        return;
    if (!writeAll(app, app.settingsStore()))
        reportWriteError(app);
}

void SaveToolbarSettings(App& app)
{
    if (!app.settings.SettingsWritable)
        return;
    platform::SettingsStore& store = app.settingsStore();
    // The version is written together with the buttons so that readButtons later reads all 40
    // flags directly.
    if (!store.writeString(QStringLiteral("Version"), QString::fromUtf16(SettingsVersion))
        || !store.writeBinary(QStringLiteral("Buttons"), buttonBytes(app.settings))
        || !store.sync())
        reportWriteError(app);
}

} // namespace settings
