// The operating characteristic of the k-method (Form 1) with one limit.
//
// Synopsis:
//   one_limit_pa(plan, p)             Pa at the fraction nonconforming p
//   one_limit_pa_at_index(plan, z)    Pa at the process's index z = (U - mu)/sigma
//
// Method: with the process index z_p = Phi^-1(1 - p), the distance of the
// mean from the limit in units of sigma,
//   sigma known:   Pa(p) = Phi(sqrt(n) (z_p - k)), since the mean of n is
//                  normal with standard deviation sigma/sqrt(n);
//   sigma unknown: Pa(p) = P(T >= k sqrt(n)), T noncentral t with n - 1
//                  degrees of freedom and noncentrality z_p sqrt(n), since
//                  Q >= k is sqrt(n)(U - mean)/s >= k sqrt(n), and
//                  sqrt(n)(U - mean)/sigma is normal with mean z_p sqrt(n)
//                  and (n - 1)s^2/sigma^2 is chi-square, independent of it.
// Boost.Math's non_central_t (the complement of its cdf) gives the second,
// its erfc the first. Reference: G. J. Lieberman and G. J. Resnikoff,
// Sampling plans for inspection by variables, JASA 50 (1955) 457-516;
// D. B. Owen, Survey of properties and applications of the noncentral
// t-distribution, Technometrics 10 (1968) 445-478.
//
// Accuracy (tests/numerics/exact/variables/k_method_test.cpp): against a
// direct numerical integration of the normal cdf over the distribution of s
// (a composite Gauss-Kronrod rule, not Boost's noncentral t), for n from 2
// to 10,000, p from 1e-6 to 50 % and k with Pa from about 1e-12 to
// 1 - 1e-12, the largest absolute difference measured is 1.9e-14, and Pa
// where it is at most 0.5 (the consumer's tail) agrees to 1.9e-13
// relatively; sigma known agrees with the closed form on the C library's
// erfc to 1e-14 relatively. Far beyond the UQL (p above 50 %, Pa below about
// 1e-18) the complement can come out slightly below 0; Pa is then 0
// (KMethodOc.StaysAProbabilityFarBeyondTheUql).
//
// Outside the domain (a plan that breaks is_variables_plan, p outside
// [0, 1], z NaN) the result is NaN. p = 0 gives 1, p = 1 gives 0.
#pragma once

#include "numerics/exact/variables/variables_plan.hpp"

namespace varnoke::exact {

double one_limit_pa(const VariablesPlan& plan, double p);
double one_limit_pa_at_index(const VariablesPlan& plan, double z);

}  // namespace varnoke::exact
