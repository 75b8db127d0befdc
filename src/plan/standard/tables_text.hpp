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
std::string_view mil414_a2_code_letters();
std::string_view mil414_b1_k();
std::string_view mil414_b2_k_reduced();
std::string_view mil414_b3_m();
std::string_view mil414_b4_m_reduced();
std::string_view z19_a2_code_letters();
std::string_view z19_d_m_known();
std::string_view z19_d_m_known_reduced();

}  // namespace varnoke::plan::standard::text
