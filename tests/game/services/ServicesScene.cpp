#include "ServicesScene.h"

#include <fstream>

#include "platform/services/EventsLog.h"

namespace hl::test {

std::vector<Json> ServicesScene::Events(const std::string& service) const {
    std::vector<Json> out;
    std::ifstream in(host->events().path());
    std::string line;
    while (std::getline(in, line)) {
        Json j;
        std::string error;
        if (!ParseJson(line, j, error)) {
            ADD_FAILURE() << "events log line is not JSON: " << line;
            continue;
        }
        if (j.value("service", "") == service) out.push_back(std::move(j));
    }
    return out;
}

std::vector<std::string> ServicesScene::AdSteps() const {
    std::vector<std::string> out;
    for (const Json& j : Events("ads"))
        out.push_back(j.value("kind", "") + "/" + j.value("name", ""));
    return out;
}

}  // namespace hl::test
