// The standard's tables as the program carries them: the text files of
// tables/, embedded at build time (cmake/EmbedFiles.cmake).
#pragma once

#include <string_view>

namespace varnoke::plan::standard::text {

std::string_view code_letters();
std::string_view single_normal();
std::string_view single_tightened();
std::string_view single_reduced();
std::string_view double_normal();
std::string_view double_tightened();
std::string_view double_reduced();
std::string_view multiple_normal();
std::string_view multiple_tightened();
std::string_view multiple_reduced();
std::string_view switching_rules();

}  // namespace varnoke::plan::standard::text
