// What the report says about how its figures were obtained.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varnoke::accuracy {

struct ReportContext {
    std::int32_t every_plan_up_to;  // every plan with n up to this was checked
    std::size_t every_plan_count;
    std::int32_t sample_up_to;  // the sample of larger plans reaches this n
    std::size_t sample_plan_count;
    std::size_t sample_size_count;  // distinct n in the sample
};

}  // namespace varnoke::accuracy
