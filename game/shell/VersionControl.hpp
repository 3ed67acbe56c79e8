// VersionControl: compares this build's version label with the published one and offers the update.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/component.hpp"
#include "engine/web/http_request.hpp"

namespace game {

class VersionControl : public engine::Component {
public:
    engine::Object* updatePanel = nullptr; // the prompt: an update and a continue button
    std::string currentVersion;            // this build's label, compared verbatim
    std::string latestVersion;             // the published label, once read

    // Where and how long: the settings file's version address unless set; 5 s; a label is short.
    std::string versionFileUrl;
    float timeoutSeconds = 5.0f;     // seconds without a whole answer before the boot goes on
    std::size_t maxBodyBytes = 1024; // bytes; a longer body is no label and counts as different

    void start() override; // the check runs once per start of its scene
    engine::Routine CheckVersion();
    engine::Routine Loadafterfewsec(float waitbysecs);

    void continueButton(); // on to scene 2
    void UpdateGame();     // the store page; the prompt stays

    // Still waiting for the answer, or showing the prompt: the boot waits for it.
    bool holdsBoot() const;

private:
    void goOn(const std::string& why);
    bool checking = false;
    engine::HttpRequest request;
};

} // namespace game
