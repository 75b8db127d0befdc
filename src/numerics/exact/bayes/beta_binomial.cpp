#include "numerics/exact/bayes/beta_binomial.hpp"
#include "numerics/exact/domain.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/exact/bayes/log_beta_tail.hpp"

namespace varnoke::exact {
namespace {

constexpr long double INFINITE = std::numeric_limits<long double>::infinity();
constexpr long double LOG_NAN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double LOG_HALF = -0.693147180559945309417232121458176568L;
// A mantissa beyond these is folded into its log scale.
constexpr long double FOLD_ABOVE = 1e1000L;
constexpr long double FOLD_BELOW = 1e-1000L;

bool valid_shape(double a, double b) {
    return a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b);
}

// ln C(n, k) = -ln(n + 1) - ln B(k + 1, n - k + 1).
long double log_choose(std::int64_t n, std::int64_t k) {
    return -std::log(static_cast<long double>(n) + 1.0L) -
           log_beta_function(static_cast<long double>(k) + 1.0L, static_cast<long double>(n - k) + 1.0L);
}

// A positive number as mantissa * e^scale.
struct Scaled {
    long double mantissa = 0.0L;
    long double scale = 0.0L;

    static Scaled from_log(long double log_value) {
        if (log_value == -INFINITE) return Scaled{0.0L, 0.0L};
        return Scaled{1.0L, log_value};
    }
    long double log() const { return mantissa > 0.0L ? scale + std::log(mantissa) : -INFINITE; }
    // Keeps the mantissa within the folding bounds; true when it moved.
    bool fold() {
        if (mantissa > FOLD_ABOVE || (mantissa < FOLD_BELOW && mantissa > 0.0L)) {
            scale += std::log(mantissa);
            mantissa = 1.0L;
            return true;
        }
        return false;
    }
};

// A sum of terms given as mantissa * e^scale. The sum keeps a scale of its
// own and the factor e^(term scale - sum scale), taken again only when the
// terms' scale moves; a sum whose terms have become larger moves to their
// scale. A sum that receives no more terms keeps its value, however far the
// scale of the later terms runs.
class ScaledSum {
public:
    void add(long double mantissa, long double scale) {
        if (scale != term_scale_ || !started_) rebase(scale);
        sum_.mantissa += mantissa * factor_;
    }
    long double log() const { return sum_.log(); }

private:
    void rebase(long double term_scale) {
        started_ = true;
        term_scale_ = term_scale;
        if (sum_.mantissa == 0.0L) {
            sum_.scale = term_scale;
            factor_ = 1.0L;
            return;
        }
        const long double d = term_scale - sum_.scale;
        if (d > 0.0L) {
            sum_.mantissa *= std::exp(-d);
            sum_.scale = term_scale;
            factor_ = 1.0L;
        } else {
            factor_ = std::exp(d);
        }
    }
    Scaled sum_;
    long double term_scale_ = 0.0L;
    long double factor_ = 1.0L;
    bool started_ = false;
};

// ln P(Y = k) with Y ~ BetaBinomial(m; alpha, beta).
long double log_pmf(std::int64_t k, std::int64_t m, long double alpha, long double beta) {
    return log_choose(m, k) +
           log_beta_function(static_cast<long double>(k) + alpha, static_cast<long double>(m - k) + beta) -
           log_beta_function(alpha, beta);
}

// What a joint sum adds besides the predictive probability of each d.
enum class Tail { none, below, above };

// ln sum over d in [lo, hi] of P(d) P(p < x | d) (below), P(p >= x | d)
// (above) or P(d) alone (none): d ~ BetaBinomial(n; a, b), p | d ~
// Beta(a + d, b + n - d).
long double log_joint(std::int64_t n, long double a, long double b, double x, std::int64_t lo,
                      std::int64_t hi, Tail tail) {
    if (lo > hi) return -INFINITE;
    const long double nn = static_cast<long double>(n);
    // Below: from hi down, where I_x(a + d, b + n - d) = I_x(a + d + 1, b + n - d - 1) + T(d);
    // above and none: from lo up, where 1 - I_x rises by T(d - 1).
    const bool down = tail == Tail::below;
    std::int64_t d = down ? hi : lo;
    const long double dd = static_cast<long double>(d);
    Scaled weight = Scaled::from_log(log_pmf(d, n, a, b));
    Scaled tail_value{1.0L, 0.0L};  // the tail, and T on the tail's scale
    Scaled step{0.0L, 0.0L};
    const long double log_x = std::log(static_cast<long double>(x));
    const long double log_1mx = std::log1p(-static_cast<long double>(x));
    const long double odds = static_cast<long double>(x) / (1.0L - static_cast<long double>(x));
    if (tail != Tail::none) {
        const double s = static_cast<double>(a + dd), t = static_cast<double>(b + nn - dd);
        const long double log_tail = down ? log_beta_cdf(s, t, x) : log_beta_ccdf(s, t, x);
        // T(d') with d' = d - 1 going down, d' = d going up.
        const long double e = down ? dd - 1.0L : dd;
        // T = Gamma(a + b + n) / (Gamma(a + e + 1) Gamma(b + n - e)) x^(a + e) (1 - x)^(b + n - e - 1).
        const long double log_t = -std::log(a + b + nn) - log_beta_function(a + e + 1.0L, b + nn - e) +
                                  (a + e) * log_x + (b + nn - e - 1.0L) * log_1mx;
        // Both on the scale of the larger, so that neither overflows.
        const long double scale = std::max(log_tail, lo == hi ? log_tail : log_t);
        tail_value = Scaled{std::exp(log_tail - scale), scale};
        step.mantissa = lo == hi ? 0.0L : std::exp(log_t - scale);
    }
    ScaledSum sum;
    sum.add(weight.mantissa * tail_value.mantissa, weight.scale + tail_value.scale);
    while (down ? d > lo : d < hi) {
        const long double dl = static_cast<long double>(d);
        if (down) {
            // P(d - 1)/P(d) = d (b + n - d) / ((n - d + 1)(a + d - 1)).
            weight.mantissa *= dl * (b + nn - dl) / ((nn - dl + 1.0L) * (a + dl - 1.0L));
            tail_value.mantissa += step.mantissa;  // the tail at d - 1
            // T(d - 2)/T(d - 1) = (a + d - 1)(1 - x) / ((b + n - d + 1) x).
            step.mantissa *= (a + dl - 1.0L) / ((b + nn - dl + 1.0L) * odds);
            --d;
        } else {
            // P(d + 1)/P(d) = (n - d)(a + d) / ((d + 1)(b + n - d - 1)).
            weight.mantissa *= (nn - dl) * (a + dl) / ((dl + 1.0L) * (b + nn - dl - 1.0L));
            tail_value.mantissa += step.mantissa;  // the upper tail at d + 1
            // T(d + 1)/T(d) = (b + n - d - 1) x / ((a + d + 1)(1 - x)).
            step.mantissa *= (b + nn - dl - 1.0L) * odds / (a + dl + 1.0L);
            ++d;
        }
        weight.fold();
        // The tail only grows, and T stays below it: fold both by the tail.
        if (tail_value.mantissa > FOLD_ABOVE) {
            const long double m = tail_value.mantissa;
            tail_value.scale += std::log(m);
            tail_value.mantissa = 1.0L;
            step.mantissa /= m;
        }
        sum.add(weight.mantissa * tail_value.mantissa, weight.scale + tail_value.scale);
    }
    return sum.log();
}

// The four tails give the three regions, each from the side that keeps its
// digits (as beta_regions does).
BetaRegions regions_of(long double log_total, long double below_aql, long double above_aql,
                       long double below_rql, long double above_rql) {
    BetaRegions r;
    r.log_below_aql = below_aql - log_total;
    r.log_above_rql = above_rql - log_total;
    r.log_below_rql = below_rql - log_total;
    const long double above_aql_given = above_aql - log_total;
    if (r.log_below_rql <= LOG_HALF) {
        r.log_between = log_subtract(below_rql, below_aql) - log_total;
    } else if (above_aql_given <= LOG_HALF) {
        r.log_between = log_subtract(above_aql, above_rql) - log_total;
    } else {
        r.log_between = std::log1p(-(std::exp(r.log_below_aql) + std::exp(r.log_above_rql)));
    }
    return r;
}

BetaRegions undefined_regions() {
    return BetaRegions{LOG_NAN, LOG_NAN, LOG_NAN, LOG_NAN};
}

// The regions of the mixture of posteriors over d in [lo, hi].
BetaRegions mixture_regions(std::int64_t n, long double a, long double b, double aql, double rql,
                            std::int64_t lo, std::int64_t hi, long double log_total) {
    return regions_of(
        log_total, log_joint(n, a, b, aql, lo, hi, Tail::below), log_joint(n, a, b, aql, lo, hi, Tail::above),
        log_joint(n, a, b, rql, lo, hi, Tail::below), log_joint(n, a, b, rql, lo, hi, Tail::above));
}

// The terms of BetaBinomial(m; alpha, beta) from k = 0, unnormalised:
// P(Y = k) is proportional to term.mantissa * e^term.scale.
class PredictiveTerms {
public:
    PredictiveTerms(std::int64_t m, long double alpha, long double beta)
        : m_(m), alpha_(alpha), beta_(beta) {}
    std::int64_t k() const { return k_; }
    const Scaled& term() const { return term_; }
    bool done() const { return k_ > m_; }
    // To the next count; true when the term's scale moved.
    bool next() {
        const long double k = static_cast<long double>(k_), m = static_cast<long double>(m_);
        ++k_;
        if (k_ > m_) return false;
        term_.mantissa *= (m - k) * (k + alpha_) / ((k + 1.0L) * (m - k - 1.0L + beta_));
        return term_.fold();
    }

private:
    std::int64_t m_;
    long double alpha_, beta_;
    std::int64_t k_ = 0;
    Scaled term_{1.0L, 0.0L};
};

}  // namespace

