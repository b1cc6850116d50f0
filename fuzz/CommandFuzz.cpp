// libFuzzer target: any bytes as a command script (see CommandScript.h), run on a small sheet
// with the program's invariants checked after every step.
#include "CommandScript.h"

#include <QByteArray>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString sandbox;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sandbox = QDir::temp().filePath(QStringLiteral("mavix-command-fuzz-%1").arg(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray script =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto broken = fuzzing::RunCommandScript(script, sandbox)) {
        std::fprintf(stderr, "command fuzz: %s\n", broken->c_str());
        std::abort();
    }
    return 0;
}
