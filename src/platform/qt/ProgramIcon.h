#pragma once

#include <QString>

namespace platform {

/// The sizes in pixels the program's icon is shipped in, rendered from its SVG.
inline constexpr int ProgramIconSizes[] = {16, 32, 48, 64, 128, 256};

/// The icon's name in an icon theme and in the Icon key of desktop entries.
inline constexpr char16_t ProgramIconName[] = u"mavix";

/// The resource holding the icon in one of ProgramIconSizes; 0 gives the SVG.
inline QString ProgramIconResource(int size)
{
    return size == 0 ? QStringLiteral(":/icons/mavix.svg")
                     : QStringLiteral(":/icons/mavix-%1.png").arg(size);
}

} // namespace platform
