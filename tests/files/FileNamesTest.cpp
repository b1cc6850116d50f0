/*
 * Checks the file-name helpers: the upper-case extension of a path's last component, the path with
 * that extension cut off, the save-filter index of a path, and a path given a filter's extension.
 * A fixture built on WorksheetFixture seeds book.csv on disk. Its tests check that a name
 * differing only in letter case resolves to that file, and that a save through the CSV filter
 * overwrites it instead of adding a second spelling.
 */
#include "WorksheetFixture.h"

#include "files/FileCommands.h"
#include "files/FileNames.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Only a dot in the last component counts. In /d/v1.2/book the dot sits in a folder name, so the
// extension is empty and the path comes back unchanged. In a.b.c only .c is cut off.
TEST(FileNamesTest, ExtensionOfTheLastComponentInAnyCase)
{
    struct Case {
        const char* path;
        const char* upper;
        const char* without;
        int filter;
    };
    // Filter numbers as the cases give them: .MVX 1, .CSV 2, .TXT 4, .XLSX 5, anything else 0;
    // Book.Csv and note.TXT show that letter case does not matter.
    const Case cases[] = {
        {"/d/book.mvx", ".MVX", "/d/book", 1},
        {"/d/Book.Csv", ".CSV", "/d/Book", 2},
        {"/d/note.TXT", ".TXT", "/d/note", 4},
        {"/d/a.b.c", ".C", "/d/a.b", 0},
        {"/d/表.xlsx", ".XLSX", "/d/表", 5},
        {"/d/v1.2/book", "", "/d/v1.2/book", 0},
        {"book", "", "book", 0},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags each failure with the case's path, so one loop can report which row
        // broke.
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(files::UpperExtension(path), QString::fromUtf8(c.upper));
        EXPECT_EQ(files::WithoutExtension(path), QString::fromUtf8(c.without));
        EXPECT_EQ(files::FilterOfPath(path), c.filter);
    }
}

// Filters 2 and 3 both write .CSV, and .xlsx is the one extension given in lower case.
TEST(FileNamesTest, SaveFiltersWriteTheirExtensionKeepingAMatchingOne)
{
    EXPECT_EQ(
        (QStringList{files::SaveExtension(1), files::SaveExtension(2), files::SaveExtension(3),
                     files::SaveExtension(4), files::SaveExtension(5)}),
        (QStringList{u".MVX"_s, u".CSV"_s, u".CSV"_s, u".TXT"_s, u".xlsx"_s}));
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    };
    // An extension equal to the wanted one in any case is kept as written (book.mvx stays); a
    // different one is replaced (book.MVX becomes book.CSV); a dot in a folder name is not taken
    // for an extension.
    const Case cases[] = {
        {"/d/book", ".MVX", "/d/book.MVX"},           {"/d/book.mvx", ".MVX", "/d/book.mvx"},
        {"/d/book.MVX", ".CSV", "/d/book.CSV"},       {"/d/book.csv", ".CSV", "/d/book.csv"},
        {"/d/v1.2/book", ".TXT", "/d/v1.2/book.TXT"}, {"/d/a.b.c", ".MVX", "/d/a.b.MVX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files::PathWithExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.ext)),
                  QString::fromUtf8(c.expected));
    }
}

class ExistingSpellingTest : public WorksheetFixture {
protected:
    // Every test starts with book.csv on disk holding one CR LF-ended line, so the spellings tried
    // below differ from it only in letter case.
    ExistingSpellingTest() { writeBytes("book.csv", "old\r\n"); }
    // Lists only files, so names() shows whether a save left one file or two.
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(ExistingSpellingTest, NameInOtherLettersIsTheExistingFile)
{
    EXPECT_EQ(files::ExistingSpelling(path("book.CSV")), path("book.csv"));
    EXPECT_EQ(files::ExistingSpelling(path("BOOK.csv")), path("book.csv"));
    EXPECT_EQ(files::ExistingSpelling(path("book.csv")), path("book.csv"));
    EXPECT_EQ(files::ExistingSpelling(path("other.csv")), path("other.csv"));
    // With no such folder there is nothing to match, so the name comes back unchanged.
    EXPECT_EQ(files::ExistingSpelling(path("missing/book.CSV")), path("missing/book.CSV"));
    // Where both spellings exist, the name given is the file.
    writeBytes("book.CSV", "x");
    EXPECT_EQ(files::ExistingSpelling(path("book.CSV")), path("book.CSV"));
}

TEST_F(ExistingSpellingTest, SaveThroughTheCsvFilterReplacesTheFileInOtherLetters)
{
    // The \b in front marks the cell as text in the sheet store; the CSV checked below holds new
    // without it.
    put(1, 1, u"\bnew");
    // The fake save dialog returns the bare path book with filter 2; the expected outcome is that
    // the sheet takes the existing name book.csv and the folder still holds just that one file,
    // now with the new text.
    fakes.fileDialogs.saveAnswers.push_back(platform::SaveChoice{path("book"), 2, true});
    EXPECT_TRUE(files::SaveCommand(app, true));
    EXPECT_EQ(sheet.FileName, path("book.csv"));
    EXPECT_EQ(names(), QStringList{u"book.csv"_s});
    EXPECT_EQ(files::DecodeTextLines(readBytes(path("book.csv"))), QStringList{u"new"_s});
}

} // namespace
