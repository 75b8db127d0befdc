// A ClassroomServer on a free loopback port, serving on a thread of its own
// for the life of the fixture, and an HTTP client for it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plan/serve/classroom_server.hpp"

namespace varnoke::plan::testing {

class RunningServer {
public:
    RunningServer(std::string page, std::vector<ApiEndpoint> endpoints, ServerLimits limits = {})
        : server_(page, std::move(endpoints), limits) {
        port_ = server_.bind("127.0.0.1", 0);
        if (port_ > 0) {
            thread_ = std::thread([this] { served_ = server_.serve(); });
            while (!server_.running())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~RunningServer() { stop(); }

    // True when serve() returned true after the stop.
    bool stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
        return served_;
    }

    int port() const { return port_; }
    bool running() const { return server_.running(); }

    httplib::Client client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(std::chrono::seconds(30));
        return client;
    }

private:
    ClassroomServer server_;
    int port_ = -1;
    std::thread thread_;
    bool served_ = false;
};

}  // namespace varnoke::plan::testing
