// httpClient_t: sends requests to one server and gives back what it answers.
//
// A client owns its connection, which stays open between requests, and what it gives back. One thread at a time.
#pragma once

#include "tools/vekmsg/terminal/problem.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek::tool {

/// "http://USER:PASSWORD@HOST:PORT/PATH?NAME=VALUE&...", taken apart and decoded.
struct httpAddress_t {
    explicit httpAddress_t(const std::string &url); ///< throws usageError_t when it is none

    /// The same at another host, and port when one is given; "" for this one.
    httpAddress_t at(const std::string &host) const;

    std::string server; ///< with its port, without user and password: what people may see
    std::string user, password;
    std::string path; ///< without the first slash
    std::vector<std::pair<std::string, std::string>> parameters;
};

/// Nobody answered, or the answer broke off. It may be otherwise a moment later.
class connectionError_t : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class httpClient_t {
public:
    struct answer_t {
        long status = 0; ///< 200 when all is well
        std::string body;
    };
    using parameters_t = std::vector<std::pair<std::string, std::string>>;

    /// A user without a password has the one that ~/.netrc has for the server, if any.
    explicit httpClient_t(const httpAddress_t &address);
    ~httpClient_t();
    httpClient_t(const httpClient_t &) = delete;
    httpClient_t &operator=(const httpClient_t &) = delete;

    /// Sends the bytes, and the parameters in the address of the request. Throws connectionError_t.
    answer_t post(const parameters_t &parameters, std::string_view body);

private:
    struct connection_t;
    std::unique_ptr<connection_t> connection_;
};

} // namespace vek::tool
