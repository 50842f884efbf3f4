// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library (exported for its tests): the animated tracing of one polyline.

#include "StopRequest.h"

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

namespace grivo {

class DrawingSurface;
class Scheduler;

/**
 * Traces one polyline on a drawing surface as an animation: each segment grows from its first
 * vertex to its second in steps of baseStep twips along x (along y for a vertical segment),
 * with a wait of delay milliseconds before each step, so a horizontal 300-twip segment at
 * baseStep 15 takes 20 steps. Between steps it lets events run; their handlers may ask for a
 * stop, pause the tracing, start another tracing (which runs to its end first; this one keeps
 * its own copy of the polyline) or destroy the surface (the tracing is then abandoned without
 * touching anything).
 *
 * @code
 * grivo::Tracer tracer(surface, control, grivo::Scheduler::current());
 * if (tracer.trace(xs, ys) == grivo::Tracer::Outcome::Failed)
 *     errore = tracer.errorText();
 * @endcode
 */
class Tracer
{
public:
    enum class Outcome {
        Completed,  ///< every segment drawn; the pen has the drawing width again
        Stopped,    ///< the control asked for a stop at one of the checks
        Failed,     ///< the line fit of a segment failed; see errorText()
        Abandoned,  ///< the surface went away while events ran; nothing was touched since
    };

    /// The properties the tracing reads; taken at each segment, the delay before each wait.
    struct Settings {
        float baseStep = 30;            ///< twips per step
        float delay = 0;                ///< milliseconds before each step; 0 draws a segment as one line
        int drawWidth = 1;              ///< pixels
        QColor foreColor = Qt::red;
        bool viewPoints = false;        ///< a marker on every vertex
        double twipsPerPixelX = 15;     ///< the marker's half width
        double twipsPerPixelY = 15;     ///< the marker's half height
    };

    /// The control the tracing belongs to, asked at each check: stopRequested() is its
    /// FlagExit, paused() holds the tracing until it turns false.
    class Control : public StopRequest
    {
    public:
        virtual bool paused() const = 0;
        virtual Settings settings() const = 0;
        /// The delay alone, read before every step's wait.
        virtual float delay() const { return settings().delay; }
    };

    /// surface, control and scheduler are not owned; control and scheduler must outlive the
    /// tracer, the surface may be destroyed by a handler while events run.
    Tracer(DrawingSurface *surface, const Control &control, Scheduler &scheduler);
    ~Tracer();
    Tracer(const Tracer &) = delete;
    Tracer &operator=(const Tracer &) = delete;

    /// Traces the polyline of vertices (x[i], y[i]) in surface twips. The tracer keeps its
    /// own copy, so handlers may replace the caller's arrays meanwhile.
    Outcome trace(std::vector<double> x, std::vector<double> y);
    /// The line fit's description of its failure after Outcome::Failed.
    QString errorText() const;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace grivo
