// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the polyline a tracing draws, in surface twips.

#include <QString>
#include <QtCore/qnamespace.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class clsPoints;

namespace grivo {

class Error;
class ScaleMap;

/**
 * The vertices of the next tracing, in surface twips: a map's points as they are, a chart's
 * points through the scale map, or a route's rows as its player reads them. A load that fails
 * leaves Errore saying why and ends the drawing state.
 *
 * @code
 * grivo::TracePath path(std::make_unique<MyHost>(control));
 * int count = 0;
 * if (path.loadChart(points, count))
 *     tracer.trace(path.x(), path.y());
 * @endcode
 */
class TracePath
{
public:
    /// What the path takes from its control.
    class Host
    {
    public:
        virtual ~Host();
        /// Lets events run, at most once a millisecond tick. Throws grivo::ControlDestroyed when
        /// a handler destroyed the control, and with it this path.
        virtual void letEventsRun() = 0;
        /// FlagExit: a loading stops early and the tracing ends at its first check.
        virtual bool stopRequested() const = 0;
        /// In scale-system mode a failed load says how to get back to map mode.
        virtual bool scaleSystem() const = 0;
        /// Computes the scale from the control's values; throws grivo::Error 1028/1029 on an
        /// inverted range.
        virtual const ScaleMap &computeScale() = 0;
        /// A date among the points makes its axis a date axis, without a change report.
        virtual void markDateAxis(Qt::Orientation axis) = 0;
        /// A load failed: the drawing state ends and Errore holds errore.
        virtual void loadingFailed(const QString &errore) = 0;
        virtual void setErrore(const QString &text) = 0;
    };

    using Vertex = std::function<std::pair<double, double>(std::size_t)>;

    /// Takes ownership of host.
    explicit TracePath(std::unique_ptr<Host> host);
    ~TracePath();
    TracePath(const TracePath &) = delete;
    TracePath &operator=(const TracePath &) = delete;

    /// Map mode: the points are twips. count is the number of points; false when there is none
    /// or a point is no number (then the load failed). Throws grivo::ControlDestroyed.
    bool loadMap(const clsPoints *points, int &count);
    /// Scale-system mode: the points are values (numbers or dates) on the computed scale.
    /// False with fewer than two points, or with Errore set when the scale or a point fails.
    bool loadChart(const clsPoints *points, int &count);
    /// Fills the path with count vertices, letting events run after each one and stopping
    /// early on FlagExit. Throws grivo::ControlDestroyed and the vertices' grivo::Error.
    void fill(std::size_t count, const Vertex &vertex);
    /// The failure path of a load: the drawing state ends, Errore says why.
    void failLoading(const Error &error);

    const std::vector<double> &x() const { return m_x; }
    const std::vector<double> &y() const { return m_y; }

private:
    std::unique_ptr<Host> const m_host;
    std::vector<double> m_x, m_y;
};

} // namespace grivo
