// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>
#include <span>
#include <vector>

namespace grivo {
class Scheduler;
class StopRequest;
}

/// Least-squares line y = a x + b through a set of points, with a correlation figure.
/// The sums let events run after each point and stop early once the owner asks for a stop.
///
/// @code
/// clsInterpol fit;
/// fit.setOwner(&tracer);            // asked after each point whether to stop
/// if (fit.Interpolazione({0, 30}, {0, 3000}))
///     slope = fit.CoefficienteAngolare();   // 100
/// @endcode
class clsInterpol
{
public:
    double CoefficienteAngolare() const { return m_slope; }   ///< a of the last successful fit
    double TermineNoto() const { return m_intercept; }        ///< b of the last successful fit
    double Correlazione() const { return m_correlation; }     ///< |a| * sqrt(Sxx / Syy)
    /// Fits the line; false with Errore set when the arrays differ in length or the sums fail.
    /// The three results keep their previous values on failure.
    bool Interpolazione(const std::vector<double> &X, const std::vector<double> &Y)
    {
        return Interpolazione(std::span<const double>(X), std::span<const double>(Y));
    }
    /// The same over arrays the caller keeps, so a fit per segment allocates nothing.
    bool Interpolazione(std::span<const double> X, std::span<const double> Y);
    QString Errore() const { return m_error; }

    /// Whom the sums ask whether to stop (not owned; may be none, and must outlive the fits).
    const grivo::StopRequest *Owner() const { return m_owner; }
    void setOwner(const grivo::StopRequest *owner) { m_owner = owner; }
    /// Where the sums let events run (not owned); the current scheduler unless set.
    void setScheduler(grivo::Scheduler *scheduler) { m_scheduler = scheduler; }

private:
    bool ownerWantsExit() const;
    void letEventsRun() const;

    double m_slope = 0;
    double m_intercept = 0;
    double m_correlation = 0;
    QString m_error;
    const grivo::StopRequest *m_owner = nullptr;   // not owned
    grivo::Scheduler *m_scheduler = nullptr;       // not owned
};
