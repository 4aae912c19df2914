/*
 * A test double for the ELK HTTP client: each post returns the currently set response without
 * network traffic, and both logs grow together, so equal indexes belong to one call.
 */
#pragma once

#include <string>
#include <vector>

#include "layout/engines/elk_http_client.hpp"

namespace layout::testing {

// Answers as told and keeps what it was sent.
class ScriptedElkClient final : public IElkHttpClient {
public:
    explicit ScriptedElkClient(ElkHttpResponse answer) : answer(std::move(answer)) {}

    ElkHttpResponse post_layout(std::string_view url, const std::string& json) override {
        urls.emplace_back(url);
        bodies.push_back(json);
        return answer;
    }

    ElkHttpResponse answer;
    std::vector<std::string> urls;
    std::vector<std::string> bodies;
};

}  // namespace layout::testing
