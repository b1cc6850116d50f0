/*
 * Out-of-line members of the null services: the in-process clipboard's setters, and the fixed
 * failure texts that the shell and default opening give back.
 */
#include "platform/null/NullPlatform.h"

namespace platform {

void MemoryClipboard::setText(const QString& text)
{
    m_hasText = true;
    m_text = text;
    // A plain set drops any marker that an earlier marked set left behind.
    m_marker.clear();
}

void MemoryClipboard::setTextWithMarker(const QString& text, const QByteArray& marker)
{
    m_hasText = true;
    m_text = text;
    m_marker = marker;
}

QString NullShell::lastError() const
{
    return QStringLiteral("このプログラムからは起動できません。");
}

std::optional<QString> NullDesktop::openWithDefault(const QString&, const QString&)
{
    return QStringLiteral("0:このプログラムからは開けません。");
}

} // namespace platform
