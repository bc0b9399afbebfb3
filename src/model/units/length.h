// A length on paper, one type whatever unit it was given in: millimetres,
// inches, typographic points or the print layout's device units (600 to the
// inch). The unit is named where a number enters or leaves, never carried in
// a variable's name.
#pragma once

#include <compare>

namespace qm {

class Length {
public:
    static constexpr double kMmPerInch = 25.4;
    static constexpr double kPointsPerInch = 72;
    static constexpr double kDeviceUnitsPerInch = 600;  // the print layout's unit

    constexpr Length() = default;
    static constexpr Length Mm(double mm) { return Length(mm); }
    static constexpr Length Inches(double inches) { return Length(inches * kMmPerInch); }
    static constexpr Length Points(double points) { return Inches(points / kPointsPerInch); }
    static constexpr Length DeviceUnits(double units) { return Inches(units / kDeviceUnitsPerInch); }

    constexpr double mm() const { return mm_; }
    constexpr double inches() const { return mm_ / kMmPerInch; }
    constexpr double points() const { return inches() * kPointsPerInch; }
    constexpr double deviceUnits() const { return PixelsAt(kDeviceUnitsPerInch); }
    // In pixels of a device with `dpi` dots to the inch.
    constexpr double PixelsAt(double dpi) const { return mm_ * dpi / kMmPerInch; }

    constexpr Length operator-() const { return Length(-mm_); }
    constexpr Length operator+(Length other) const { return Length(mm_ + other.mm_); }
    constexpr Length operator-(Length other) const { return Length(mm_ - other.mm_); }
    constexpr Length operator*(double factor) const { return Length(mm_ * factor); }
    constexpr Length operator/(double divisor) const { return Length(mm_ / divisor); }
    constexpr double operator/(Length other) const { return mm_ / other.mm_; }
    constexpr Length& operator+=(Length other) { return *this = *this + other; }
    constexpr Length& operator-=(Length other) { return *this = *this - other; }
    friend constexpr auto operator<=>(Length, Length) = default;

private:
    constexpr explicit Length(double mm) : mm_(mm) {}
    double mm_ = 0;
};

}  // namespace qm
