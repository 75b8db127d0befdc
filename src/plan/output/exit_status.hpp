// The exit statuses of varnoke-plan.
#pragma once

namespace varnoke::plan {

constexpr int EXIT_OK = 0;
// A request no plan meets, a file or stream that cannot be written, an
// address the server cannot listen on, memory that ran out.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;       // bad usage
constexpr int EXIT_PLAN_FAILS = 3;  // assess: the plan does not meet both points

}  // namespace varnoke::plan
