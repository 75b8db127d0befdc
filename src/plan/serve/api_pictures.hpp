// /api/pictures: the command line's own pictures of a curve request, as SVG
// text in a JSON document, so that the classroom page draws nothing itself:
// {"pictures": [{"name": "oc", "file": "oc-curve.svg", "svg": "<?xml ..."},
// ...]}. The OC picture always; the AOQ and ATI pictures with the lot size of
// rectifying inspection; the ASN picture when a plan has several stages.
//
// It takes curve's parameters, and besides them the risk points of a design
// or an assessment (aql, uql or rql or ltpd, alpha, beta, which the OC
// picture then marks), layout=narrow for a phone's screen, and
// levels=probabilities to name the levels by their probabilities where the
// standard's AQL index is on the same screen.
#pragma once

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

ApiEndpoint pictures_endpoint();

}  // namespace varnoke::plan
