// The pictures of rectifying inspection and of the sample sizes: AOQ, ATI
// and ASN against the quality for every plan of a curve request, in the
// plans' styles; the AOQ picture marks each plan's AOQL. AOQ and ATI need
// the lot size; the ASN does not.
#pragma once

#include "plan/commands/curve.hpp"
#include "plan/output/text_output.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

enum class QuantityPicture { aoq, ati, asn };

void write_quantity_picture(TextOutput& out, const CurveRequest& request, const CurveResult& result,
                            QuantityPicture picture, PictureLayout layout = PictureLayout::wide);

}  // namespace varnoke::plan
