#include "DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace grivo {

namespace {
DocumentOpener *installed = nullptr; // not owned
} // namespace

DocumentOpener::~DocumentOpener() = default;

DocumentOpener &DocumentOpener::current()
{
    static DesktopDocumentOpener desktop;
    return installed ? *installed : desktop;
}

void DocumentOpener::setCurrent(DocumentOpener *opener)
{
    installed = opener;
}

bool DesktopDocumentOpener::open(const QUrl &target)
{
    return QDesktopServices::openUrl(target);
}

} // namespace grivo
