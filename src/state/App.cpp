/*
 * Builds the application state, giving each instance a fresh random UUID as its InstanceId.
 */
#include "state/App.h"

#include <QUuid>

App::App(const platform::Services& services)
    : InstanceId(QUuid::createUuid().toRfc4122())
    , services(services)
{
}
