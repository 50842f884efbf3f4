// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>
#include <stdexcept>

/// \file
/// The exception through which the library raises numbered errors, and the list of every number.

/// The library around the control ucGrivo (which lives outside any namespace): values, errors,
/// stored properties, route databases and services of the platform.
namespace grivo {

/**
 * The one exception type through which the control and its helpers raise numbered errors to
 * the caller: the number and the Italian description. Catch it around any member documented as
 * raising; grivo::errors lists every number.
 *
 * @code
 * try {
 *     map->Disegna();
 * } catch (const grivo::Error &error) {
 *     if (error.number() == grivo::errors::TooFewPoints)
 *         ...
 * }
 * @endcode
 */
class GRIVO_EXPORT Error : public std::runtime_error
{
public:
    /// An error with its number and description; source names the database engine for its errors.
    /// what() gives "number: description".
    Error(int number, const QString &description, const QString &source = QString());

    int number() const noexcept { return m_number; }                        ///< See grivo::errors.
    const QString &description() const noexcept { return m_description; }   ///< Italian, lines separated by CR.
    /// "SQLite", "PostgreSQL" or "grivo routes" for errors of the databases; empty for the control's own.
    const QString &source() const noexcept { return m_source; }

    // Errors of the runtime that the classic platform raised with these numbers.
    static Error invalidArgument();   ///< 5, "Chiamata di routine o argomento non validi"
    static Error overflow();          ///< 6, "Overflow"
    static Error outOfRange();        ///< 9, "Indice non incluso nell'intervallo"
    static Error typeMismatch();      ///< 13, "Tipo non corrispondente"
    static Error objectNotSet();      ///< 91, "Variabile oggetto o variabile del blocco With non impostata"
    static Error duplicateKey();      ///< 457, "Questa chiave è già associata ad un elemento dell'insieme"
    /// 445, "'member' non è ancora disponibile in questa versione del controllo".
    static Error notAvailable(const QString &member);

private:
    int m_number;
    QString m_description;
    QString m_source;
};

/**
 * The numbers of the library's errors, with their Italian descriptions (CR is a line break,
 * character 13). Most are raised as grivo::Error; a member that catches one keeps its
 * description in ucGrivo::Errore instead, and each member says which it does.
 *
 * | Number | When | Description |
 * |-------:|------|-------------|
 * | 5 | A point's key is unknown | Chiamata di routine o argomento non validi |
 * | 6 | A value does not fit its type (Integer, Long, Single) | Overflow |
 * | 6 | An axis unit too small for its range (#AxisCannotBeDivided; in Errore) | L'asse X non può essere suddiviso: l'unità è troppo piccola rispetto ai valori di MinX e MaxX. |
 * | 9 | A point's position is out of range | Indice non incluso nell'intervallo |
 * | 11 | A segment's line fit divides by zero (only as the text of 1023 or Errore) | Divisione per zero |
 * | 13 | A value cannot become the type asked for (a text that is no number, NaN) | Tipo non corrispondente |
 * | 91 | The points are used at design time, when the control has none | Variabile oggetto o variabile del blocco With non impostata |
 * | 382 | FlagExit is set at design time (#FlagExitAtDesignTime) | Impossibile impostare FlagExit in fase di progettazione |
 * | 383 | ucGrivo::invokeDispatch writes a read-only property | Impossibile impostare una proprietà di sola lettura |
 * | 438 | ucGrivo::invokeDispatch gets an unknown id | Proprietà o metodo non supportati dall'oggetto |
 * | 445 | A member this build lacks (#NotImplemented; no member raises it yet) | 'member' non è ancora disponibile in questa versione del controllo |
 * | 450 | ucGrivo::invokeDispatch gets a wrong number of arguments | Numero di argomenti errato o assegnazione di proprietà non valida |
 * | 457 | ucGrivo::Point_Add gets a key already taken | Questa chiave è già associata ad un elemento dell'insieme |
 * | 1023 | A trace cannot be prepared or drawn (#TracingFailed) | the cause, as Errore holds it |
 * | 1024 | A point's X below MinX (#XBelowMin) | X: ''x'' CR MinX: ''min'' CR MaxX: ''max'' CR CR Il valore X è minore del minimo MinX assegnato. |
 * | 1025 | A point's X above MaxX (#XAboveMax) | (the same lines) Il valore X è maggiore del massimo MaxX assegnato. |
 * | 1026 | A point's Y below MinY (#YBelowMin) | (the same lines) Il valore Y è minore del minimo MinY assegnato. |
 * | 1027 | A point's Y above MaxY (#YAboveMax) | (the same lines) Il valore Y è maggiore del massimo MaxY assegnato. |
 * | 1028 | MinX above MaxX (#MinXAboveMaxX; in Errore) | Il valore della proprietà MinX supera quello di MaxX |
 * | 1029 | MinY above MaxY (#MinYAboveMaxY; in Errore) | Il valore della proprietà MinY supera quello di MaxY |
 * | 1030 | A date axis switched on in map mode (#DateAxisInMapMode) | Impostazione non valida se 'MapStyle' = 0 |
 * | 1031 | A route without rows (#RouteNotFound) | Nome tracciato:  ''name'' CR CR Il Tracciato è inesistente. |
 * | 1032 | A scale-system method in map mode (#MethodInMapMode) | Metodo non valido se 'MapStyle' = 0 |
 * | 1033 | Too few points to trace (#TooFewPoints) | Numero di punti insufficiente per eseguire il tracciamento. |
 *
 * The databases raise the numbers of grivo::Database (grivo::Database::FileNotFound and the
 * others) with a description of the failure.
 */
namespace errors {
inline constexpr int FlagExitAtDesignTime = 382;   ///< FlagExit set at design time.
inline constexpr int TracingFailed = 1023;         ///< A trace could not be prepared or drawn; the description says why.
inline constexpr int XBelowMin = 1024;             ///< A point's X below MinX.
inline constexpr int XAboveMax = 1025;             ///< A point's X above MaxX.
inline constexpr int YBelowMin = 1026;             ///< A point's Y below MinY.
inline constexpr int YAboveMax = 1027;             ///< A point's Y above MaxY.
inline constexpr int MinXAboveMaxX = 1028;         ///< MinX above MaxX when the scale is computed.
inline constexpr int MinYAboveMaxY = 1029;         ///< MinY above MaxY when the scale is computed.
inline constexpr int DateAxisInMapMode = 1030;     ///< XAsDate or YAsDate switched on in map mode at run time.
inline constexpr int RouteNotFound = 1031;         ///< A route without rows, or a branch it lacks.
inline constexpr int MethodInMapMode = 1032;       ///< SetScaleUnit or EditScaleSetting in map mode.
inline constexpr int TooFewPoints = 1033;          ///< Fewer points than a trace needs (1 on a map, 2 on a chart).
/// A command whose work is not available in this build.
inline constexpr int NotImplemented = 445;
/// An axis whose unit is too small to step from its minimum to its maximum in 32-bit floats.
inline constexpr int AxisCannotBeDivided = 6;
} // namespace errors

} // namespace grivo
