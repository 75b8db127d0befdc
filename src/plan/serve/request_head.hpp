// The head of an HTTP/1.x request (its request line and header fields) read
// from the bytes of a connection as they arrive, within fixed bounds, and
// checked before anything acts on it. The server takes no request body: the
// framing fields (Content-Length, Transfer-Encoding) are checked only so that
// no byte of a body can be read as a request of its own.
//
// Refusals, each with the status the connection is answered with before it
// is closed:
//   414  a request line longer than HeadLimits::request_line (8 KiB, as nginx)
//   431  a header block longer than HeadLimits::header_block (16 KiB), or
//        more than HeadLimits::header_count fields
//   505  an HTTP version other than 1.0 and 1.1
//   400  anything else malformed: a request line not "METHOD /target HTTP/1.x"
//        with single blanks, a target with bytes outside visible ASCII or not
//        starting with "/", a field line that is not "name: value" (no blank
//        before the colon, no folded line, no control byte in the value), an
//        HTTP/1.1 request with no Host or several, Content-Length and
//        Transfer-Encoding together, a Content-Length that is not one decimal
//        number, a GET or HEAD that announces a body.
// Empty lines before the request line are skipped (RFC 9112, 2.2); a line may
// end with CR LF or LF alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnoke::plan {

struct HeadLimits {
    std::size_t request_line = 8192;   // bytes of the request line, without its line end
    std::size_t header_block = 16384;  // bytes of the field lines and the blank line after them
    std::size_t header_count = 100;
};

struct HeaderField {
    std::string name;   // in lower case
    std::string value;  // without the blanks around it
};

struct RequestHead {
    std::string method;
    std::string target;     // as sent: "/api/curve?plan=50/2"
    int minor_version = 1;  // HTTP/1.0 or HTTP/1.1
    std::vector<HeaderField> fields;
    // A method other than GET and HEAD that announces a body: the body is
    // never read, so the connection must be closed after the answer.
    bool has_body = false;

    // The value of the first field of this name (lower case), or nothing.
    const std::string* field(std::string_view name) const;
    std::size_t count(std::string_view name) const;
    // Whether the client asks to keep the connection for another request.
    bool keep_alive() const;
};

struct HeadRefusal {
    int status = 400;
    std::string problem;  // a sentence for the JSON error
};

// Reads one head from the start of a connection's unread bytes, which grow
// between calls; scanning resumes where the previous call stopped, so a head
// that arrives a byte at a time costs its length, not its length squared.
class HeadReader {
public:
    explicit HeadReader(HeadLimits limits = {}) : limits_(limits) {}

    enum class State { incomplete, complete, refused };
    // `bytes` starts with the same bytes as at the previous call.
    State read(std::string_view bytes);

    // After complete: the head and its length in bytes (with the blank line).
    const RequestHead& head() const { return head_; }
    std::size_t length() const { return length_; }
    // After refused.
    const HeadRefusal& refusal() const { return refusal_; }
    // While incomplete or refused: the method and target read so far, for
    // the log ("" before the request line has its blanks).
    std::string_view partial_method(std::string_view bytes) const;
    std::string_view partial_target(std::string_view bytes) const;

    // Ready for the next request on the connection.
    void reset() { *this = HeadReader(limits_); }

    // The most bytes a head can take before it is refused, with the empty
    // lines allowed before it: a connection need not buffer more.
    std::size_t most_bytes() const { return 2 * limits_.request_line + limits_.header_block + 4; }

private:
    State refuse(int status, std::string problem);
    State finish(std::string_view bytes);

    HeadLimits limits_;
    std::size_t line_start_ = 0;  // where the request line starts, after empty lines
    bool line_found_ = false;
    std::size_t line_end_ = 0;  // just past the request line's LF
    std::size_t scanned_ = 0;   // the start of the line not yet ended
    std::size_t probe_ = 0;     // how far that line has been searched for its end
    std::size_t fields_ = 0;    // field lines seen so far
    RequestHead head_;
    std::size_t length_ = 0;
    HeadRefusal refusal_;
};

}  // namespace varnoke::plan
