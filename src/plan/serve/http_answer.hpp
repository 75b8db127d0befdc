// An HTTP answer as the server sends it: status, header fields and body. The
// body is shared, so that the page, sent to every connection, is not copied
// for each.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnoke::plan {

struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> fields;  // besides Content-Length and Connection
    std::shared_ptr<const std::string> body;

    HttpAnswer& with(std::string name, std::string value) {
        fields.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

// "Not Found" for 404, ...; "Unknown" for a status this server does not use.
std::string_view reason_phrase(int status);

// The status line, the fields, Content-Length (the body's, also for HEAD),
// "Connection: close" when `close`, and the blank line.
std::string answer_head(const HttpAnswer& answer, bool close);

}  // namespace varnoke::plan
