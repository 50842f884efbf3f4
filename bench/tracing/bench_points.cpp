// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Measures what the control's point set costs: the memory per point of 1,000,000 points added
// with Point_Add against the same coordinate pairs in a plain vector of two doubles, the time
// of those calls against the vector's push_back, and the time of 1,000 lookups by key against
// a plain QHash of the same key texts.
// Memory is measured from the process, two ways: the growth of the resident set
// (/proc/self/statm) and the growth of the bytes malloc has handed out (mallinfo2: arena in use
// plus mmapped blocks). Figures are printed, never checked.

#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int PointCount = 1000000;
constexpr int LookupCount = 1000;
constexpr double AimBytes = 64;

struct Memory {
    double residentBytes = 0;
    double mallocBytes = 0;
};

Memory memoryNow()
{
    Memory m;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            m.residentBytes = fields[1].toDouble() * double(sysconf(_SC_PAGESIZE));
    }
    const struct mallinfo2 info = mallinfo2();
    m.mallocBytes = double(info.uordblks) + double(info.hblkhd);
    return m;
}

// The i-th point in whole and half twips; every 50th repeats an earlier point, so the default
// keys of those need a counter (",1", now and then ",2").
struct Pair {
    double x, y;
};

Pair pointAt(int i)
{
    if (i % 50 == 49)
        i = (i / 50) * 7 % (i - 1);
    return {1000.0 + (i % 1000) * 7.5, 500.0 + (i / 1000) * 3.0};
}

QString keyOf(const Pair &p)
{
    return QString::number(p.x, 'g', 15) + QLatin1Char(':') + QString::number(p.y, 'g', 15);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The keys looked up: distinct points spread over the whole set.
    QStringList keys;
    for (int n = 0; n < LookupCount; ++n)
        keys.append(keyOf(pointAt(n * 997 % 49 + n * 50 * (PointCount / 50 / LookupCount))));

    // --- The floor: the same pairs in a plain vector ----------------------------------------
    double floorBytesResident = 0, floorBytesMalloc = 0, floorAddMs = 0;
    {
        const Memory before = memoryNow();
        QElapsedTimer timer;
        timer.start();
        std::vector<Pair> plain;
        for (int i = 0; i < PointCount; ++i)
            plain.push_back(pointAt(i));
        floorAddMs = msSince(timer);
        const Memory after = memoryNow();
        floorBytesResident = (after.residentBytes - before.residentBytes) / PointCount;
        floorBytesMalloc = (after.mallocBytes - before.mallocBytes) / PointCount;
        if (plain.back().x < 0) // keeps the vector alive up to here
            std::puts("");
    }

    // --- The control ---------------------------------------------------------------------------
    ucGrivo control; // no host: run time; never shown, so no route database and no boxes
    control.Point_Add(0, 0); // the first allocations of the set are not per point
    control.Point_Clear();
    const Memory before = memoryNow();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < PointCount; ++i) {
        const Pair p = pointAt(i);
        control.Point_Add(p.x, p.y);
    }
    const double addMs = msSince(timer);
    const Memory after = memoryNow();
    const double bytesResident = (after.residentBytes - before.residentBytes) / PointCount;
    const double bytesMalloc = (after.mallocBytes - before.mallocBytes) / PointCount;

    // --- Lookups by key ------------------------------------------------------------------------
    QHash<QString, int> plainIndex;
    for (int i = 0; i < PointCount; ++i)
        plainIndex.insert(keyOf(pointAt(i)).toCaseFolded(), i);
    int found = 0;
    timer.restart();
    for (const QString &key : keys)
        found += plainIndex.value(key.toCaseFolded(), -1) >= 0;
    const double floorLookupMs = msSince(timer);
    timer.restart();
    qint64 indexSum = 0;
    for (const QString &key : keys)
        indexSum += control.Point_Item(key)->Index();
    const double lookupMs = msSince(timer);

    std::printf("bench_points  (%d points, %d with a counter in their key; %d lookups by key, %d found in the floor)\n\n",
                control.Point_Count(), PointCount / 50, LookupCount, found);
    std::printf("  Memory per point              %12s %12s\n", "resident B", "malloc B");
    std::printf("  %-28s %12.1f %12.1f\n", "Point_Add", bytesResident, bytesMalloc);
    std::printf("  %-28s %12.1f %12.1f\n", "floor: vector of 2 doubles", floorBytesResident, floorBytesMalloc);
    std::printf("  %-28s %12.2f %12.2f   (aim <= %.0f B a point, %.1f x the 16 B floor)\n", "ratio to floor",
                bytesResident / floorBytesResident, bytesMalloc / floorBytesMalloc, AimBytes, AimBytes / 16);
    std::printf("\n  Time                          %12s %12s %8s\n", "ms", "ns/call", "ratio");
    std::printf("  %-28s %12.1f %12.1f %8.1f\n", "Point_Add x 1,000,000", addMs, addMs * 1e6 / PointCount,
                addMs / floorAddMs);
    std::printf("  %-28s %12.2f %12.1f %8s\n", "floor: vector push_back", floorAddMs, floorAddMs * 1e6 / PointCount, "1.0");
    std::printf("  %-28s %12.3f %12.1f %8.1f\n", "Point_Item(key) x 1,000", lookupMs, lookupMs * 1e6 / LookupCount,
                lookupMs / floorLookupMs);
    std::printf("  %-28s %12.3f %12.1f %8s\n", "floor: QHash<QString,int>", floorLookupMs,
                floorLookupMs * 1e6 / LookupCount, "1.0");
    if (indexSum <= 0)
        std::printf("  (no lookup found its point)\n");
    std::printf("ROW | %-58s | %10.1f B        | %10.1f B        | %6.2fx | <= 64 B\n",
                "Memory per point, 1,000,000 Point_Add (resident set)", bytesResident, floorBytesResident,
                bytesResident / floorBytesResident);
    return 0;
}
