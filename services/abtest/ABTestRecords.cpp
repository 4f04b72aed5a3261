/*
 * Turns the A/B records into JSON text and back. Writing goes through one dump helper; reading
 * parses first, checks the document's kind and fills a local record that is returned only when no
 * check failed, so a caller gets a value or nullopt, not a half-read record. The experiment
 * readers share one strict field reader, while the success reply is read leniently inside its
 * outer object.
 */
#include "services/abtest/ABTestRecords.h"

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace services {

namespace {

using engine::Json;

// Bytes that are not valid UTF-8 become replacement characters; the library's default handler
// would throw instead. The -1 indent keeps the text on one line.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Absent members stay empty; a member that is there must be a string.
bool ReadExperiment(const Json::Value& object, ExperimentData& out, std::string* target) {
    if (!object.is_object()) return false;
    std::string error;
    // Stops at the first failure and may leave out partly filled, so callers must discard it on
    // false.
    return Json::Read(object, "experiment_key", out.ExperimentKey, error) &&
           Json::Read(object, "variant_key", out.VariantKey, error) &&
           Json::Read(object, "environment", out.Environment, error) &&
           (!target || Json::Read(object, "target", *target, error));
}

}  // namespace

std::string ABTestRequest::ToJson() const {
    nlohmann::ordered_json out;
    out["bundle_id"] = BundleId;
    out["platform"] = Platform;
    out["experiment_key"] = ExperimentKeys;
    out["environment"] = Environment;
    return Dump(out);
}

std::string ExperimentData::ToJson() const {
    nlohmann::ordered_json out;
    out["experiment_key"] = ExperimentKey;
    out["variant_key"] = VariantKey;
    out["environment"] = Environment;
    return Dump(out);
}

std::optional<ExperimentData> ExperimentData::FromJson(const std::string& text) {
    auto parsed = Json::Parse(text);
    ExperimentData data;
    if (!parsed || !ReadExperiment(*parsed.value, data, nullptr)) return std::nullopt;
    return data;
}

std::optional<std::vector<ExperimentResponseData>> ExperimentResponseData::ListFromJson(const std::string& text) {
    auto parsed = Json::Parse(text);
    if (!parsed || !parsed.value->is_array()) return std::nullopt;
    std::vector<ExperimentResponseData> list;
    for (const auto& element : *parsed.value) {
        ExperimentResponseData data;
        // One bad element rejects the whole list, not just itself.
        if (!ReadExperiment(element, data, &data.Target)) return std::nullopt;
        list.push_back(std::move(data));
    }
    return list;
}

std::optional<SuccessResponseData> SuccessResponseData::FromJson(const std::string& text) {
    auto parsed = Json::Parse(text);
    if (!parsed || !parsed.value->is_object()) return std::nullopt;
    SuccessResponseData data;
    if (auto text = parsed.value->find("data"); text != parsed.value->end() && text->is_string())
        data.SuccessData = text->get<std::string>();
    // Error stays empty unless an integer code is found: {"error":{"code":0}} gives StatusCode 0,
    // while a reply without an error object gives no code at all.
    auto code = parsed.value->find("error");
    if (code != parsed.value->end() && code->is_object()) {
        StatusCodeData status;
        auto value = Json::Get<int>(*code, "code");
        if (value) {
            status.StatusCode = *value.value;
            data.Error = status;
        }
    }
    return data;
}

}  // namespace services
