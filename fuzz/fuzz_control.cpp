// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control's point and scale interface driven by a stream of calls with odd values: NaN,
// infinities, huge and negative numbers, texts, dates and empty values. A numbered error thrown
// by a call is its documented answer; anything else (a crash, a sanitizer report, a hang) is a
// finding.
#include "FuzzInput.h"

#include <grivo/GrivoError.h>
#include "RecordingDialogs.h"
#include <grivo/tyPoint.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QDialog>
#include <QDir>

#include <algorithm>
#include <memory>

namespace {

float floatOf(FuzzInput &in)
{
    return float(in.number());
}

// Delay stays 0 whatever a call set, so that tracing never waits on the clock.
void keepDelayZero(ucGrivo &control)
{
    if (control.Delay() != 0.0f)
        control.setDelay(0.0f);
}

// A control of a billion pixels truly needs gigabytes for its surface: that is the fuzzer's
// memory limit, not a fault. The control is brought back to a size a screen can hold.
void keepSizeBounded(ucGrivo &control)
{
    constexpr int Largest = 2048;
    if (control.width() > Largest || control.height() > Largest)
        control.resize(std::min(control.width(), Largest), std::min(control.height(), Largest));
}

void call(ucGrivo &control, FuzzInput &in)
{
    switch (in.byte() % 24) {
    case 0:
    case 1:
    case 2: {
        const QVariant x = in.variant();
        const QVariant y = in.variant();
        control.Point_Add(x, y, in.byte() % 2 ? in.text() : QString());
        break;
    }
    case 3:
        if (tyPoint *point = control.Point_Item(in.variant())) {
            point->x();
            point->Y();
            point->Index();
        }
        break;
    case 4: control.Point_Index(in.text()); break;
    case 5: control.Point_Clear(); break;
    case 6: control.setMapStyle(in.byte() % 2 ? ucGrivo::ScaleSystem : ucGrivo::Grivo); break;
    case 7: control.setMinX(in.variant()); break;
    case 8: control.setMaxX(in.variant()); break;
    case 9: control.setMinY(in.variant()); break;
    case 10: control.setMaxY(in.variant()); break;
    case 11: control.setUnitX(in.raw<int32_t>()); break;
    case 12: control.setUnitY(in.raw<int32_t>()); break;
    case 13: control.setLeftScale(floatOf(in)); break;
    case 14: control.setTopScale(floatOf(in)); break;
    case 15: control.setRightScale(floatOf(in)); break;
    case 16: control.setBottomScale(floatOf(in)); break;
    case 17: control.setBaseStep(floatOf(in)); break;
    case 18: control.setDelay(floatOf(in)); break;
    case 19: control.SetScaleUnit(); break;
    case 20: control.Disegna(); break;
    case 21: {
        const float x1 = floatOf(in), y1 = floatOf(in), x2 = floatOf(in), y2 = floatOf(in);
        control.DrawLine(x1, y1, x2, y2);
        break;
    }
    default: {
        const auto &table = ucGrivo::dispatchTable();
        const int id = in.byte() % 8 == 0 ? in.raw<int32_t>() : table.at(in.byte() % table.size()).id;
        QVariantList arguments;
        for (int n = in.byte() % 4; n > 0; --n)
            arguments.append(in.variant());
        control.invokeDispatch(id, arguments);
        break;
    }
    }
}

// A dialog waits for its user, and the fuzzer is none: each one is dismissed as soon as it
// shows, so a modal settings dialog or a modeless wait ends instead of hanging the run.
class DialogDismisser : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_control";
    static char *argv[] = {name, nullptr};
    static const bool environment = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The control must find no route database, whatever the machine holds.
        qputenv("GRIVO_ROUTE_DATABASE", QDir::temp().filePath(QStringLiteral("no-such-folder/grivo.mdb")).toUtf8());
        return true;
    }();
    Q_UNUSED(environment);
    // Never destroyed: at exit their clean-up would run after Qt's globals are gone.
    static auto *app = new QApplication(argc, argv);
    Q_UNUSED(app);
    static auto *dialogs = new grivo::RecordingDialogs; // installs itself: no message box waits for a click
    static auto *dismisser = [] {
        auto *filter = new DialogDismisser;
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(dismisser);

    FuzzInput in(data, size);
    {
        auto control = std::make_unique<ucGrivo>();
        control->resize(320, 240);
        if (in.byte() % 2)
            control->show();
        control->setDelay(0.0f);
        while (!in.atEnd()) {
            try {
                call(*control, in);
            } catch (const grivo::Error &) {
            }
            keepDelayZero(*control);
            keepSizeBounded(*control);
        }
    }
    dialogs->clear();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return 0;
}
