// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control as each of its parts sees it: one adapter per part's Host interface.

#include "DrawingSurface_p.h"
#include "ucGrivo_p.h"

namespace {

class ControlScaleHost : public grivo::ScaleSystem::Host
{
public:
    explicit ControlScaleHost(ucGrivoPrivate &control) : d(control) {}

    grivo::AxisSettings &axis(Qt::Orientation orientation) override
    {
        return orientation == Qt::Horizontal ? d.axisX : d.axisY;
    }
    grivo::ScaleMargins &margins() override { return d.margins; }
    bool gridVisible() const override { return d.viewGrid; }
    bool chartMode() const override { return d.mapStyle == ucGrivo::ScaleSystem; }
    bool runTime() const override { return d.isRunTime(); }
    void changed(const char *property) override { d.notify(property); }
    void showError(const QString &text) override
    {
        d.message(text, grivo::Dialogs::Buttons::Ok, grivo::Dialogs::Icon::Critical);
    }
    QSizeF surfaceTwips() const override { return {d.pic_main->scaleWidth(), d.pic_main->scaleHeight()}; }
    QSizeF twipsPerPixel() const override { return {d.TwipsPerPixelX, d.TwipsPerPixelY}; }

private:
    ucGrivoPrivate &d; // the control owns the coordinate system, which uses this host
};

} // namespace

std::unique_ptr<grivo::ScaleSystem::Host> ucGrivoPrivate::makeScaleHost()
{
    return std::make_unique<ControlScaleHost>(*this);
}
