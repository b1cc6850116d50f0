/*
 * Keeps a depth count of nested long loops in BusyDepth, so the busy cursor switches only at the
 * outermost start and end.
 */
#include "sheet/Busy.h"

#include "sheet/Display.h"
#include "state/App.h"

namespace sheet {

using namespace core;

BusyGuard::BusyGuard(App& app)
    : m_app(app)
{
    if (m_app.BusyDepth++ == 0)
        SetBusy(m_app, true);
}

void BusyGuard::end()
{
    if (!m_held)
        return;
    // Clearing the flag first means the destructor after an explicit end() does not count down
    // twice.
    m_held = false;
    if (--m_app.BusyDepth == 0)
        SetBusy(m_app, false);
}

bool IsBusy(const App& app)
{
    return app.BusyDepth > 0;
}

QString BusyRefusal()
{
    return QStringLiteral("処理中のため実行できません.");
}

} // namespace sheet
