// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

namespace grivo {

/// What a long loop asks at each of its checks: should the work end now? The tracing answers
/// with the control's FlagExit, and also when the control went away while events ran.
class StopRequest
{
public:
    virtual ~StopRequest() = default;
    virtual bool stopRequested() const = 0;
};

} // namespace grivo
