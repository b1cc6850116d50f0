/*
 * Expands the placeholders of header and footer text in one left-to-right pass over a working
 * copy. Each "&" found is replaced together with what follows it, and the scan resumes after the
 * inserted text. The two wrapper overloads fix the time and show any error in a message box, while
 * the five-argument form only reports the error through its out parameter. All dates come from one
 * instant, so &D, &T and &J agree with each other.
 */
#include "print/HeaderFooter.h"
#include "core/Cells.h"

#include "core/AsciiChars.h"
#include "platform/Dialogs.h"
#include "state/App.h"

#include <QFileInfo>

namespace print {

namespace {

QString formatError(const QString& text, const QString& what)
{
    // The message quotes the text as expanded up to the failing placeholder, so earlier
    // replacements already show in it.
    return u'"' + text + QStringLiteral("\": ") + what;
}

QString twoDigits(int n)
{
    // The number gets at least two digits, and then only the last two are kept: 5 gives "05", and
    // 2024 gives "24".
    return QString::number(n).rightJustified(2, u'0').right(2);
}

} // namespace

int JapaneseEraYear(const QDate& date)
{
    // The first day of each era, newest first.
    static const QDate starts[] = {QDate(2019, 5, 1), QDate(1989, 1, 8), QDate(1926, 12, 25),
                                   QDate(1912, 7, 30), QDate(1868, 10, 23)};
    // Eras are checked newest first, so the first start that is not after the date gives its era:
    // 2020-03-01 matches 2019-05-01 and gives 2020 - 2019 + 1 = 2. A date before the oldest start
    // keeps its Western year.
    for (const QDate& start : starts)
        if (date >= start)
            return date.year() - start.year() + 1;
    return date.year();
}

QString ExpandHeaderFooter(App& app, const QString& text, int page)
{
    return ExpandHeaderFooter(app, text, page, QDateTime::currentDateTime());
}

QString ExpandHeaderFooter(App& app, const QString& text, int page, const QDateTime& now)
{
    QString error;
    const QString expanded = ExpandHeaderFooter(app, text, page, now, error);
    if (!error.isEmpty()) {
        platform::Message message;
        message.icon = platform::Icon::Error;
        message.text = error;
        app.dialogs().message(message);
    }
    return expanded;
}

QString ExpandHeaderFooter(const App& app, const QString& text, int page, const QDateTime& now,
                           QString& error)
{
    const core::Sheet& sheet = app.sheet;
    // Cleared first, so a message from an earlier call is never taken for one from this call.
    error.clear();
    const QDate date = now.date();
    QString s = text;
    qsizetype p = 0; // 0-based scan position
    do {
        const qsizetype i = s.indexOf(u'&', p);
        if (i < 0)
            break;
        // A trailing "&" gets a null character here, which falls to the default case.
        const QChar c = i + 1 < s.size() ? s[i + 1] : QChar();
        QString insert;
        qsizetype taken = 2;
        // The letters match in either case; only &F versus &f changes the result.
        switch (c.toUpper().unicode()) {
        case u'&': insert = QStringLiteral("&"); break;
        case u'D':
            insert = twoDigits(date.year()) + u'-' + twoDigits(date.month()) + u'-'
                + twoDigits(date.day());
            break;
        case u'T':
            insert = twoDigits(now.time().hour()) + u':' + twoDigits(now.time().minute());
            break;
        case u'J':
            insert = QString::number(JapaneseEraYear(date)) + u'.' + twoDigits(date.month()) + u'.'
                + twoDigits(date.day());
            break;
        case u'P': insert = QString::number(page); break;
        case u'F':
            insert = QFileInfo(sheet.FileName).fileName();
            if (c == u'f')
                insert = insert.toLower();
            break;
        case u'C': {
            // Only one column letter, A to Z, is read, so "&C" reaches just the first 26 columns.
            const QChar letter = i + 2 < s.size() ? s[i + 2].toUpper() : QChar();
            if (letter < u'A' || letter > u'Z') {
                error = formatError(s, QStringLiteral("ヘッダー・フッターの書式エラー"));
                return s;
            }
            qsizetype end = i + 3;
            int row = 0;
            // At most five digits are read, from i + 3 through i + 7. For "&CB12x", row 12 is read
            // and the scan stops at "x"; taken becomes 5, so only "&CB12" is replaced.
            while (end < s.size() && end < i + 8 && core::IsAsciiDigit(s[end].unicode()))
                row = row * 10 + (s[end++].unicode() - u'0');
            // When no digits follow, row stays 0 and is rejected, like a row past the sheet's
            // rows.
            if (row < 1 || row > sheet.SheetRows) {
                error = formatError(s, QStringLiteral("ヘッダー・フッターの行指定範囲エラー"));
                return s;
            }
            insert = sheet.GridText[core::ColumnOfLetter(letter.unicode())][row];
            taken = end - i;
            break;
        }
        default:
            // Anything else after "&", or nothing, stays as it is.
            p = i + 1;
            continue;
        }
        s.replace(i, taken, insert);
        // The inserted text is skipped, so an "&" inside a cell's text or a file name is never
        // expanded.
        p = i + insert.size();
        // The scan goes on while a character follows the scan position.
    } while (p + 1 < s.size());
    return s;
}

} // namespace print
