#include "plan/pictures/quality_axis.hpp"

namespace varnoke::plan {

FrameAxis quality_frame_axis(const PercentAxis& axis) {
    FrameAxis x;
    x.max = axis.max;
    x.step = axis.tick_step;
    x.ticks = axis.ticks;
    return x;
}

std::string quality_axis_title(const exact::Model& model) {
    switch (model.kind) {
        case exact::ModelKind::poisson:
            return "Nonconformities per 100 units";
        case exact::ModelKind::hypergeometric:
            return "Percent nonconforming in the lot (%)";
        case exact::ModelKind::binomial:
            break;
    }
    return "Percent nonconforming (%)";
}

}  // namespace varnoke::plan
