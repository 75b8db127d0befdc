#include "plan/commands/curtailment.hpp"

namespace varnoke::plan {

double curtailed_asn_at(const exact::SamplingPlan& plan, const exact::Model& model, double percent,
                        exact::Curtailment kind) {
    return exact::curtailed_asn(plan, model, percent / 100.0, kind);
}

const char* curtailment_name(exact::Curtailment kind) {
    return kind == exact::Curtailment::semi ? "semi" : "full";
}

const char* curtailment_words(exact::Curtailment kind) {
    return kind == exact::Curtailment::semi ? "semi-curtailed" : "fully curtailed";
}

}  // namespace varnoke::plan
