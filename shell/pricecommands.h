#pragma once

// The bulk commands of the price windows: price lines made for a run of
// periods, copied to another place on the time axis, deleted over a range,
// and sales limits set over a range. Each works on the plan database in one
// transaction and checks its periods against the time axis before it writes
// anything; none opens a window.

#include <QString>

namespace brumeo {

class Connection;

// Makes a zero line for every time-axis period from the plan start to 50
// periods after the plan's last period (the end of the axis when it comes
// first) for which product IDP has none. Returns the number of lines made.
int ProduktPrisRader(Connection &Conn, const QString &IDP);

enum class PriceCopyOutcome {
    Copied,         // the source lines were copied (possibly none)
    NotOnAxis,      // a period typed is not on the time axis, or From is after To
    PastAxisEnd,    // the copy would reach past the last axis period
    TargetOccupied, // the product has a line in the target range
};

// Whether the lines of Product dated From..To can be copied to the periods
// starting at Target: Copied when they can, else why not. Nothing is
// written.
PriceCopyOutcome CheckPriceCopy(Connection &Conn, const QString &Product, const QString &From,
                                const QString &To, const QString &Target);

// Copies the lines of Product dated From..To to the periods starting at
// Target, axis step by axis step, keeping the plan side (prices, planned
// quantities, discard share, limits) and clearing the outcome side.
// Copied receives the number of lines written.
PriceCopyOutcome CopyPriceRows(Connection &Conn, const QString &Product, const QString &From,
                               const QString &To, const QString &Target, int *Copied = nullptr);

// Deletes the lines of Product dated From..To; returns the number deleted.
int DeletePriceRows(Connection &Conn, const QString &Product, const QString &From,
                    const QString &To);

// Sets MinSale and MaxSale of the lines of Product dated From..To; returns
// the number of lines changed.
int SetSalesLimits(Connection &Conn, const QString &Product, const QString &From, const QString &To,
                   double MinSale, double MaxSale);

} // namespace brumeo
