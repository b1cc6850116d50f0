// The command fuzzer's kept scripts: each runs through the command table with every
// invariant checked after every step, as the fuzzer runs them.
#include "CommandScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommandScriptTest, EveryKeptScriptKeepsTheInvariants)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    const QDir corpus(QStringLiteral(MAVIX_COMMAND_CORPUS));
    const QStringList scripts = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto broken =
            fuzzing::RunCommandScript(file.readAll(), sandbox.filePath(QStringLiteral("s")));
        EXPECT_FALSE(broken) << *broken;
    }
}

} // namespace
