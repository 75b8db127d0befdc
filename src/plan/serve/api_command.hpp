// A command as the API serves it: the query read into the command's input,
// the command's own check, and the computation of its result. From one such
// description come the endpoints of the command's JSON document, of its CSV
// (/api/<name>-csv: what `--csv` prints) and of its pictures
// (/api/<name>-pictures: what its `--svg` options write, wide or narrow), so
// that the three read a query in one same way.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plan/pictures/svg_frame.hpp"
#include "plan/serve/api_inputs.hpp"

namespace varnoke::plan {

template <class Input, class Request, class Result>
struct ApiCommand {
    std::string name;  // the document's endpoint: /api/<name>
    std::vector<ApiParameter> parameters;
    bool long_running = false;
    std::function<Input(const Query&)> input;
    Checked<Request> (*check)(const Input&) = nullptr;
    std::function<Result(const Request&)> compute;
};

// layout=wide (the command line's pictures, the default) or layout=narrow
// (for a phone's screen); anything else is refused.
PictureLayout read_layout(const Query& query);

// The one parameter the pictures take besides their command's.
inline const ApiParameter LAYOUT_PARAMETER{"layout"};

template <class Input, class Request, class Result, class Document>
ApiEndpoint document_endpoint(const ApiCommand<Input, Request, Result>& command, Document document) {
    return ApiEndpoint{
        command.name, command.parameters, command.long_running, [command, document](const Query& query) {
            return answer(
                checked([&] { return command.input(query); }), command.check,
                [&](const Request& request) { return document(request, command.compute(request)); });
        }};
}

// {"file": <file>, "csv": <what the writer prints>}.
template <class Input, class Request, class Result>
ApiEndpoint csv_endpoint(const ApiCommand<Input, Request, Result>& command, std::string file,
                         void (*write)(const Request&, const Result&, TextOutput&)) {
    return ApiEndpoint{command.name + "-csv", command.parameters, command.long_running,
                       [command, file, write](const Query& query) {
                           return answer(checked([&] { return command.input(query); }), command.check,
                                         [&](const Request& request) {
                                             const Result result = command.compute(request);
                                             const std::string csv = written_text(
                                                 [&](TextOutput& out) { write(request, result, out); });
                                             return nlohmann::ordered_json{{"file", file}, {"csv", csv}};
                                         });
                       }};
}

// One picture of a command: its name on the page, the file it is saved as,
// and the writer the command line calls.
template <class Request, class Result>
struct ApiPicture {
    std::string name;
    std::string file;
    std::function<void(TextOutput&, const Request&, const Result&, PictureLayout)> write;
    // Drawn for this request and its result (a picture that needs an option
    // given, or a result found); always when empty.
    std::function<bool(const Request&, const Result&)> drawn;
};

// {"pictures": [{"name", "file", "svg"}, ...]} in the order given.
template <class Input, class Request, class Result>
ApiEndpoint pictures_endpoint(const ApiCommand<Input, Request, Result>& command,
                              std::vector<ApiPicture<Request, Result>> pictures) {
    std::vector<ApiParameter> parameters = command.parameters;
    parameters.push_back(LAYOUT_PARAMETER);
    return ApiEndpoint{
        command.name + "-pictures", parameters, command.long_running,
        [command, pictures](const Query& query) {
            const Checked<PictureLayout> layout = checked([&] { return read_layout(query); });
            if (const RequestError* error = std::get_if<RequestError>(&layout)) return refusal(*error);
            return answer(
                checked([&] { return command.input(query); }), command.check, [&](const Request& request) {
                    const Result result = command.compute(request);
                    nlohmann::ordered_json list = nlohmann::ordered_json::array();
                    for (const ApiPicture<Request, Result>& picture : pictures) {
                        if (picture.drawn && !picture.drawn(request, result)) continue;
                        const std::string svg = written_text([&](TextOutput& out) {
                            picture.write(out, request, result, std::get<PictureLayout>(layout));
                        });
                        list.push_back({{"name", picture.name}, {"file", picture.file}, {"svg", svg}});
                    }
                    nlohmann::ordered_json document = nlohmann::ordered_json::object();
                    document["pictures"] = std::move(list);
                    return document;
                });
        }};
}

}  // namespace varnoke::plan
