#pragma once

#include "grivo_export.h"

#include <QPointer>
#include <QString>
#include <vector>

class ucGrivo;

/// Least-squares line y = a x + b through a set of points, with a correlation figure.
/// The sums let events run after each point and stop early once the owner's FlagExit is set.
class GRIVO_EXPORT clsInterpol
{
public:
    double CoefficienteAngolare() const { return m_slope; }   ///< a of the last successful fit
    double TermineNoto() const { return m_intercept; }        ///< b of the last successful fit
    double Correlazione() const { return m_correlation; }     ///< |a| * sqrt(Sxx / Syy)
    /// Fits the line; false with Errore set when the arrays differ in length or the sums fail.
    /// The three results keep their previous values on failure.
    bool Interpolazione(const std::vector<double> &X, const std::vector<double> &Y);
    QString Errore() const { return m_error; }

    /// The control whose FlagExit is polled (not owned; may be none).
    ucGrivo *Owner() const { return m_owner; }
    void setOwner(ucGrivo *owner) { m_owner = owner; }

private:
    bool ownerWantsExit() const;

    double m_slope = 0;
    double m_intercept = 0;
    double m_correlation = 0;
    QString m_error;
    QPointer<ucGrivo> m_owner;
};
