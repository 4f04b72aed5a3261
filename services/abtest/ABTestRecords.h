#pragma once
#include <optional>
#include <string>
#include <vector>

namespace services {

// The A/B service's documents. Written with their members in the service's order; read
// strictly: a member of the wrong kind makes the whole document unreadable.
struct ABTestRequest {
    std::string BundleId;
    std::string Platform;
    std::vector<std::string> ExperimentKeys;
    std::string Environment;

    std::string ToJson() const;
};

struct ExperimentData {
    std::string ExperimentKey;
    std::string VariantKey;
    std::string Environment;

    std::string ToJson() const;
    static std::optional<ExperimentData> FromJson(const std::string& text);
};

struct ExperimentResponseData : ExperimentData {
    std::string Target;

    // A JSON array of experiments; none when the text is not one.
    static std::optional<std::vector<ExperimentResponseData>> ListFromJson(const std::string& text);
};

struct StatusCodeData {
    static constexpr int SUCCESS = 0;
    int StatusCode = 0;
};

struct SuccessResponseData {
    std::string SuccessData;
    std::optional<StatusCodeData> Error;

    static std::optional<SuccessResponseData> FromJson(const std::string& text);
};

}  // namespace services
