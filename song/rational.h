// Exact fractions for musical time, so that triplet positions add up without rounding.
#pragma once

#include <cstdint>
#include <numeric>
#include <ostream>

// Keeps a fraction in one standard form, lowest terms with the sign on the numerator, so that
// equal values have equal fields. The arithmetic operators work out an unreduced result and pass
// it to the constructor, whose call to normalise restores that form. The comparisons rely on it
// and do not reduce again.
struct Rational {
    int64_t num = 0;
    int64_t den = 1;

    constexpr Rational() = default;
    constexpr Rational(int64_t n, int64_t d = 1) : num(n), den(d) { normalise(); }  // NOLINT

    // The sign moves first, then the common factor goes: 4/-6 becomes -4/6 and then -2/3, while
    // 0/5 becomes 0/1.
    constexpr void normalise() {
        if (den < 0) {
            num = -num;
            den = -den;
        }
        int64_t g = std::gcd(num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
    constexpr double toDouble() const {
        return static_cast<double>(num) / static_cast<double>(den);
    }

    friend constexpr Rational operator+(Rational a, Rational b) {
        return Rational(a.num * b.den + b.num * a.den, a.den * b.den);
    }
    friend constexpr Rational operator-(Rational a, Rational b) {
        return Rational(a.num * b.den - b.num * a.den, a.den * b.den);
    }
    friend constexpr Rational operator*(Rational a, Rational b) {
        return Rational(a.num * b.num, a.den * b.den);
    }
    friend constexpr Rational operator/(Rational a, Rational b) {
        return Rational(a.num * b.den, a.den * b.num);
    }
    Rational& operator+=(Rational b) { return *this = *this + b; }
    friend constexpr bool operator==(Rational a, Rational b) {
        return a.num == b.num && a.den == b.den;
    }
    // Cross-multiplying keeps the order because the denominators are positive: 1/3 < 1/2 compares
    // 2 with 3.
    friend constexpr bool operator<(Rational a, Rational b) {
        return a.num * b.den < b.num * a.den;
    }
    friend constexpr bool operator>(Rational a, Rational b) { return b < a; }
};

inline std::ostream& operator<<(std::ostream& out, Rational r) {
    return out << r.num << '/' << r.den;
}
