// What a beta distribution on the fraction nonconforming p says about the
// three regions of quality that an AQL and an RQL cut: p < AQL,
// AQL <= p < RQL and p >= RQL, as natural logs of their probabilities; and
// the Bayes factors of a posterior against its prior.
//
// Method: the outer regions are the two tails (log_beta_tail.hpp), each
// from its own side. The middle one is a difference of tails taken on the
// side where both are below 1/2 (ln(P2 - P1) = ln P2 + ln(1 - P1/P2)), or, when
// it holds the median, 1 - P(p < AQL) - P(p >= RQL); so no region loses its
// digits to the others, however small it is. A Bayes factor is the change
// from prior to posterior odds,
//
//   BF(H1 : H2) = [P(H1 | data) / P(H2 | data)] / [P(H1) / P(H2)],
//
// in logs from the logs of the four probabilities, so that it is given
// where the factor itself passes the largest double (a sample of 10^7 can
// give e^500000).
//
// Reference: the Bayes factor as the ratio of posterior to prior odds,
// H. Jeffreys, Theory of Probability, 3rd ed. (1961), and, for the AQL and
// RQL hypotheses of acceptance sampling, the JASP acceptance-sampling module
// (BF for p < RQL against p >= RQL; the three regions against each other).
//
// Accuracy (tests/numerics/exact/bayes/beta_regions_test.cpp): the JASP reference
// values computed with mpmath at 85 digits, within 1e-11 relative on every
// log Bayes factor, among them the cases where the probabilities underflow
// in double (log BF -125991.70164); a direct numerical integration of the
// marginal likelihoods within 1e-10.
//
// Outside the domain (a, b not positive, not 0 < aql < rql < 1): NaN.
#pragma once

namespace varnoke::exact {

struct BetaRegions {
    // Natural logs of P(p < aql), P(aql <= p < rql), P(p >= rql), and of
    // P(p < rql), which is not the sum of the first two as computed but its
    // own tail. In long double, so that the differences of the Bayes factors
    // keep the digits of logs of 10^5 and more.
    long double log_below_aql = 0.0L;
    long double log_between = 0.0L;
    long double log_above_rql = 0.0L;
    long double log_below_rql = 0.0L;
};

BetaRegions beta_regions(double a, double b, double aql, double rql);

// The natural logs of the Bayes factors of a posterior against its prior.
struct BayesFactors {
    double below_rql = 0.0;               // p < RQL : p >= RQL
    double below_aql_vs_above_rql = 0.0;  // p < AQL : p >= RQL
    double below_aql_vs_between = 0.0;    // p < AQL : AQL <= p < RQL
    double between_vs_above_rql = 0.0;    // AQL <= p < RQL : p >= RQL
};

BayesFactors log_bayes_factors(const BetaRegions& prior, const BetaRegions& posterior);

}  // namespace varnoke::exact
