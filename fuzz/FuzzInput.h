// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Reads the fuzzer's bytes as a stream of typed values. Past the end every read gives zero or
// an empty text, so a target never has to check the length itself.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    template<typename T>
    T raw()
    {
        T value{};
        const size_t n = std::min(sizeof(T), m_size - std::min(m_pos, m_size));
        std::memcpy(&value, m_data + m_pos, n);
        m_pos += n;
        return value;
    }

    // Mostly the values that break arithmetic, now and then any bit pattern.
    double number()
    {
        switch (byte() % 16) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        case 3: return std::numeric_limits<double>::max();
        case 4: return -std::numeric_limits<double>::max();
        case 5: return std::numeric_limits<double>::denorm_min();
        case 6: return 0.0;
        case 7: return -0.0;
        case 8: return double(std::numeric_limits<float>::max()) * (byte() % 2 ? 1.5 : 1.0);
        case 9: return 2147483647.5 * (byte() % 2 ? -1 : 1);
        case 10: return 32767.5 * (byte() % 2 ? -1 : 1);
        case 11: return double(int8_t(byte())) + byte() / 256.0;
        case 12: return double(raw<int16_t>());
        case 13: return double(raw<int32_t>()) / 8.0;
        case 14: return double(raw<float>());
        default: return raw<double>();
        }
    }

    // A short text: UTF-8 of the next bytes, up to a length the input chooses.
    QString text()
    {
        const size_t want = byte() % 48;
        const size_t n = std::min(want, m_size - std::min(m_pos, m_size));
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return s;
    }

    // A text that is close to a number or a date now and then, which the parsers find interesting.
    QString numberishText()
    {
        switch (byte() % 8) {
        case 0: return QString::number(number(), 'g', 17);
        case 1: return QString::number(raw<int32_t>());
        case 2: return QStringLiteral("%1/%2/%3").arg(int(byte())).arg(int(byte())).arg(int(raw<int16_t>()));
        case 3: return QStringLiteral("%1,%2").arg(raw<int32_t>()).arg(int(byte()));
        default: return text();
        }
    }

    // What a late-bound caller may pass: empty, numbers of every width, dates, texts, Booleans.
    QVariant variant()
    {
        switch (byte() % 10) {
        case 0: return QVariant();
        case 1: return QVariant::fromValue(short(raw<int16_t>()));
        case 2: return QVariant::fromValue(raw<int32_t>());
        case 3: return QVariant::fromValue(float(number()));
        case 4: return QVariant::fromValue(number());
        case 5: return QVariant::fromValue(QDate::fromJulianDay(raw<int32_t>()));
        case 6: return QVariant::fromValue(QDateTime(QDate(int(raw<int16_t>()), byte() % 14, byte() % 33), QTime(0, 0)));
        case 7: return QVariant::fromValue(byte() % 2 == 0);
        case 8: return QVariant::fromValue(QString());
        default: return QVariant::fromValue(numberishText());
        }
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
