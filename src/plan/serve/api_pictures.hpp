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
//
// The special plans', the scheme's and the Bayesian commands' pictures are
// at /api/<command>-pictures with the command's parameters and layout:
// sequential-curve (the lines, OC and ASN of `sequential curve --svg-lines,
// --svg, --svg-asn`), chain, skiplot, csp (AOQ and AFI: --svg, --svg-afi),
// scheme-oc (`standard --scheme-oc --svg`), bayes-plan, bayes-infer,
// bayes-lot and bayes-assess (their --svg), variables-curve (the OC, and
// with a lot size the AOQ and ATI: --svg, --svg-aoq, --svg-ati),
// variables-assess and variables-design (--svg; a design that finds no
// plan has no picture).
#pragma once

#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

ApiEndpoint pictures_endpoint();
void add_command_picture_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
