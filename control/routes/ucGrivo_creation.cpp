// Creating routes with the mouse: the start and close commands.

#include "GrivoError.h"
#include "ucGrivo_p.h"

// Not built yet: the commands say so instead of pretending to record anything.
void ucGrivoPrivate::StartRouteCreation(bool)
{
    throw grivo::Error(grivo::errors::NotImplemented, QStringLiteral("La creazione di tracciati non è ancora disponibile."));
}

void ucGrivoPrivate::CommitNewRoute()
{
    throw grivo::Error(grivo::errors::NotImplemented, QStringLiteral("La creazione di tracciati non è ancora disponibile."));
}
