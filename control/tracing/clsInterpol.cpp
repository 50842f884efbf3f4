// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "clsInterpol.h"

#include "GrivoError.h"
#include "Scheduler.h"
#include "StopRequest.h"
#include "basConvert.h"

#include <cmath>

bool clsInterpol::ownerWantsExit() const
{
    return m_owner && m_owner->stopRequested();
}

void clsInterpol::letEventsRun() const
{
    (m_scheduler ? *m_scheduler : grivo::Scheduler::current()).letEventsRunSoon();
}

bool clsInterpol::Interpolazione(std::span<const double> X, std::span<const double> Y)
{
    try {
        // The count is a 16-bit Integer, so more than 32767 points overflow.
        const int n = grivo::convert::toInteger(double(X.size()));
        if (Y.size() != X.size()) {
            m_error = QStringLiteral("Il numero delle coordinate è discordante.");
            return false;
        }
        double sx = 0, sy = 0, sxy = 0;
        for (int i = 0; i < n; ++i) {
            sx += X[i];
            sy += Y[i];
            sxy += X[i] * Y[i];
            letEventsRun();
            if (ownerWantsExit())
                break;
        }
        if (n == 0)
            throw grivo::Error(11, QStringLiteral("Divisione per zero"));
        const double mx = sx / n, my = sy / n;
        double sxx = 0, syy = 0;
        for (int i = 0; i < n; ++i) {
            sxx += (X[i] - mx) * (X[i] - mx);
            syy += (Y[i] - my) * (Y[i] - my);
            letEventsRun();
            if (ownerWantsExit())
                break;
        }
        if (sxx == 0)
            sxx = 1;
        if (syy == 0)
            syy = 1;
        const double a = (sxy - n * mx * my) / sxx;
        const double b = my - a * mx;
        const double r = std::abs(a) * std::sqrt(sxx / syy);
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(r))
            throw grivo::Error::overflow();
        m_slope = a;
        m_intercept = b;
        m_correlation = r;
        return true;
    } catch (const grivo::Error &error) {
        m_error = error.description();
        return false;
    }
}