long double log_beta_binomial_pmf(std::int64_t k, std::int64_t m, double alpha, double beta) {
    if (!valid_shape(alpha, beta) || m < 0) return LOG_NAN;
    if (k < 0 || k > m) return -INFINITE;
    return log_pmf(k, m, alpha, beta);
}

LotPrediction predict_lot(std::int64_t uninspected, double alpha, double beta, std::int64_t found,
                          std::int64_t good_at_most, std::int64_t bad_above, std::size_t max_classes,
                          double tail) {
    LotPrediction lot;
    if (!valid_shape(alpha, beta) || uninspected < 0 || found < 0 || good_at_most > bad_above ||
        max_classes == 0 || !(tail >= 0.0 && tail < 0.5)) {
        lot.log_good = lot.log_between = lot.log_bad = LOG_NAN;
        lot.mean = NaN;
        return lot;
    }
    const std::int64_t m = uninspected;
    lot.mean =
        static_cast<double>(static_cast<long double>(found) +
                            static_cast<long double>(m) * alpha / (static_cast<long double>(alpha) + beta));
    // The regions of Y: good up to g, bad above r.
    const std::int64_t g = good_at_most - found;
    const std::int64_t r = bad_above - found;

    // First pass: every term, into its region and the total.
    ScaledSum total, good, between, bad;
    {
        PredictiveTerms terms(m, alpha, beta);
        for (; !terms.done(); terms.next()) {
            const Scaled& t = terms.term();
            total.add(t.mantissa, t.scale);
            (terms.k() <= g ? good : terms.k() <= r ? between : bad).add(t.mantissa, t.scale);
        }
    }
    const long double log_total = total.log();
    lot.log_good = good.log() - log_total;
    lot.log_between = between.log() - log_total;
    lot.log_bad = bad.log() - log_total;

    // The table's window: every count, or those between the tails of at
    // most `tail` each.
    std::int64_t first = 0, last = m;
    if (static_cast<std::uint64_t>(m) + 1 > max_classes && tail > 0.0) {
        PredictiveTerms terms(m, alpha, beta);
        long double cumulative = 0.0L;
        long double to_probability = std::exp(-log_total);
        bool first_found = false;
        for (bool moved = false; !terms.done(); moved = terms.next()) {
            if (moved) to_probability = std::exp(terms.term().scale - log_total);
            cumulative += terms.term().mantissa * to_probability;
            if (!first_found && cumulative > tail) {
                first = terms.k();
                first_found = true;
            }
            if (1.0L - cumulative <= tail) {
                last = terms.k();
                break;
            }
        }
    }
    const std::uint64_t counts = static_cast<std::uint64_t>(last - first) + 1;
    lot.class_width = static_cast<std::int64_t>((counts + max_classes - 1) / max_classes);
    lot.first = found + first;
    lot.last = found + last;
    lot.classes.assign(static_cast<std::size_t>((counts + static_cast<std::uint64_t>(lot.class_width) - 1) /
                                                static_cast<std::uint64_t>(lot.class_width)),
                       0.0);
    {
        PredictiveTerms terms(m, alpha, beta);
        long double to_probability = std::exp(-log_total);
        long double in_class = 0.0L;
        std::size_t index = 0;
        for (bool moved = false; !terms.done() && terms.k() <= last; moved = terms.next()) {
            if (moved) to_probability = std::exp(terms.term().scale - log_total);
            if (terms.k() < first) continue;
            in_class += terms.term().mantissa * to_probability;
            const std::int64_t offset = terms.k() - first;
            if ((offset + 1) % lot.class_width == 0 || terms.k() == last) {
                lot.classes[index++] = static_cast<double>(in_class);
                in_class = 0.0L;
            }
        }
    }
    return lot;
}

PlanThroughPrior plan_through_prior(std::int64_t n, std::int64_t c, double a, double b, double aql,
                                    double rql) {
    PlanThroughPrior plan;
    if (!valid_shape(a, b) || n < 1 || c < 0 || !(aql > 0.0 && aql < rql && rql < 1.0)) {
        plan.log_accept = plan.log_reject = LOG_NAN;
        plan.accepted = plan.rejected = undefined_regions();
        return plan;
    }
    const std::int64_t ac = std::min(c, n);
    plan.log_accept = log_joint(n, a, b, aql, 0, ac, Tail::none);
    plan.log_reject = log_joint(n, a, b, aql, ac + 1, n, Tail::none);
    plan.accepted = mixture_regions(n, a, b, aql, rql, 0, ac, plan.log_accept);
    plan.rejected =
        ac < n ? mixture_regions(n, a, b, aql, rql, ac + 1, n, plan.log_reject) : undefined_regions();
    return plan;
}

}  // namespace varnoke::exact
